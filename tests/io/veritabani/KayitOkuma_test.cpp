// Opening a box reads each record's fields straight from the frame. That
// reader must come to the same outcome as the field list and the adapter's
// `oku` for every record type of the system: the same record, or a refusal,
// whatever fields the frame holds (left out, of another kind, repeated,
// unknown, in another order).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ayar/Ayar.h"
#include "data/OgreticiKayitlari.h"
#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/KutuDeposu.h"
#include "io/veritabani/KutuKodlama.h"
#include "model/OkulKayitlari.h"
#include "support/KutuFixture.h"

namespace {

using Alanlar = std::vector<std::pair<int, KutuDeger>>;

struct Tur {
    std::shared_ptr<KutuKaydi> kayit;  // a record as made, every field at its default
    std::shared_ptr<KayitAdapterTemel> adapter;
};

template <typename K>
Tur tur() {
    return {std::make_shared<K>(), K::adapter()};
}

std::vector<Tur> turler() {
    return {tur<Ayar>(),         tur<Log>(),          tur<Mesaj>(),           tur<Silinen>(),
            tur<Cihaz>(),        tur<CihazWeb>(),     tur<Kullanici>(),       tur<DilAyar>(),
            tur<Gosterim>(),     tur<RaporFont>(),    tur<MesajDosya>(),      tur<OgreticiResim>(),
            tur<LinkEntity>(),   tur<MesajEntity>(),  tur<MesajTahtaEntity>(), tur<OkulEntity>(),
            tur<OkulKullaniciEntity>(), tur<TahtaEntity>(), tur<OgreticiEntity>(), tur<OgreticiAdimEntity>(),
            tur<OgreticiGrupEntity>(),  tur<OgreticiResimEntity>()};
}

class KayitOkumaTest : public KutuFixture {
protected:
    void SetUp() override {
        KutuFixture::SetUp();
        for (const Tur& t : turler()) KutuDeposu::inst().adapterKaydet(t.adapter);
    }

    static const KayitAdapterTemel* adapter(int tip) { return KutuDeposu::inst().adapter(tip); }

    static Alanlar yazilanlar(const KutuKaydi& k) {
        AlanYazici y;
        adapter(k.tipId())->yaz(k, y);
        return y.alanlar;
    }

    // A record value of type `tip` holding these fields, as a frame carries it.
    static QByteArray cerceve(int tip, const Alanlar& alanlar) {
        QByteArray b;
        b.append(char(32 + tip));
        b.append(char(alanlar.size()));
        for (const auto& [no, d] : alanlar) {
            b.append(char(no));
            b.append(KutuDeposu::inst().degerKodla(d));
        }
        return b;
    }

    // The outcome as text: the record written again, or "refused".
    static QString sonuc(const std::function<std::shared_ptr<KutuKaydi>()>& oku) {
        try {
            auto k = oku();
            if (!k) return QStringLiteral("no record");
            return QString::fromLatin1(KutuDeposu::inst().degerKodla(KutuDeger(k)).toHex());
        } catch (const KutuHatasi&) {
            return QStringLiteral("refused");
        }
    }

    static QString listeIle(int tip, const Alanlar& alanlar) {
        return sonuc([&] {
            AlanOkuyucu o;
            for (const auto& [no, d] : alanlar) o.alanlar[no] = d;
            return adapter(tip)->oku(o);
        });
    }

