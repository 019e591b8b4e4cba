/*
 * Implements the support chat's row model and its screen controller.
 * MesajController::mesajlariEkranaGetir builds the rows from GenelKutuServis::ms(): messages
 * sorted by time, a date separator before each new day, and, outside archive mode, old read
 * messages left out. MesajSatirModeli::degistir applies each build as a minimal insert and remove,
 * and every row's map is produced on demand by _satirVerisi. Pictures load in the background into
 * _resimler and refresh only their own rows. Opening runs onReady, then yuklendi, then a scroll
 * request that waits for the list to report its layout through listeDurumu.
 */
#include "view/yardim/MesajController.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <qcoro/qcorotimer.h>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "extension/StringExtension.h"
#include "io/FileHelper.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/SesHelper.h"
#include "io/YerelBildirimHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/mesaj/MesajServis.h"
#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/yardim/OgreticiDetayController.h"
#include "view/yardim/ResimCizimController.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// The screen type that ekran() stores in EkranTanim::tur.
const QString kTur = QStringLiteral("MesajEkran");
// The uygulamaNo value that getMesajGosterilecek treats as the support side.
constexpr int kDestekUygulamaNo = 255;

// Task label for gorev::baslat, so failures are logged under "MesajController->" followed by the
// operation.
QString konum(const char* islem) { return QStringLiteral("MesajController->") + QLatin1String(islem); }

// Local calendar date as day.month.year with no zero padding, so day 5 of month 3 starts "5.3.".
// The text is both the separator's label and the key for starting a new day.
QString tarihMetni(qint64 saniye) {
    const QDate d = QDateTime::fromSecsSinceEpoch(saniye).toLocalTime().date();
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

}  // namespace

// ---- MesajSatirModeli ----------------------------------------------------------

MesajSatirModeli::MesajSatirModeli(SatirFn satirFn, QObject* parent)
    : QAbstractListModel(parent), _satirFn(std::move(satirFn)) {}

// The model is flat: a valid parent means a child query, which always gets no rows.
int MesajSatirModeli::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_satirlar.size()); }

QVariant MesajSatirModeli::data(const QModelIndex& index, int role) const {
    // Only SatirRol is served. Other roles and rows past the end give an invalid QVariant, and
    // isValid already excludes negative rows.
    if (role != SatirRol || !index.isValid() || index.row() >= int(_satirlar.size())) return {};
    // The map is rebuilt on every call through _satirFn and nothing is cached, so dataChanged
    // alone is enough to show new content.
    return _satirFn(*_satirlar[size_t(index.row())]);
}

// QML delegates read the row map under the name "satir".
QHash<int, QByteArray> MesajSatirModeli::roleNames() const { return {{SatirRol, "satir"}}; }

// Appends one row at the end, with a single insert notification.
void MesajSatirModeli::ekle(std::shared_ptr<Mesaj> m) {
    const int n = int(_satirlar.size());
    beginInsertRows({}, n, n);
    _satirlar.push_back(std::move(m));
    endInsertRows();
}

void MesajSatirModeli::kaldir(const std::function<bool(const Mesaj&)>& kosul) {
    // Walks from the back so that erasing row i does not shift rows still to be checked. Each
    // match is removed and announced on its own.
    for (int i = int(_satirlar.size()) - 1; i >= 0; --i)
        if (kosul(*_satirlar[size_t(i)])) {
            beginRemoveRows({}, i, i);
            _satirlar.erase(_satirlar.begin() + i);
            endRemoveRows();
        }
}

