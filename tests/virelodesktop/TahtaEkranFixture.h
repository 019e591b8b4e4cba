#pragma once
// The school boxes in a temporary folder holding one school (7), its board (70),
// two users, links and messages; the session set on that school and board; the
// window manager faked.

#include "SahteTahta.h"
#include "helper/TahtaDinleyici.h"
#include "support/StandinOrtami.h"
#include "virelomodel/OkulFixture.h"

class TahtaEkranFixture : public OkulFixture {
protected:
    void SetUp() override {
        OkulFixture::SetUp();
        tahtayiSifirla();
        Saat::testIcinAyarla([this] { return simdi * 1000; });
        pencere = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(pencere);
        Veritabani& vt = Veritabani::inst();
        auto okul = std::make_shared<OkulEntity>();
        okul->id = 7;
        okul->d = "Demo";
        test::bekle(vt.okul().ekle(okul));
        auto tahta = std::make_shared<TahtaEntity>();
        tahta->id = 70;
        tahta->d = 7;
        tahta->e = "5-A";
        test::bekle(vt.tahta().ekle(tahta));
        for (auto [id, kullanici, ad] : {std::tuple{700, 41, "Ayşe Öğretmen"}, {701, 42, "Mehmet Müdür"}}) {
            auto k = std::make_shared<OkulKullaniciEntity>();
            k->id = id;
            k->c = 7;
            k->d = kullanici;
            k->e = QString::fromUtf8(ad);
            test::bekle(vt.okulKullanici().ekle(k));
        }
        OturumHelper::okulEntity() = *okul;
        OturumHelper::tahtaEntity() = *tahta;
        OturumHelper::oturumGecerli = true;
    }
    void TearDown() override {
        tahtayiSifirla();
        OkulFixture::TearDown();
    }

    std::shared_ptr<MesajEntity> mesajEkle(qint64 id, qint64 zaman, qint64 gonderen, QString govde, qint64 okul = 7) {
        auto m = std::make_shared<MesajEntity>();
        m->id = id;
        m->zaman = zaman;
        m->c = okul;
        m->d = gonderen;
        m->e = std::move(govde);
        test::bekle(Veritabani::inst().mesaj().ekleEsitleme({m}));
        return m;
    }
    void linkEkle(qint64 id, QString baslik, qint64 ikon) {
        auto l = std::make_shared<LinkEntity>();
        l->id = id;
        l->c = 7;
        l->d = baslik;
        l->e = "http://127.0.0.1/" + baslik;
        l->f = ikon;
        test::bekle(Veritabani::inst().link().ekle(l));
    }

    std::shared_ptr<SahtePencereYonetici> pencere;
};

// Plugs the board's own listener into the board management and starts it
// against the stand-in's database; back once it listens, has said it is
// present and has taken the board node's state with that presence.
inline void tahtaDinleyicisiniBaslat(test::StandinOrtami& ortam, TahtaDinleyici*& dinleyici) {
    TahtaYonetimHelper::setTahtaDinleyici(nullptr);
    TahtaDinleyici::tahtayaBagla();
    dinleyici = dynamic_cast<TahtaDinleyici*>(TahtaYonetimHelper::tahtaDinleyici());
    ASSERT_NE(dinleyici, nullptr);
    test::bekle(TahtaYonetimHelper::init());
    ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8; }));
    const TahtaEntity& t = OturumHelper::tahtaEntity();
    const QString durum = QStringLiteral("/%1/a/%2/a").arg(t.d).arg(t.id);
    ASSERT_TRUE(test::bekleKi([&] {
        const auto d = ortam.rtdb().deger(durum);
        return d.is_object() && d.value("c", 0) == 1 && TahtaYonetimHelper::tahtaDurumDto().c == 1;
    })) << ortam.rtdb().deger(durum).dump() << " board " << TahtaYonetimHelper::tahtaDurumDto().toJson().dump();
}
