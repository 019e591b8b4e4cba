#include "io/servis/cihaz/disk/LinuxUsbHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "core/Gorev.h"
#include "io/LogHelper.h"

namespace {

void kaydet(const QString& mesaj, const QString& konum) { LogHelper::inst().ekle(mesaj, konum); }

// Log locations; this lister logs under the USB helper's name.
const QString kListe = QStringLiteral("UsbHelper->getDiskler");
const QString kBagla = QStringLiteral("UsbHelper->getDiskAnaKlasorYol");
const QString kKaldir = QStringLiteral("UsbHelper->diskiKaldir");

// The commands, as program and arguments.
QStringList mkdirArgs(const LinuxDisk& d) { return {QStringLiteral("-p"), QStringLiteral("/mnt/usbdisk_") + d.cihazAdi}; }
QStringList mountArgs(const LinuxDisk& d) {
    return {QStringLiteral("-o"), LinuxUsbHelper::kBaglamaSecenekleri, QStringLiteral("/dev/") + d.cihazAdi + QStringLiteral("1"),
            QStringLiteral("/mnt/usbdisk_") + d.cihazAdi + QStringLiteral("/")};
}
const QString kMkdir = QStringLiteral("mkdir");
const QString kMount = QStringLiteral("mount");
const QString kUmount = QStringLiteral("umount");

std::string reddedildi(const LinuxDisk& d) { return "refused device name: " + d.cihazAdi.toStdString(); }

QString klasor(const LinuxDisk& d) { return QStringLiteral("/mnt/usbdisk_") + d.cihazAdi + QStringLiteral("/"); }
QStringList umountArgs(const LinuxDisk& d) { return {klasor(d)}; }

struct Sutun {
    qsizetype bas = -1;
    qsizetype son = -1;  // one past the label's end
};

// Where each label of the header sits; none when a label is missing.
std::optional<Sutun> etiketBul(const QString& baslik, const QString& etiket) {
    static const QRegularExpression kelime(QStringLiteral("\\S+"));
    for (auto it = kelime.globalMatch(baslik); it.hasNext();) {
        const auto m = it.next();
        if (m.captured().compare(etiket, Qt::CaseInsensitive) == 0) return Sutun{m.capturedStart(), m.capturedEnd()};
    }
    return std::nullopt;
}

QString parca(const QString& satir, qsizetype bas, qsizetype son) {
    if (bas >= satir.size()) return {};
    return satir.mid(bas, son < 0 ? -1 : son - bas).trimmed();
}

// A small sysfs attribute's first line; empty when it cannot be read.
QByteArray ozellikOku(const QByteArray& yol) {
    const int fd = ::open(yol.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char tampon[64];
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    ::close(fd);
    if (n <= 0) return {};
    QByteArray b(tampon, static_cast<int>(n));
    const qsizetype son = b.indexOf('\n');
    return son < 0 ? b : b.left(son);
}

}  // namespace

const QString LinuxUsbHelper::kBaglamaSecenekleri = QStringLiteral("nosuid,nodev,noexec");

QString LinuxUsbHelper::sysBlokDurumu(const QString& sysBlokKlasoru) {
    // Plain system calls: this runs every second all day.
    const QByteArray kok = QFile::encodeName(sysBlokKlasoru);
    DIR* d = ::opendir(kok.constData());
    if (!d) return {};
    std::vector<QByteArray> satirlar;
    while (const dirent* g = ::readdir(d)) {
        if (g->d_name[0] == '.') continue;
        const QByteArray yol = kok + '/' + g->d_name;
        // A stick plugged in again under the same name sits under another USB
        // path; a card reader keeps its entry and changes its size.
        char hedef[512];
        const ssize_t n = ::readlink(yol.constData(), hedef, sizeof hedef);
        satirlar.push_back(QByteArray(g->d_name) + ' ' + ozellikOku(yol + "/removable") + ' ' +
                           ozellikOku(yol + "/size") + ' ' + (n > 0 ? QByteArray(hedef, static_cast<int>(n)) : QByteArray()));
    }
    ::closedir(d);
    std::sort(satirlar.begin(), satirlar.end());
    QByteArray sonuc;
    for (const QByteArray& s : satirlar) sonuc += s + '\n';
    return QString::fromLocal8Bit(sonuc);
}

const QString LinuxUsbHelper::kLsblkKomutu = QStringLiteral("lsblk -d -b --nodeps -o SERIAL,rm,name,SIZE,model");

LinuxUsbHelper::LinuxUsbHelper(std::shared_ptr<KabukCalistirici> shell, QString sysBlokKlasoru, QObject* parent)
    : QObject(parent), _shell(shell ? std::move(shell) : KabukCalistirici::sistem()), _sysBlok(std::move(sysBlokKlasoru)) {}

LinuxUsbHelper::~LinuxUsbHelper() { *_yasiyor = false; }

bool LinuxUsbHelper::isGecerliCihazAdi(const QString& ad, const QString& sysBlokKlasoru) {
    // What reaches mkdir, mount and umount: letters, digits, "-" and "_", no
    // path parts, and a device the kernel actually has.
    static const QRegularExpression duz(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$"));
    if (!duz.match(ad).hasMatch()) return false;
    return QFileInfo::exists(sysBlokKlasoru + QLatin1Char('/') + ad);
}

QList<LinuxDisk> LinuxUsbHelper::lsblkOku(const QString& cikti, const QString& sysBlokKlasoru) {
    QList<LinuxDisk> diskler;
    const QStringList satirlar = cikti.split(QLatin1Char('\n'));
    if (satirlar.isEmpty()) return diskler;
    const QString baslik = satirlar.first();
    // Text columns (SERIAL, NAME, MODEL) start where their label starts; the
    // number columns (RM, SIZE) end where their label ends. Reading by these
    // positions keeps an empty serial or model from shifting the other fields.
    const auto rm = etiketBul(baslik, QStringLiteral("RM"));
    const auto name = etiketBul(baslik, QStringLiteral("NAME"));
    const auto size = etiketBul(baslik, QStringLiteral("SIZE"));
    const auto model = etiketBul(baslik, QStringLiteral("MODEL"));
    const auto serial = etiketBul(baslik, QStringLiteral("SERIAL"));
    if (!rm || !name || !size || !model || !serial || !(serial->bas < rm->bas && rm->son <= name->bas &&
                                                         name->bas < size->son && size->son < model->bas))
        throw std::runtime_error("lsblk printed an unexpected header: " + baslik.toStdString());

    for (const QString& satir : satirlar) {
        if (satir == baslik || satir.trimmed().isEmpty()) continue;
        LinuxDisk d;
        d.serial = parca(satir, 0, rm->bas);
        d.isCikarilabilir = parca(satir, rm->bas, rm->son) == QLatin1String("1");
        // NAME and SIZE share the stretch between RM and MODEL: the name is its
        // first word, the size its last.
        const QStringList orta = parca(satir, rm->son, model->bas).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (orta.size() < 2) {
            kaydet(QStringLiteral("lsblk line skipped: ") + satir, kListe);
            continue;
        }
        d.cihazAdi = orta.first();
        bool ok = false;
        d.boyutBayt = orta.last().toLongLong(&ok);
        if (!ok) d.boyutBayt = 0;
        d.model = parca(satir, model->bas, -1).split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        if (!isGecerliCihazAdi(d.cihazAdi, sysBlokKlasoru)) {
            kaydet(QStringLiteral("lsblk device name refused: ") + d.cihazAdi, kListe);
            continue;
        }
        diskler.append(d);
    }
    return diskler;
}

// The owner may delete the lister while a command runs: what a member needs
// after a wait is copied before it, and the alive token is asked after it.

QCoro::Task<LinuxUsbHelper::Liste> LinuxUsbHelper::_listele() {
    const std::shared_ptr<KabukCalistirici> shell = _shell;
    const QString sysBlok = _sysBlok;
    Liste l;
    try {
        QStringList argumanlar = kLsblkKomutu.split(QLatin1Char(' '));
        const QString program = argumanlar.takeFirst();
        const QString cikti = co_await shell->calistir(program, argumanlar);
        l.diskler = lsblkOku(cikti, sysBlok);
    } catch (...) {
        l.hata = gorev::hataMetni(std::current_exception());
    }
    co_return l;
}

QCoro::Task<QList<LinuxDisk>> LinuxUsbHelper::getDiskler(bool isSadeceUsb) {
    Liste l = co_await _listele();
    if (l.hata) kaydet(*l.hata, kListe);
    if (isSadeceUsb) l.diskler.removeIf([](const LinuxDisk& d) { return !d.isCikarilabilir; });
    co_return l.diskler;
}

QCoro::Task<> LinuxUsbHelper::initOlayDinleme() {
    if (_isBasladi || _isKapali) co_return;
    _isBasladi = true;
    auto yasiyor = _yasiyor;
    // Read before listing: a change while lsblk runs is listed again at the next tick.
    _sysDurum = sysBlokDurumu(_sysBlok);
    Liste l = co_await _listele();
    if (!*yasiyor || _isKapali) co_return;
    _isListeGecerli = !l.hata;
    if (l.hata) {
        kaydet(*l.hata, kListe);
        _sonHata = l.hata;
    }
    QList<LinuxDisk> diskler = l.diskler;
    diskler.removeIf([](const LinuxDisk& d) { return !d.isCikarilabilir; });
    _usbDiskler = diskler;
    _timer = std::make_unique<QTimer>();
    _timer->setInterval(1000);
    connect(_timer.get(), &QTimer::timeout, this, [this] { gorev::baslat(_tik(), QStringLiteral("UsbHelper->initOlayDinleme")); });
    _timer->start();
}

QCoro::Task<UsbDurumData> LinuxUsbHelper::_getUsbDurumData() {
    auto yasiyor = _yasiyor;
    Liste l = co_await _listele();
    UsbDurumData durum;
    if (!*yasiyor) co_return durum;
    _isListeGecerli = !l.hata;
    // A listing that keeps failing the same way is logged once.
    if (l.hata && l.hata != _sonHata) kaydet(*l.hata, kListe);
    _sonHata = l.hata;
    QList<LinuxDisk> liste = l.diskler;
    liste.removeIf([](const LinuxDisk& d) { return !d.isCikarilabilir; });
    auto seriVar = [](const QList<LinuxDisk>& l, const QString& s) {
        return std::any_of(l.begin(), l.end(), [&](const LinuxDisk& d) { return d.serial == s; });
    };
    for (const LinuxDisk& d : liste)
        if (!seriVar(_usbDiskler, d.serial)) durum.eklenenler.append(d);
    for (const LinuxDisk& d : _usbDiskler)
        if (!seriVar(liste, d.serial)) durum.cikarilanlar.append(d);
    co_return durum;
}

QCoro::Task<> LinuxUsbHelper::_tik() {
    if (_isMesgul || _isKapali) co_return;
    const QString sysDurum = sysBlokDurumu(_sysBlok);
    if (_isListeGecerli && sysDurum == _sysDurum) co_return;
    _sysDurum = sysDurum;
    _isMesgul = true;
    auto yasiyor = _yasiyor;
    const UsbDurumData durum = co_await _getUsbDurumData();
    if (!*yasiyor) co_return;
    for (const LinuxDisk& d : durum.eklenenler) _usbDiskler.append(d);
    for (const LinuxDisk& d : durum.cikarilanlar)
        _usbDiskler.removeIf([&](const LinuxDisk& k) { return k.serial == d.serial; });
    _isMesgul = false;
    // Last: a listener may delete the lister.
    if (!_isKapali && (!durum.eklenenler.isEmpty() || !durum.cikarilanlar.isEmpty())) emit scUsbDurum(durum);
}

QCoro::Task<std::optional<QString>> LinuxUsbHelper::getDiskAnaKlasorYol(LinuxDisk disk) {
    const std::shared_ptr<KabukCalistirici> shell = _shell;
    const auto yasiyor = _yasiyor;
    std::optional<QString> sonuc;
    try {
        if (!isGecerliCihazAdi(disk.cihazAdi, _sysBlok))
            throw std::runtime_error(reddedildi(disk));
        const QString yol = klasor(disk);
        co_await shell->calistir(kMkdir, mkdirArgs(disk));
        // Nobody would unmount it.
        if (!*yasiyor) throw std::runtime_error("the disk lister was closed before mounting " + disk.cihazAdi.toStdString());
        co_await shell->calistir(kMount, mountArgs(disk));
        sonuc = yol;
    } catch (...) {
        kaydet(gorev::hataMetni(std::current_exception()), kBagla);
        sonuc.reset();
    }
    co_return sonuc;
}

QCoro::Task<bool> LinuxUsbHelper::diskiKaldir(LinuxDisk disk) {
    const std::shared_ptr<KabukCalistirici> shell = _shell;
    bool sonuc = false;
    try {
        if (!isGecerliCihazAdi(disk.cihazAdi, _sysBlok))
            throw std::runtime_error(reddedildi(disk));
        co_await shell->calistir(kUmount, umountArgs(disk));
        sonuc = true;
    } catch (...) {
        kaydet(gorev::hataMetni(std::current_exception()), kKaldir);
    }
    co_return sonuc;
}

void LinuxUsbHelper::dispose() {
    if (_timer) _timer->stop();
    _timer.reset();
    if (!_isKapali) {
        _isKapali = true;
        emit scUsbDurumKapandi();
    }
}