// Example: old [A,B,C,D] and new [A,X,C,D] give bas=1 and son=2, so only B is removed and X
// inserted at row 1. Old [A,B] and new [A,B,C] give bas=2 and son=0, so nothing is removed and C
// is inserted at row 2.
void MesajSatirModeli::degistir(std::vector<std::shared_ptr<Mesaj>> yeni) {
    // Separators are made afresh by every build: the same day's is the same row.
    auto ayni = [](const Mesaj& a, const Mesaj& b) {
        // Messages match by object identity; separators, which are new objects each build, match
        // by their date text.
        return &a == &b || (a.isTarih && b.isTarih && a.metin == b.metin);
    };
    const size_t n0 = _satirlar.size(), n1 = yeni.size();
    size_t bas = 0;
    while (bas < n0 && bas < n1 && ayni(*_satirlar[bas], *yeni[bas])) ++bas;
    size_t son = 0;
    while (son < n0 - bas && son < n1 - bas && ayni(*_satirlar[n0 - 1 - son], *yeni[n1 - 1 - son])) ++son;
    // The old middle, rows [bas, n0-son), is removed whenever it is not empty.
    if (n0 - son > bas) {
        beginRemoveRows({}, int(bas), int(n0 - son - 1));
        _satirlar.erase(_satirlar.begin() + qsizetype(bas), _satirlar.begin() + qsizetype(n0 - son));
        endRemoveRows();
    }
    // After the removal the vector holds bas+son rows, and the new middle yeni[bas, n1-son) goes
    // in at bas.
    if (n1 - son > bas) {
        beginInsertRows({}, int(bas), int(n1 - son - 1));
        _satirlar.insert(_satirlar.begin() + qsizetype(bas), yeni.begin() + qsizetype(bas), yeni.begin() + qsizetype(n1 - son));
        endInsertRows();
    }
    // The rows that stayed take the new build's objects; their contents may have changed.
    _satirlar = std::move(yeni);
    // Kept rows may now point at objects with changed content, so every row is reported changed.
    yenile();
}

void MesajSatirModeli::yenile() {
    // Guards the empty model, where index(-1) would be invalid.
    if (!_satirlar.empty()) emit dataChanged(index(0), index(int(_satirlar.size()) - 1), {SatirRol});
}

// Separators are skipped, since their id is set to 0 and could collide with a real message id.
void MesajSatirModeli::yenile(qint64 mesajId) {
    for (size_t i = 0; i < _satirlar.size(); ++i)
        if (!_satirlar[i]->isTarih && _satirlar[i]->id == mesajId) emit dataChanged(index(int(i)), index(int(i)), {SatirRol});
}

// ---- MesajControllerBase -------------------------------------------------------

MesajControllerBase::MesajControllerBase(std::optional<MesajControllerArgument> arguman, QObject* parent)
    : QObject(parent),
      _arguman(arguman),
      _satirlar(new MesajSatirModeli([this](const Mesaj& m) { return _satirVerisi(m); }, this)) {}

MesajControllerBase::~MesajControllerBase() = default;

// Starts the virtual yuklendi in the background; onReady returns at once.
void MesajControllerBase::onReady() {
    // The text and scroll listeners are the screen's bindings to setMetin and kaydirildi.
    gorev::baslat(yuklendi(), konum("yuklendi"));
}

// Read by _listeyiKaydir after its wait, so no scroll request is emitted after the screen closes.
void MesajControllerBase::onClose() { _kapali = true; }

// Setting the same text emits nothing, so the screen writing its own value back does not loop.
void MesajControllerBase::setMetin(const QString& m) {
    if (m == _metin) return;
    _metin = m;
    emit metinDegisti();
}

// Read fresh on each call, but the property is CONSTANT, so QML reads it once.
bool MesajControllerBase::modern() const { return GenelAyar::inst().ayarServis().isModernTema(); }

// durumDegisti is emitted only on a real change.
void MesajControllerBase::_setYukleniyor(bool y) {
    if (_yukleniyor == y) return;
    _yukleniyor = y;
    emit durumDegisti();
}

// Stores the offset and forwards it to the floating button hook, if set, without waiting.
void MesajControllerBase::kaydirildi(double k) {
    _kaydirmaKonumu = k;
    if (MesajEkraniKancalari::mesajEkraniKaydirildi)
        gorev::baslat(MesajEkraniKancalari::mesajEkraniKaydirildi(k), QStringLiteral("YuzenDugmeServis->mesajEkraniKaydirildi"));
}

// The list reports whether it is laid out and its largest offset. _enBuyuk becomes
// listeyiSonaKaydir's target.
void MesajControllerBase::listeDurumu(bool hazir, double enBuyuk) {
    _listeHazir = hazir;
    _enBuyuk = enBuyuk;
}

// The public form never sets sona.
QCoro::Task<> MesajControllerBase::listeyiKaydir(int ms, double k) { return _listeyiKaydir(ms, k, false); }

