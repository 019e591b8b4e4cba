/*
 * Opens the store and the general record boxes once per process and keeps their handles in one
 * function-local static. init registers every record adapter, opens the boxes through kutulariAc,
 * binds the returned handles, then writes log messages queued during opening and trims the
 * deletion journal and the error log. kutulariAc handles a damaged box by renaming its file aside,
 * pruning older damaged copies and reopening the box empty. On any other failure it closes the
 * boxes it newly opened and rethrows. Messages from that recovery are queued until the log box is
 * open.
 */
#include "io/veritabani/GenelKutuServis.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

#include "ayar/KurulumAyar.h"
#include "io/LogHelper.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/veritabani/KutuDeposu.h"

namespace {
// basladi guards init against a second run; the handles are filled only after every box has
// opened.
struct Kutular {
    bool basladi = false;
    Kutu<Ayar> ay;
    Kutu<Log> lg;
    Kutu<Silinen> sl;
    Kutu<Cihaz> ch;
    Kutu<Kullanici> kl;
    Kutu<DilAyar> dl;
    Kutu<Mesaj> ms;
    Kutu<MesajDosya> md;
    Kutu<OgreticiResim> ogr;
};
Kutular& k() {
    static Kutular kutular;
    return kutular;
}

// Said to the error log once the log box is open.
QStringList& bekleyenKayitlar() {
    static QStringList l;
    return l;
}

const QString kKonum = QStringLiteral("GenelKutuServis->kutulariAc");

// Writes to the error log when its box is open; otherwise the text waits in the queue for
// bekleyenleriKaydet.
void kaydet(const QString& mesaj) {
    if (GenelKutuServis::lg().isAcik()) LogHelper::inst().ekle(mesaj, kKonum);
    else bekleyenKayitlar() << mesaj;
}

void bekleyenleriKaydet() {
    // Takes the queue and leaves it empty, so each queued message is written once.
    const QStringList l = std::exchange(bekleyenKayitlar(), {});
    for (const QString& m : l) LogHelper::inst().ekle(m, kKonum);
}

// The old name gone and the new one there, on disk, before the box is made again.
void klasoruEsitle(const QString& klasor) {
    // Opens the directory itself read-only and syncs it; if the open fails, the sync is skipped.
    const int d = ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

// Lazy boxes open by name only; the others also pass tipId, which is -1 unless the request sets
// it.
QCoro::Task<KutuHam*> ac(KutuDeposu& depo, const GenelKutuServis::KutuIstegi& i) {
    if (i.tembel) co_return co_await depo.tembelKutuAc(i.ad);
    co_return co_await depo.kutuAc(i.ad, i.tipId);
}
}  // namespace

QString GenelKutuServis::kenaraAlinanAd(const QString& kutuYolu) {
    const QString kok = kutuYolu + QStringLiteral(".damaged-") +
                        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString ad = kok;
    // Timestamps have one-second resolution, so a second move within the same second gets "-2",
    // then "-3", and so on until a free name is found.
    for (int n = 2; QFile::exists(ad); ++n) ad = kok + '-' + QString::number(n);
    return ad;
}

void GenelKutuServis::eskiKenaraAlinanlariSil(const QString& kutuYolu, const QString& korunan) {
    const QFileInfo kutu(kutuYolu);
    QDir klasor = kutu.absoluteDir();
    const QString on = kutu.fileName() + QStringLiteral(".damaged-");
    static const QRegularExpression bicim(QStringLiteral("^(\\d{8}T\\d{6}Z)(?:-(\\d{1,9}))?$"));
    struct Kopya {
        QString ad;
        QString zaman;
        int sira;
    };
    std::vector<Kopya> kopyalar;
    const QString korunanAd = korunan.isEmpty() ? QString() : QFileInfo(korunan).fileName();
    // The protected copy uses one of the kept slots: with KENARA_ALINAN_KALAN 3 and a korunan
    // present, only 2 other copies survive.
    int kalan = KENARA_ALINAN_KALAN;
    for (const QString& ad : klasor.entryList({on + '*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const auto m = bicim.match(ad.mid(on.size()));
        if (!m.hasMatch()) continue;
        if (ad == korunanAd) {
            --kalan;
            continue;
        }
        // A copy without a number ranks as 1, so within one second it sorts below its "-2"
        // sibling.
        kopyalar.push_back({ad, m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    // Newest first: the later time, and within one second the higher number.
    std::sort(kopyalar.begin(), kopyalar.end(), [](const Kopya& a, const Kopya& b) {
        // The fixed-width yyyyMMddTHHmmssZ text sorts the same way as the times, so a plain string
        // comparison gives chronological order.
        return a.zaman != b.zaman ? a.zaman > b.zaman : a.sira > b.sira;
    });
    // Example: kalan 2 and five sorted copies remove indices 2, 3 and 4, keeping the two newest
    // besides korunan.
    for (size_t i = size_t(std::max(kalan, 0)); i < kopyalar.size(); ++i) {
        if (klasor.remove(kopyalar[i].ad)) qInfo().noquote() << "Removed the old damaged copy" << kopyalar[i].ad;
        else qWarning().noquote() << "Cannot remove the old damaged copy" << kopyalar[i].ad;
    }
}

QCoro::Task<std::vector<KutuHam*>> GenelKutuServis::kutulariAc(std::vector<KutuIstegi> istekler) {
    KutuDeposu& depo = KutuDeposu::inst();
    std::vector<KutuHam*> acilanlar;
    std::vector<KutuHam*> yeniler;  // not open before this call
    std::exception_ptr hata;
    for (const KutuIstegi& i : istekler) {
        // Only boxes that were not open before this call are closed again on failure.
        const bool acikti = depo.acikKutu(i.ad) != nullptr;
        KutuHam* kutu = nullptr;
        std::optional<QString> bozuk;
        try {
            kutu = co_await ac(depo, i);
        } catch (const KutuBozukHatasi& e) {
            bozuk = QString::fromUtf8(e.what());
        } catch (...) {
            hata = std::current_exception();
        }
        if (bozuk) {
            try {
                // The file path is built from the box name, e.g. "ms" gives "<folder>/ms.kutu".
                const QString yol = depo.klasor() + '/' + i.ad.toLower() + QStringLiteral(".kutu");
                const QString yeniAd = kenaraAlinanAd(yol);
                // A rename keeps every byte.
                if (std::rename(QFile::encodeName(yol).constData(), QFile::encodeName(yeniAd).constData()) != 0)
                    throw KutuHatasi(*bozuk + QStringLiteral("; moving the file aside failed: ") +
                                     QString::fromLocal8Bit(std::strerror(errno)));
                klasoruEsitle(depo.klasor());
                // The copy just made is passed as korunan, so pruning cannot delete it whatever
                // its timestamp.
                eskiKenaraAlinanlariSil(yol, yeniAd);
                const QString mesaj =
                    QStringLiteral("%1; the file is kept as %2 and the box starts empty").arg(*bozuk, yeniAd);
                qCritical("%s", qPrintable(mesaj));
                kaydet(mesaj);
                // The reopen finds no file at the old path, so the box starts empty; a failure
                // here goes to hata like any other.
                kutu = co_await ac(depo, i);
            } catch (...) {
                hata = std::current_exception();
            }
        }
        // The first failure stops the loop; later requests are never attempted.
        if (hata) break;
        // Copies left by earlier starts, also of a box that opens well now.
        if (!bozuk) eskiKenaraAlinanlariSil(kutu->dosyaYolu());
        acilanlar.push_back(kutu);
        if (!acikti) yeniler.push_back(kutu);
    }
    if (hata) {
        // Nothing half-open: the next attempt starts from the files.
        for (KutuHam* kutu : yeniler) co_await kutu->kapat();
        std::rethrow_exception(hata);
    }
    co_return acilanlar;
}

QCoro::Task<> GenelKutuServis::init() {
    Kutular& s = k();
    // Set before the first await, so a second call during the first returns at once.
    if (s.basladi) co_return;
    s.basladi = true;

    try {
        KutuDeposu& depo = KutuDeposu::inst();
        depo.init(KurulumAyar::inst().veriKlasoru());
        // The check keeps a retry after a failed init from registering a second adapter for the
        // same type.
        for (auto a : {Ayar::adapter(), Log::adapter(), Mesaj::adapter(), Silinen::adapter(), Cihaz::adapter(),
                       CihazWeb::adapter(), Kullanici::adapter(), DilAyar::adapter(), Gosterim::adapter(),
                       RaporFont::adapter(), MesajDosya::adapter(), OgreticiResim::adapter()})
            if (!depo.adapterVarMi(a->tipId())) depo.adapterKaydet(a);

        std::vector<KutuIstegi> kutular;
        // The order of this list fixes the indices of the result that the assignments below rely
        // on.
        for (auto [ad, a] : {std::pair{"ay", Ayar::adapter()}, {"lg", Log::adapter()}, {"sl", Silinen::adapter()},
                             {"ch", Cihaz::adapter()}, {"chw", CihazWeb::adapter()}, {"kl", Kullanici::adapter()},
                             {"dl", DilAyar::adapter()}, {"gs", Gosterim::adapter()}, {"ms", Mesaj::adapter()},
                             {"rf", RaporFont::adapter()}})
            kutular.push_back({QString::fromLatin1(ad), false, a->tipId()});
        kutular.push_back({QStringLiteral("md"), true});
        kutular.push_back({QStringLiteral("ogr"), true});
        const std::vector<KutuHam*> b = co_await kutulariAc(std::move(kutular));
        // Indices follow request order: 0 ay, 1 lg, 2 sl, 3 ch, 4 chw, 5 kl, 6 dl, 7 gs, 8 ms, 9
        // rf, 10 md, 11 ogr. chw, gs and rf are opened but get no handle here.
        s.ay = Kutu<Ayar>(b[0]);
        s.lg = Kutu<Log>(b[1]);
        s.sl = Kutu<Silinen>(b[2]);
        s.ch = Kutu<Cihaz>(b[3]);
        s.kl = Kutu<Kullanici>(b[5]);
        s.dl = Kutu<DilAyar>(b[6]);
        s.ms = Kutu<Mesaj>(b[8]);
        s.md = Kutu<MesajDosya>(b[10]);
        s.ogr = Kutu<OgreticiResim>(b[11]);
    } catch (...) {
        // Resetting also clears basladi, so the next init call tries again from the start.
        s = Kutular{};
        throw;
    }
    // Queued messages are written only after every handle is bound, so the log box is open by
    // then.
    bekleyenleriKaydet();
    try {
        // A journal written before it was bounded shrinks at once.
        co_await EsitlemeServis::inst().silinenleriSinirla();
    } catch (const std::exception& e) {
        // A trimming failure is only warned about; init still counts as done.
        qWarning().noquote() << "GenelKutuServis->init: the deletion journal was not trimmed:" << e.what();
    }
    try {
        // So does an error log.
        co_await LogHelper::inst().sinirla();
    } catch (const std::exception& e) {
        qWarning().noquote() << "GenelKutuServis->init: the error log was not trimmed:" << e.what();
    }
}

Kutu<Ayar>& GenelKutuServis::ay() { return k().ay; }
Kutu<Log>& GenelKutuServis::lg() { return k().lg; }
Kutu<Silinen>& GenelKutuServis::sl() { return k().sl; }
Kutu<Cihaz>& GenelKutuServis::ch() { return k().ch; }
Kutu<Kullanici>& GenelKutuServis::kl() { return k().kl; }
Kutu<DilAyar>& GenelKutuServis::dl() { return k().dl; }
Kutu<Mesaj>& GenelKutuServis::ms() { return k().ms; }
Kutu<MesajDosya>& GenelKutuServis::md() { return k().md; }
Kutu<OgreticiResim>& GenelKutuServis::ogr() { return k().ogr; }
// Reports only whether the ay box is open.
bool GenelKutuServis::isAcik() { return k().ay.isAcik(); }

void GenelKutuServis::testIcinSifirla() {
    KutuDeposu::inst().testIcinSifirla();
    // Clears basladi along with the handles, so init may run again after this.
    k() = Kutular{};
    bekleyenKayitlar().clear();
}
