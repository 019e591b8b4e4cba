#include "io/servis/mesaj/MesajServis.h"

#include <QSet>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "io/FileHelper.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "io/servis/mesaj/MesajDto.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/yardim/ResimCizimController.h"

using namespace servis;

namespace {

// Attachments asked for and not yet stored: a second fetch during a download starts no second one.
QSet<qint64>& indirilenler() {
    static QSet<qint64> s;
    return s;
}

QString metinOf(const ojson& j) { return q8(j.dump()); }

QCoro::Task<qint64> kullaniciId() {
    auto k = co_await KullaniciServis::inst().getKullaniciData();
    co_return k ? k->kullaniciId : 0;
}

}  // namespace

MesajServis& MesajServis::inst() {
    static auto* s = new MesajServis;
    return *s;
}

void MesajServis::setYeniMesajSayisi(int n) {
    if (n == _yeniMesajSayisi) return;
    _yeniMesajSayisi = n;
    emit yeniMesajSayisiDegisti();
}

bool MesajServis::isDosyaMevcut(qint64 mesajId) {
    auto& md = GenelKutuServis::md();
    return md.isAcik() && md.icerir(dosyaAnahtari(mesajId));
}

KutuAnahtar MesajServis::dosyaAnahtari(qint64 mesajId) {
    if (mesajId >= 0 && mesajId <= 0xFFFFFFFFLL) return KutuAnahtar(mesajId);
    return KutuAnahtar(QString::number(mesajId));
}

std::shared_ptr<Mesaj> MesajServis::_getMesajEntity(qint64 id) {
    for (auto& m : GenelKutuServis::ms().degerler())
        if (m->id == id) return m;
    return nullptr;
}

QCoro::Task<bool> MesajServis::esle(bool isTumMesajlariGetir) {
    if (!co_await InternetHelper::internetVar()) co_return false;
    AyarServis& ayar = GenelAyar::inst().ayarServis();
    const MesajEslemeTalepDto talep{CihazData::inst().cihazId, isTumMesajlariGetir ? 0 : ayar.mesajSonEsitlemeUtc()};
    const auto cevap = co_await KorvistaServis::inst().postJson(metinOf(talep.toJson()), 3, servisNo);
    if (!cevap || !cevap->data) co_return false;
    // Decoded whole before anything is stored: a bad entry leaves the box as it was.
    const MesajEslemeCevapDto liste = MesajEslemeCevapDto::getFromJson(mesajCevapNesnesi(*cevap->data));

    auto& ms = GenelKutuServis::ms();
    for (const MesajDto& dto : liste.a) {
        auto gelen = dto.getMesajEntity();
        auto kayitli = _getMesajEntity(gelen->id);
        if (gelen->yon == 1 && gelen->isDosya() && !gelen->isDosyaMevcut())
            gorev::baslat(dosyaIndir(gelen), QStringLiteral("MesajServis->dosyaIndir"));
        // The look-up and the write happen without a pause between them, so
        // overlapping fetches still keep each id once.
        if (!kayitli) {
            co_await ms.add(gelen);
        } else {
            kayitli->guncelle(*gelen);
            co_await kayitli->kaydet();
        }
    }
    ayar.setMesajSonEsitlemeUtc(ZamanHelper::getTimeStamp());
    co_return !liste.a.empty();
}

QCoro::Task<std::shared_ptr<Mesaj>> MesajServis::mesajGonder(std::shared_ptr<Mesaj> mesaj) {
    std::exception_ptr hata;
    if (co_await InternetHelper::internetVar(true)) {
        // Awaited on its own line: an await inside a braced initializer is miscompiled by g++ 12.
        const qint64 kullanici = co_await kullaniciId();
        const MesajEkleTalepDto talep{CihazData::inst().cihazId, mesaj->metin, 0, kullanici};
        const auto cevap = co_await KorvistaServis::inst().postJson(metinOf(talep.toJson()), 1, servisNo);
        if (cevap && cevap->data) {
            try {
                const MesajEkleCevapDto c = MesajEkleCevapDto::getFromJson(mesajCevapNesnesi(*cevap->data));
                mesaj->id = c.a;
                mesaj->zaman = c.b;
            } catch (...) {
                hata = std::current_exception();
            }
        }
    }
    // Stored in every case, so a text that could not be sent is kept for a re-send.
    // A message already in the box stays under its key; every other one gets a
    // new key (keys equal to ids could land on another message's automatic key).
    auto& ms = GenelKutuServis::ms();
    if (mesaj->isBagli() && mesaj->kutu() == ms.ham())
        gorev::baslat(mesaj->kaydet(), QStringLiteral("MesajServis->mesajGonder"));
    else
        gorev::baslat(ms.add(mesaj), QStringLiteral("MesajServis->mesajGonder"));
    if (hata) std::rethrow_exception(hata);
    co_return mesaj;
}