// Awaits the hook, then gives the list 200 ms to lay out. The QPointer detects a controller
// destroyed during that wait. Every error is logged and swallowed, so awaiting this never throws.
QCoro::Task<> MesajControllerBase::_listeyiKaydir(int ms, double k, bool sona) {
    try {
        if (MesajEkraniKancalari::mesajEkraniKaydirildi) co_await MesajEkraniKancalari::mesajEkraniKaydirildi(k);
        QPointer<MesajControllerBase> ben(this);
        co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        if (!ben || _kapali) co_return;
        // Caught just below: an unready list means only a log line and no kaydirIstegi.
        if (!_listeHazir) throw std::runtime_error("the list is not laid out");
        emit kaydirIstegi(ms, k, sona);
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("MesajControllerBase->listeyiKaydir"));
    }
}

// The duration is 500 ms when temaGorunum() is 1 and 505 ms otherwise. An unready list is logged
// here before any wait happens.
QCoro::Task<> MesajControllerBase::listeyiSonaKaydir() {
    try {
        if (!_listeHazir) throw std::runtime_error("the list is not laid out");
        // The end as the list now knows it; rows laid out meanwhile move it, so the list goes to where it then lies.
        co_await _listeyiKaydir(GenelAyar::inst().ayarServis().temaGorunum() == 1 ? 500 : 505, _enBuyuk, true);
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("MesajControllerBase->listeyiSonaKaydir"));
    }
}

// Reruns yuklendi so the rows are rebuilt with the older read messages, and gizlenenSayisi is
// recomputed.
void MesajControllerBase::arsivModunaGec() {
    _arsivModu = true;
    emit durumDegisti();
    gorev::baslat(yuklendi(), konum("yuklendi"));
}

// Same rebuild as entering archive mode, now hiding old read messages again.
void MesajControllerBase::arsivModundanCik() {
    _arsivModu = false;
    emit durumDegisti();
    gorev::baslat(yuklendi(), konum("yuklendi"));
}

// Example: "a/b\\c.txt" gives "c.txt". With no separator both searches return -1, so +1 keeps the
// whole name.
QString MesajControllerBase::guvenliDosyaAdi(const QString& ad) {
    // Both separators count, whatever the platform, and control characters go.
    QString s = ad.mid(std::max(ad.lastIndexOf('/'), ad.lastIndexOf('\\')) + 1);
    // Removes every ASCII control character, including the newline and DEL.
    s.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F]")));
    // A name that is empty or is "." or ".." after cutting takes the localized word for file. If
    // that word is empty too, the fixed "dosya" is used.
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) s = DilGenel::inst().dosya;
    if (s.isEmpty()) s = QStringLiteral("dosya");
    return s;
}

// Gives nullopt for a null message, a non-file message, or a message whose stored file record the
// service does not return.
QCoro::Task<std::optional<DosyaData>> MesajControllerBase::getDosyaData(std::shared_ptr<Mesaj> m) {
    if (!m || !m->isDosya()) co_return std::nullopt;
    auto kayit = co_await MesajServis::inst().getMesajDosya(m->id);
    if (!kayit) co_return std::nullopt;
    const QString ad = guvenliDosyaAdi(*m->dosyaAdi);
    // The name splits at its last dot, so "rapor.tar.gz" has ad "rapor.tar". A name without a dot
    // is kept whole as ad.
    const qsizetype nokta = ad.lastIndexOf('.');
    DosyaData d;
    d.ad = nokta < 0 ? ad : ad.left(nokta);
    d.uzanti = DosyaData::getDosyaUzantiNoktasiz(ad);
    d.bytes = kayit->bytes;
    co_return d;
}

// Sends the stored picture bytes back unchanged as a new file through dosyaGonder. A missing file
// or empty bytes show a not-found warning instead, and the loading flag wraps the upload.
QCoro::Task<> MesajControllerBase::resimDuzenleVeGeriGonder(std::shared_ptr<Mesaj> mesaj) {
    auto d = co_await getDosyaData(mesaj);
    if (!d || d->bytes.isEmpty()) {
        Bildirim::uyari(DilGenel::inst().itemBulunamadiMetni(DilGenel::inst().dosya));
        co_return;
    }
    _setYukleniyor(true);
    co_await dosyaGonder(*d);
    _setYukleniyor(false);
}

// No translation, or an empty one, gives the text. On the support side a message with yon != 0
// shows its text and one with yon 0 shows its translation; on the other side it is the reverse.
QString MesajControllerBase::getMesajGosterilecek(const Mesaj& m) {
    if (!m.ceviri || m.ceviri->isEmpty()) return m.metin;
    const bool destekTarafi = GenelAyar::inst().uygulamaNo == kDestekUygulamaNo;
    if (m.yon != 0) return destekTarafi ? m.metin : *m.ceviri;
    return destekTarafi ? *m.ceviri : m.metin;
}

