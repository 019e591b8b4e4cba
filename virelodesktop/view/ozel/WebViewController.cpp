#include "view/ozel/WebViewController.h"

#include <QFile>
#include <unistd.h>

#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "view/ozel/WebViewMotoru.h"
#include "widget/Navigasyon.h"

namespace {

bool& _hazir() {
    static bool h = false;
    return h;
}
std::shared_ptr<KabukCalistirici>& _kabuk() {
    static std::shared_ptr<KabukCalistirici> k;
    return k;
}

// Not awaited; its outcome changes nothing.
QCoro::Task<> _sessizCalistir(std::shared_ptr<KabukCalistirici> k, QString program, QStringList argumanlar) {
    try {
        co_await k->calistir(std::move(program), std::move(argumanlar));
    } catch (...) {
    }
}

}  // namespace

WebViewController::WebViewController(const QString& adres, QString baslik, QObject* parent)
    : QObject(parent), _adres(gosterilecekAdres(adres)), _baslik(std::move(baslik)) {
    _hazirla();
}

void WebViewController::_hazirla() {
    if (_hazir()) return;
    _hazir() = true;
    if (!hazirlikGerekli(::geteuid(), QStringLiteral("/proc/sys/kernel/unprivileged_userns_clone"))) return;
    auto k = _kabuk() ? _kabuk() : KabukCalistirici::sistem();
    // -n: never wait for a password that nobody at the board can type.
    _sessizCalistir(k, QStringLiteral("sudo"),
                    {QStringLiteral("-n"), QStringLiteral("sysctl"), QStringLiteral("-w"),
                     QStringLiteral("kernel.unprivileged_userns_clone=1")});
    // The engine itself was started before the application object (main).
}

EkranTanim WebViewController::ekran(const QString& adres, const QString& baslik) {
    EkranTanim e;
    e.tur = tur;
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/WebViewEkran.qml"));
    e.controller = new WebViewController(adres, baslik);
    return e;
}

void WebViewController::ac(const QString& adres, const QString& baslik) { Navigasyon::inst().push(ekran(adres, baslik)); }

QUrl WebViewController::gosterilecekAdres(const QString& adres) {
    const QUrl u = QUrl::fromUserInput(adres.trimmed());
    return gezinmeIzinli(u) ? u : QUrl(QStringLiteral("about:blank"));
}

bool WebViewController::gezinmeIzinli(const QUrl& u) {
    const QString sema = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (sema == QLatin1String("http") || sema == QLatin1String("https"));
}

bool WebViewController::hazirlikGerekli(uid_t kullanici, const QString& ayarDosyasi) {
    // The setting widens the whole machine's kernel surface, and only the
    // engine's sandbox needs it: not there when the sandbox is off, nor when the
    // kernel has no such setting or has it on already.
    if (WebViewMotoru::isKumSandigiKapali(kullanici)) return false;
    QFile f(ayarDosyasi);
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "0";
}

bool WebViewController::hazirlandi() { return _hazir(); }

void WebViewController::setKabuk(std::shared_ptr<KabukCalistirici> k) { _kabuk() = std::move(k); }

void WebViewController::testIcinSifirla() {
    _hazir() = false;
    _kabuk().reset();
}

WebViewController::~WebViewController() { WebViewMotoru::sayfaKapandi(); }