    static QString cerceveIle(int tip, const Alanlar& alanlar) {
        const QByteArray b = cerceve(tip, alanlar);
        return sonuc([&] {
            kutukod::Okuyucu r(b.constData(), b.constData() + b.size());
            KutuDeger d = kutukod::degerOku(r, KutuDeposu::inst());
            if (!r.bitti()) throw KutuHatasi(QStringLiteral("bytes left over"));
            auto* k = std::get_if<std::shared_ptr<KutuKaydi>>(&d);
            return k ? *k : nullptr;
        });
    }
};

// Every frame a record may meet, built from the fields its writer gives.
std::vector<std::pair<QString, Alanlar>> cesitler(const Alanlar& tam) {
    std::vector<std::pair<QString, Alanlar>> v;
    v.push_back({"complete", tam});
    v.push_back({"reversed", Alanlar(tam.rbegin(), tam.rend())});
    v.push_back({"no fields", {}});
    const std::vector<std::pair<const char*, KutuDeger>> yabancilar = {
        {"none", KutuBos{}},          {"an integer", qint64(7)},
        {"a real", 2.5},              {"a truth value", true},
        {"a text", QString("metin")}, {"bytes", QByteArray("\x01\x02", 2)},
        {"a date-time", KutuTarih{5000000, true}}};
    for (size_t i = 0; i < tam.size(); ++i) {
        const int no = tam[i].first;
        const QString alan = QStringLiteral(" field %1").arg(no);
        Alanlar eksik = tam;
        eksik.erase(eksik.begin() + qsizetype(i));
        v.push_back({"without" + alan, eksik});
        for (const auto& [ad, d] : yabancilar) {
            Alanlar yerine = tam;
            yerine[i].second = d;
            v.push_back({alan + " as " + ad, yerine});
            // The last value of a repeated number wins, either way round.
            Alanlar sonraDogru = tam;
            sonraDogru.insert(sonraDogru.begin(), {no, d});
            v.push_back({alan + " as " + ad + ", then right", sonraDogru});
            Alanlar sonraYanlis = tam;
            sonraYanlis.push_back({no, d});
            v.push_back({alan + " right, then as " + ad, sonraYanlis});
        }
    }
    // Numbers no record knows are read and dropped, a record inside them too.
    auto ayar = std::make_shared<Ayar>();
    ayar->deger = qint64(3);
    for (int no : {40, 200, 255}) {
        Alanlar fazla = tam;
        fazla.insert(fazla.begin() + qsizetype(fazla.size() / 2), {no, QString("yabancı")});
        fazla.push_back({no, KutuDeger(std::static_pointer_cast<KutuKaydi>(ayar))});
        v.push_back({QStringLiteral("with unknown field %1").arg(no), fazla});
    }
    return v;
}

}  // namespace

TEST_F(KayitOkumaTest, EveryRecordTypeOfTheSystemReadsItsOwnFrames) {
    for (const Tur& t : turler()) EXPECT_TRUE(t.adapter->alanlariKendiOkur()) << "record type " << t.adapter->tipId();
}

TEST_F(KayitOkumaTest, TheFrameReaderAgreesWithTheFieldListOnEveryVariant) {
    int kabul = 0, ret = 0;
    for (const Tur& t : turler()) {
        const int tip = t.adapter->tipId();
        for (const auto& [ad, alanlar] : cesitler(yazilanlar(*t.kayit))) {
            const QString beklenen = listeIle(tip, alanlar);
            EXPECT_EQ(cerceveIle(tip, alanlar).toStdString(), beklenen.toStdString())
                << "record type " << tip << ", " << ad.toStdString();
            ++(beklenen == "refused" ? ret : kabul);
        }
    }
    // Both outcomes were met, so the comparison shows something.
    EXPECT_GT(kabul, 100);
    EXPECT_GT(ret, 100);
}

// A damaged value inside a field refuses the record, and the same frame
// without the damage is read: bad UTF-8, a value running past the frame,
// records nested deeper than the store allows.
TEST_F(KayitOkumaTest, AMalformedFieldValueRefusesTheRecord) {
    Alanlar tam = yazilanlar(Ayar());
    tam.back().second = QString("ab");  // field 3, the value, last
    const QByteArray saglam = cerceve(Ayar::TIP, tam);
    // A setting whose value is the record one level further in.
    auto ic = [&](int derinlik) {
        QByteArray b = cerceve(Ayar::TIP, yazilanlar(Ayar()));
        Alanlar dis = yazilanlar(Ayar());
        dis.pop_back();
        for (int i = 1; i < derinlik; ++i) b = cerceve(Ayar::TIP, dis).replace(1, 1, QByteArray(1, char(4))) + char(3) + b;
        return b;
    };
    QByteArray utf8 = saglam;
    utf8[utf8.size() - 1] = char(0xFF);
    QByteArray fazlaAlan = saglam;
    fazlaAlan[1] = char(tam.size() + 1);
    const struct {
        const char* ad;
        QByteArray bayt, saglam;
    } durumlar[] = {
        {"bad UTF-8 in a value", utf8, saglam},
        {"a value cut short", saglam.left(saglam.size() - 1), saglam},
        {"more fields than the frame holds", fazlaAlan, saglam},
        {"records nested too deep", ic(kutukod::kEnDerin + 1), ic(kutukod::kEnDerin)},
    };
    for (const auto& d : durumlar) {
        kutukod::Okuyucu r(d.bayt.constData(), d.bayt.constData() + d.bayt.size());
        EXPECT_THROW(kutukod::degerOku(r, KutuDeposu::inst()), KutuHatasi) << d.ad;
        kutukod::Okuyucu s(d.saglam.constData(), d.saglam.constData() + d.saglam.size());
        EXPECT_NO_THROW(kutukod::degerOku(s, KutuDeposu::inst())) << d.ad << ", undamaged";
        EXPECT_TRUE(s.bitti()) << d.ad << ", undamaged";
    }
}