// Group 1 matches web addresses and group 2 matches e-mail addresses. Text outside the matches is
// HTML-escaped, and newlines become <br>.
QString MesajControllerBase::baglantili(const QString& metin) {
    static const QRegularExpression re(
        QStringLiteral(R"((https?://[^\s<>"]+|www\.[^\s<>"]+)|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"));
    QString sonuc;
    qsizetype bas = 0;
    auto it = re.globalMatch(metin);
    while (it.hasNext()) {
        const auto m = it.next();
        // Escapes the plain text between the previous match and this one.
        sonuc += metin.mid(bas, m.capturedStart() - bas).toHtmlEscaped();
        QString hedef = m.captured(0);
        // Closing punctuation belongs to the sentence.
        QString kuyruk;
        // Trailing characters are peeled off one at a time and prepended, so ")." stays in its
        // order after the link.
        while (!hedef.isEmpty() && QStringLiteral(".,;:!?)").contains(hedef.back())) {
            kuyruk.prepend(hedef.back());
            hedef.chop(1);
        }
        QString adres = hedef;
        if (m.capturedLength(2) > 0)
            adres = QStringLiteral("mailto:") + hedef;
        else if (hedef.startsWith(QLatin1String("www.")))
            adres = QStringLiteral("https://") + hedef;
        // Both the target and the visible text are escaped, so quotes in the address cannot end
        // the href.
        sonuc += QStringLiteral("<a href=\"%1\">%2</a>").arg(adres.toHtmlEscaped(), hedef.toHtmlEscaped());
        sonuc += kuyruk.toHtmlEscaped();
        bas = m.capturedEnd();
    }
    sonuc += metin.mid(bas).toHtmlEscaped();
    // Runs after escaping, so the inserted <br> tags themselves stay unescaped.
    sonuc.replace('\n', QStringLiteral("<br>"));
    return sonuc;
}

// Only http, https and mailto are opened. Any other scheme, an invalid URL, or the opener refusing
// or failing gives a warning and a sound.
void MesajControllerBase::linkAc(const QString& adres) {
    const QUrl url(adres);
    const QString sema = url.scheme().toLower();
    // Only the addresses the bubble itself made into links are opened.
    const bool bilinen = sema == QLatin1String("http") || sema == QLatin1String("https") || sema == QLatin1String("mailto");
    if (bilinen && url.isValid() && InternetHelper::urlAcici().acilabilirMi(url) &&
        InternetHelper::urlAcici().disUygulamadaAc(url))
        return;
    Bildirim::uyari(DilGenel::inst().cihazinizdaDosyayiAcacakUygulamaYok);
    gorev::baslat(SesHelper::uyari(), QStringLiteral("SesHelper->uyari"));
}

// Goes through the model's data, so it returns the same map QML sees. An out-of-range i gives an
// empty map.
QVariantMap MesajControllerBase::satir(int i) const {
    return _satirlar->data(_satirlar->index(i), MesajSatirModeli::SatirRol).toMap();
}

QImage MesajControllerBase::resim(qint64 mesajId) const {
    auto it = _resimler.find(mesajId);
    return it != _resimler.end() ? it->second : QImage();
}

// A row is "kendi" when yon is 0 and it is not an info row. Read marks need okunmaZamani > 0.
// gonderilemedi marks a message that is not being sent and has no server id (id <= 0), such as one
// whose send threw.
QVariantMap MesajControllerBase::_satirVerisi(const Mesaj& m) const {
    QVariantMap r;
    const bool kendi = m.yon == 0 && !m.isBilgi;
    r[QStringLiteral("isTarih")] = m.isTarih;
    r[QStringLiteral("isBilgi")] = m.isBilgi;
    r[QStringLiteral("kendi")] = kendi;
    r[QStringLiteral("okundu")] = kendi && m.okunmaZamani > 0;
    r[QStringLiteral("saat")] = ZamanHelper::getSaatDakika(m.zaman);
    r[QStringLiteral("gonderilemedi")] = !m.gonderiliyor && m.id <= 0 && !m.isBilgi && !m.isTarih;
    r[QStringLiteral("isDosya")] = m.isDosya();
    r[QStringLiteral("isResim")] = m.isDosya() && m.isResim();
    if (m.isTarih) {
        r[QStringLiteral("metin")] = m.metin;
    } else if (m.isDosya()) {
        r[QStringLiteral("metin")] = m.metin;
        // The picture itself is drawn from resim(id), not carried in the row.
        const QImage resim = this->resim(m.id);
        r[QStringLiteral("id")] = m.id;
        r[QStringLiteral("resimVar")] = !resim.isNull();
        r[QStringLiteral("resimGenislik")] = resim.width();
        r[QStringLiteral("resimYukseklik")] = resim.height();
    } else {
        // Text rows carry HTML: the chosen text passed through baglantili.
        r[QStringLiteral("metin")] = baglantili(getMesajGosterilecek(m));
    }
    return r;
}