QCoro::Task<std::shared_ptr<Mesaj>> MesajServis::dosyaGonder(QString dosyaAdi, QByteArray bytes) {
    const qint64 cihazId = CihazData::inst().cihazId;
    if (FileHelper::isResimDosyasi(dosyaAdi)) {
        auto duzenlenmis = co_await ResimCizimController::duzenle(bytes);
        if (!duzenlenmis) co_return std::shared_ptr<Mesaj>();
        bytes = *duzenlenmis;
    }
    const qint64 kullanici = co_await kullaniciId();
    const MesajEkleTalepDto talep{cihazId, dosyaAdi, 0, kullanici};
    const auto cevap = co_await KorvistaServis::inst().postDosya(dosyaAdi, metinOf(talep.toJson()), bytes);
    if (!cevap || !cevap->data) co_return std::shared_ptr<Mesaj>();
    const MesajEkleCevapDto c = MesajEkleCevapDto::getFromJson(mesajCevapNesnesi(*cevap->data));

    auto m = Mesaj::bos();
    m->yon = 0;
    m->metin = dosyaAdi;
    m->id = c.a;
    m->zaman = c.b;
    m->dosyaAdi = c.c;
    if (m->id < 1) {
        m->id = -ZamanHelper::getUniqueInt();
        // Not sent: it stays a file message, so that a re-send uploads the file again.
        if (!m->isDosya()) m->dosyaAdi = dosyaAdi;
    }
    // The bytes first: a failed write leaves no message that points at missing bytes.
    auto dosya = std::make_shared<MesajDosya>();
    dosya->bytes = bytes;
    co_await GenelKutuServis::md().put(dosyaAnahtari(m->id), dosya);
    co_await GenelKutuServis::ms().add(m);
    co_return m;
}

QCoro::Task<std::shared_ptr<Mesaj>> MesajServis::dosyaTekrarGonder(std::shared_ptr<Mesaj> mesaj) {
    // The name it went up with; the stored name when there is no other.
    const QString ad = !mesaj->metin.isEmpty() ? mesaj->metin : mesaj->dosyaAdi.value_or(QString());
    const qint64 eskiId = mesaj->id;
    auto dosya = co_await getMesajDosya(eskiId);
    if (!dosya) co_return mesaj;
    const qint64 cihazId = CihazData::inst().cihazId;
    const qint64 kullanici = co_await kullaniciId();
    const MesajEkleTalepDto talep{cihazId, ad, 0, kullanici};
    const auto cevap = co_await KorvistaServis::inst().postDosya(ad, metinOf(talep.toJson()), dosya->bytes);
    if (!cevap || !cevap->data) co_return mesaj;
    const MesajEkleCevapDto c = MesajEkleCevapDto::getFromJson(mesajCevapNesnesi(*cevap->data));
    if (c.a < 1) co_return mesaj;
    // The bytes move to the new id first: a failed write leaves the message as it was.
    auto tasinan = std::make_shared<MesajDosya>();
    tasinan->bytes = dosya->bytes;
    co_await GenelKutuServis::md().put(dosyaAnahtari(c.a), tasinan);
    co_await GenelKutuServis::md().sil(dosyaAnahtari(eskiId));
    mesaj->id = c.a;
    mesaj->zaman = c.b;
    if (!c.c.isEmpty()) mesaj->dosyaAdi = c.c;
    auto& ms = GenelKutuServis::ms();
    if (mesaj->isBagli() && mesaj->kutu() == ms.ham())
        co_await mesaj->kaydet();
    else
        co_await ms.add(mesaj);
    co_return mesaj;
}

QCoro::Task<> MesajServis::okundu() {
    const MesajOkunduTalepDto talep{CihazData::inst().cihazId, 1};
    co_await KorvistaServis::inst().postJson(metinOf(talep.toJson()), 4, servisNo);
    const qint64 simdi = ZamanHelper::getTimeStamp();
    for (auto& m : GenelKutuServis::ms().degerler())
        if (m->yon == 1 && m->okunmaZamani == 0) {
            m->okunmaZamani = simdi;
            co_await m->kaydet();
        }
}

QCoro::Task<> MesajServis::dosyaIndir(std::shared_ptr<Mesaj> mesaj) {
    const qint64 id = mesaj->id;
    bool bizim = false;
    try {
        auto& md = GenelKutuServis::md();
        const KutuAnahtar anahtar = dosyaAnahtari(id);
        if (md.icerir(anahtar) || indirilenler().contains(id)) co_return;
        indirilenler().insert(id);
        bizim = true;
        const auto bytes = co_await KorvistaServis::inst().dosyaIndir(metinOf(MesajDosyaIndirTalepDto{id}.toJson()), 8, servisNo);
        if (bytes) {
            auto dosya = std::make_shared<MesajDosya>();
            dosya->bytes = *bytes;
            co_await md.put(anahtar, dosya);
        }
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("MesajServis"));
    }
    if (bizim) indirilenler().remove(id);
}

QCoro::Task<std::shared_ptr<MesajDosya>> MesajServis::getMesajDosya(qint64 mesajId) {
    auto& md = GenelKutuServis::md();
    if (!md.isAcik()) co_return std::shared_ptr<MesajDosya>();
    co_return co_await md.get(dosyaAnahtari(mesajId));
}