// Refreshes every row, then loads any pictures not yet in _resimler.
void MesajControllerBase::_satirlariYenile() {
    _satirlar->yenile();
    gorev::baslat(_resimleriYukle(), konum("resimleriYukle"));
}

// Ids are collected before the first await, and the QPointer check after each fetch stops the loop
// if the controller is gone. A failed fetch or undecodable bytes is skipped without storing
// anything, so the next call tries that id again.
QCoro::Task<> MesajControllerBase::_resimleriYukle() {
    QPointer<MesajControllerBase> ben(this);
    std::vector<qint64> istenen;
    for (const auto& m : mesajListe())
        if (m->isDosya() && m->isResim() && !_resimler.count(m->id)) istenen.push_back(m->id);
    for (qint64 id : istenen) {
        auto d = co_await MesajServis::inst().getMesajDosya(id);
        if (!ben) co_return;
        if (!d) continue;
        QImage img;
        if (!img.loadFromData(d->bytes)) continue;
        _resimler[id] = img;
        // Only the rows of this picture change.
        _satirlar->yenile(id);
        emit resimYuklendi(id);
    }
}

// sira indexes the model rows, separators included, so it matches the list's row numbers.
// Separators ignore taps, file rows open the file menu, and other rows open the copy menu.
void MesajControllerBase::satirTiklandi(int sira) {
    if (sira < 0 || sira >= int(mesajListe().size())) return;
    auto m = mesajListe()[size_t(sira)];
    if (m->isTarih) return;
    if (m->isDosya())
        gorev::baslat(itemDialog(m), konum("itemDialog"));
    else
        gorev::baslat(itemDialogMetin(m), konum("itemDialogMetin"));
}

// Out-of-range indices are ignored.
void MesajControllerBase::kopyala(int sira) {
    if (sira < 0 || sira >= int(mesajListe().size())) return;
    // The slide action copies the message's own text, never the translation.
    QGuiApplication::clipboard()->setText(mesajListe()[size_t(sira)]->metin);
}

// Resends the existing message object from that row.
void MesajControllerBase::tekrarGonder(int sira) {
    if (sira < 0 || sira >= int(mesajListe().size())) return;
    gorev::baslat(mesajGonder(mesajListe()[size_t(sira)]), konum("mesajGonder"));
}

// Unlike kopyala, this copies the displayed text, which may be the translation. The text is
// captured by value, so the tap still works after the rows change.
QCoro::Task<> MesajControllerBase::itemDialogMetin(std::shared_ptr<Mesaj> mesaj) {
    const QString gosterilen = getMesajGosterilecek(*mesaj);
    BottomDialogItem kopya;
    kopya.ikon = QStringLiteral("content_copy");
    kopya.baslik = DilGenel::inst().kopyala;
    kopya.onTap = [gosterilen] {
        DialogHost::inst().enUstunuKapat();
        QGuiApplication::clipboard()->setText(gosterilen);
    };
    std::vector<BottomDialogItem> satirlar;
    satirlar.push_back(std::move(kopya));
    const QString baslik = StringExtension::kisalt(gosterilen);
    co_await BottomDialog::goster(baslik, std::nullopt, std::move(satirlar));
}

// A file with extension "ogrt" opens in OgreticiDetayController instead of the menu. Each entry
// closes the top dialog before acting, and the open and share entries do nothing when no file data
// was found.
QCoro::Task<> MesajControllerBase::itemDialog(std::shared_ptr<Mesaj> mesaj) {
    const auto dosya = co_await getDosyaData(mesaj);
    if (dosya && dosya->uzanti == QLatin1String("ogrt")) {
        co_await OgreticiDetayController::ogreticiDosyasiniAc(*dosya);
        co_return;
    }
    const DilGenel& dil = DilGenel::inst();
    std::vector<BottomDialogItem> satirlar;
    BottomDialogItem ac;
    ac.ikon = QStringLiteral("open_in_new");
    ac.baslik = dil.dosyaAc;
    ac.onTap = [dosya] {
        DialogHost::inst().enUstunuKapat();
        if (dosya) gorev::baslat(FileHelper::dosyaAc(*dosya), QStringLiteral("FileHelper->dosyaAc"));
    };
    satirlar.push_back(ac);
    BottomDialogItem paylas;
    paylas.ikon = QStringLiteral("share");
    paylas.baslik = dil.paylas;
    paylas.onTap = [dosya] {
        DialogHost::inst().enUstunuKapat();
        if (dosya) gorev::baslat(FileHelper::paylasVeyaIndir({*dosya}), QStringLiteral("FileHelper->paylasVeyaIndir"));
    };
    satirlar.push_back(paylas);
    // The edit entry appears only for picture file names. It holds the controller by QPointer, so
    // a tap after the screen is destroyed does nothing.
    if (FileHelper::isResimDosyasi(mesaj->dosyaAdi)) {
        BottomDialogItem duzenle;
        duzenle.ikon = QStringLiteral("edit");
        duzenle.baslik = dil.duzenleVeGeriGonder;
        QPointer<MesajControllerBase> ben(this);
        duzenle.onTap = [ben, mesaj] {
            DialogHost::inst().enUstunuKapat();
            if (ben) gorev::baslat(ben->resimDuzenleVeGeriGonder(mesaj), konum("resimDuzenleVeGeriGonder"));
        };
        satirlar.push_back(duzenle);
    }
    const QString baslik = StringExtension::kisalt(mesaj->metin);
    co_await BottomDialog::goster(baslik, std::nullopt, std::move(satirlar));
}

void MesajControllerBase::dosyaSec() { gorev::baslat(dosyaGonder(), konum("dosyaGonder")); }

void MesajControllerBase::gonder() { gorev::baslat(mesajGonder(), konum("mesajGonder")); }

// Goes back, then shows the floating message button if its hook is set. kapat only goes back.
void MesajControllerBase::kucult() {
    Navigasyon::inst().geri();
    if (MesajEkraniKancalari::mesajDugmeGoster) MesajEkraniKancalari::mesajDugmeGoster();
}

void MesajControllerBase::kapat() { Navigasyon::inst().geri(); }

void MesajControllerBase::emailGonder() {
    gorev::baslat(InternetHelper::yardimEmailGonder(), QStringLiteral("InternetHelper->yardimEmailGonder"));
}

// Value 3 forces a full sync and value 1 shares the logs; any other value does nothing.
void MesajControllerBase::menuSecildi(int deger) {
    if (deger == 3) gorev::baslat(esitle(true), konum("esitle"));
    if (deger == 1) gorev::baslat(gunlukleriPaylas(), konum("gunlukleriPaylas"));
}

// ---- MesajController -----------------------------------------------------------

MesajController::MesajController(std::optional<MesajControllerArgument> arguman, QObject* parent)
    : MesajControllerBase(arguman, parent) {}

// Registers the help area's QML types before the controller is created for the screen's QML
// source.
EkranTanim MesajController::ekran(std::optional<MesajControllerArgument> arguman) {
    yardimQmlTurleriniKaydet();
    EkranTanim e;
    e.tur = kTur;
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yardim/MesajEkran.qml"));
    e.controller = new MesajController(arguman);
    return e;
}

// A default-constructed Connection tests false, so each signal is connected only once per open.
// onClose clears both so the next onReady connects again.
void MesajController::onReady() {
    MesajControllerBase::onReady();
    if (!_mesajGeldi)
        _mesajGeldi = connect(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::mesajGeldi, this, [this](bool) {
            QPointer<MesajController> ben(this);
            gorev::baslat(
                [](QPointer<MesajController> c) -> QCoro::Task<> {
                    if (!c) co_return;
                    co_await c->esitle();
                    co_await SesHelper::cal(SesHelper::mesajGonderSesi);
                }(ben),
                konum("esitle"));
        });
    // Back in the foreground: fetch what came meanwhile.
    if (!_uygulamaDurumu)
        _uygulamaDurumu = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            // When the app becomes active again, messages that arrived meanwhile are fetched.
            if (s == Qt::ApplicationActive) gorev::baslat(esitle(), konum("esitle"));
        });
}

void MesajController::onClose() {
    MesajControllerBase::onClose();
    disconnect(_mesajGeldi);
    disconnect(_uygulamaDurumu);
    _mesajGeldi = {};
    _uygulamaDurumu = {};
}

// Order: close the floating button, initialize the service, clear the loading flag, show the local
// rows, sync with the server, mark messages read in the background, check notification permission,
// then scroll to the saved offset or the end. After each await the QPointer stops the work if the
// screen is gone.
QCoro::Task<> MesajController::yuklendi() {
    QPointer<MesajController> ben(this);
    if (MesajEkraniKancalari::mesajDugmeKapat)
        gorev::baslat(MesajEkraniKancalari::mesajDugmeKapat(), QStringLiteral("YuzenDugmeServis->mesajDugmeKapat"));
    co_await MesajServis::inst().init();
    if (!ben) co_return;
    _setYukleniyor(false);
    co_await mesajlariEkranaGetir();
    if (!ben) co_return;
    co_await esitle();
    if (!ben) co_return;
    gorev::baslat(MesajServis::inst().okundu(), QStringLiteral("MesajServis->okundu"));
    co_await YerelBildirimHelper::izinKontrol();
    if (!ben) co_return;
    if (_arguman)
        co_await listeyiKaydir(1, _arguman->kaydirmaKonumu);
    else
        co_await listeyiSonaKaydir();
}

// Rebuilds the rows and scrolls to the end only when esle reports new messages.
QCoro::Task<> MesajController::esitle(bool isTumMesajlariGetir) {
    QPointer<MesajController> ben(this);
    const bool yeni = co_await MesajServis::inst().esle(isTumMesajlariGetir);
    if (!ben || !yeni) co_return;
    co_await mesajlariEkranaGetir();
    if (ben) gorev::baslat(listeyiSonaKaydir(), QStringLiteral("MesajControllerBase->listeyiSonaKaydir"));
}

// The stable sort keeps messages with equal times in their stored order.
QCoro::Task<> MesajController::mesajlariEkranaGetir() {
    std::vector<std::shared_ptr<Mesaj>> hepsi = GenelKutuServis::ms().degerler();
    std::stable_sort(hepsi.begin(), hepsi.end(), [](const auto& a, const auto& b) { return a->zaman < b->zaman; });
    _gizlenenSayisi = 0;
    std::vector<std::shared_ptr<Mesaj>> satirlar;
    if (!hepsi.empty()) {
        const qint64 enYeni = hepsi.back()->zaman;
        const qint64 simdi = ZamanHelper::getTimeStamp();
        QString oncekiTarih;
        for (size_t i = 0; i < hepsi.size(); ++i) {
            const auto& m = hepsi[i];
            if (!_arsivModu) {
                const bool sonuncu = i + 1 == hepsi.size();
                // Example: with arsivSuresi 604800 and the newest message at T, a read message at
                // T-700000 is hidden. The last message is never hidden.
                const bool eski = simdi - m->zaman > arsivSuresi || enYeni - m->zaman > arsivSuresi;
                if (!sonuncu && m->okunmaZamani > 0 && eski) {
                    ++_gizlenenSayisi;
                    continue;
                }
            }
            const QString tarih = tarihMetni(m->zaman);
            // Hidden messages are skipped before this check, so they never start a separator.
            if (tarih != oncekiTarih) {
                auto ayirici = Mesaj::mesaj(tarih);
                // The separator is given id 0 and no translation, so it can never match a message
                // id in yenile(id).
                ayirici->id = 0;
                ayirici->zaman = simdi;
                ayirici->ceviri.reset();
                ayirici->isTarih = true;
                satirlar.push_back(ayirici);
                oncekiTarih = tarih;
            }
            satirlar.push_back(m);
        }
    }
    // Every build replaces the rows; those it shares with the rows shown stay in place.
    _satirlar->degistir(std::move(satirlar));
    emit durumDegisti();
    gorev::baslat(_resimleriYukle(), konum("resimleriYukle"));
    // Showing the rows resets the service's new-message count to zero.
    MesajServis::inst().setYeniMesajSayisi(0);
    co_return;
}

QCoro::Task<> MesajController::mesajGonder(std::shared_ptr<Mesaj> localMesaj) {
    std::shared_ptr<Mesaj> mesaj = localMesaj;
    if (!mesaj) {
        // With no message given, empty input sends nothing.
        if (_metin.isEmpty()) co_return;
        mesaj = Mesaj::mesaj(_metin);
    }
    QPointer<MesajController> ben(this);
    // The row appears at once, marked as sending, followed by the info row, and the input is
    // cleared before the reply arrives.
    mesaj->gonderiliyor = true;
    _satirlar->ekle(mesaj);
    mesajiniziAldilBilgisiniEkle();
    gorev::baslat(listeyiSonaKaydir(), QStringLiteral("MesajControllerBase->listeyiSonaKaydir"));
    setMetin(QString());

    std::shared_ptr<Mesaj> gelen;
    try {
        // A file message goes up as its file again, never as its name in text.
        if (mesaj->isDosya())
            gelen = co_await MesajServis::inst().dosyaTekrarGonder(mesaj);
        else
            gelen = co_await MesajServis::inst().mesajGonder(mesaj);
    } catch (...) {
        // A reply that could not be read: the message stays as not sent, with its label.
        mesaj->gonderiliyor = false;
        if (ben) _satirlariYenile();
        // Rethrown so gorev logs the error under this task's label.
        throw;
    }
    if (!ben) co_return;
    if (gelen) {
        // When the service returns a different object, its fields are copied into the shown one,
        // so the row keeps its identity for degistir.
        if (gelen.get() != mesaj.get()) mesaj->guncelle(*gelen);
        mesaj->gonderiliyor = false;
        _satirlariYenile();
        gorev::baslat(SesHelper::cal(SesHelper::mesajGonderSesi), QStringLiteral("SesHelper->cal"));
        setMetin(QString());
    }
}

void MesajController::mesajiniziAldilBilgisiniEkle() {
    // Any earlier info row is removed first, so at most one exists and it is always last.
    _satirlar->kaldir([](const Mesaj& m) { return m.isBilgi; });
    const DilGenel& dil = DilGenel::inst();
    auto bilgi = Mesaj::mesaj(dil.yardimTalebiniziAldikCevapVerecegiz + QStringLiteral(". ") + dil.cevapIcinBuEkraniKontrolEdin);
    bilgi->isBilgi = true;
    _satirlar->ekle(bilgi);
}

QCoro::Task<> MesajController::dosyaGonder(std::optional<DosyaData> dosyaData) {
    QPointer<MesajController> ben(this);
    try {
        DosyaData dosya;
        // Uses the given file, or otherwise the first file picked. An empty pick returns without
        // touching the loading flag.
        if (dosyaData) {
            dosya = *dosyaData;
        } else {
            const QList<DosyaData> secilen = co_await FileHelper::dosyaDataSecDialog();
            if (secilen.isEmpty()) co_return;
            dosya = secilen.front();
        }
        if (!ben) co_return;
        _setYukleniyor(true);
        auto m = co_await MesajServis::inst().dosyaGonder(dosya.adVeUzanti(), dosya.bytes);
        if (!ben) co_return;
        _setYukleniyor(false);
        if (!m) co_return;
        _satirlar->ekle(m);
        // The info row is added only when the message got a server id.
        if (m->id > 0) mesajiniziAldilBilgisiniEkle();
        gorev::baslat(_resimleriYukle(), konum("resimleriYukle"));
        gorev::baslat(listeyiSonaKaydir(), QStringLiteral("MesajControllerBase->listeyiSonaKaydir"));
        gorev::baslat(SesHelper::cal(SesHelper::mesajGonderSesi), QStringLiteral("SesHelper->cal"));
    } catch (...) {
        // Errors are shown as a notification rather than rethrown, and the loading flag is cleared
        // if the screen still exists.
        Bildirim::hata(gorev::hataMetni(std::current_exception()));
        if (ben) _setYukleniyor(false);
    }
}

QCoro::Task<> MesajController::gunlukleriPaylas() {
    QPointer<MesajController> ben(this);
    // Loading stays on while the logs are collected. dosyaGonder clears it on success; the flag is
    // cleared again here afterwards.
    _setYukleniyor(true);
    const DosyaData log = co_await LogHelper::inst().getLoglar();
    if (!ben) co_return;
    co_await dosyaGonder(log);
    if (ben) _setYukleniyor(false);
}
