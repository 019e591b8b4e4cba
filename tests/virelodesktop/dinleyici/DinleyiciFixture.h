/*
 * Each test gets fresh shared singletons and freshly started servers in SetUp, and the listener is
 * handed a recording board side. Its commands also read the server's command child and run through
 * the recording shell. Tests call baslat to build the listener and block until all eight
 * subscriptions are open on both ends. They then drive the server through rtdb() and the monitor
 * through bildir, and read back what the board side, shell, log and notice channel received.
 * TearDown destroys the listener before it clears the injected globals and stops the servers.
 */
#pragma once
// The listener against the stand-in service with its database on 127.0.0.1:
// settings in a temporary folder, a recording board side, a hand-driven
// connectivity monitor, recording shell runner and system volume.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "helper/TahtaDinleyici.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/SesHelper.h"
#include "io/SesSeviyesi.h"
#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "io/servis/firebase/FirebaseKimlik.h"
#include "io/servis/firebase/FirebaseVeritabani.h"
#include "io/veritabani/GenelKutuServis.h"
#include "model/OkulKayitlari.h"
#include "servis/KismiEsitlemeServis.h"
#include "support/StandinOrtami.h"
#include "support/TestYardim.h"
#include "widget/bildirim/BildirimKanal.h"

namespace test::dinleyici {

using Json = nlohmann::ordered_json;

// Records each program run; optionally fails.
class KayitKabuk : public KabukCalistirici {
public:
    // The command line is recorded before the throw, so a failed run still shows in
    // calistirilanlar; calistir("shutdown", {"-h", "now"}) records "shutdown -h now".
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        calistirilanlar << (QStringList{program} + argumanlar).join(' ');
        if (hataVer) throw std::runtime_error("exit code 1");
        co_return QString();
    }
    QStringList calistirilanlar;
    bool hataVer = false;
};

// The board side: what the listener asked of it, with the database value of
// the command child at the moment a machine command ran.
class KayitOrtam : public TahtaDinleyiciOrtam {
public:
    bool oturumGecerli() const override { return oturum; }
    std::shared_ptr<OkulEntity> okul() const override { return _okul; }
    std::shared_ptr<TahtaEntity> tahta() const override { return _tahta; }
    void uzakDurumGeldi(const TahtaDurumDto& d, const nlohmann::ordered_json&) override { durumlar.push_back(d); }
    // Logs the call, then takes the command child's value before the shell runs, so
    // komutAnindakiDeger holds what the server had when the command began. Without komutDegeri a
    // null Json is stored, and without a shell nothing is run.
    QCoro::Task<> cihazKapat() override {
        komutlar << "kapat";
        komutAnindakiDeger.push_back(komutDegeri ? komutDegeri() : Json());
        const QStringList arg{QStringLiteral("-h"), QStringLiteral("now")};
        if (kabuk) co_await kabuk->calistir(QStringLiteral("shutdown"), arg);
    }
    QCoro::Task<> cihazYenidenBaslat() override {
        komutlar << "yenidenBaslat";
        komutAnindakiDeger.push_back(komutDegeri ? komutDegeri() : Json());
        const QStringList arg{QStringLiteral("-r"), QStringLiteral("now")};
        if (kabuk) co_await kabuk->calistir(QStringLiteral("shutdown"), arg);
    }
    QCoro::Task<> bildirimGoster(BildirimDto b) override {
        bildirimler.push_back(b);
        co_return;
    }
    QCoro::Task<> geriSayimGoster(int s) override {
        geriSayimlar.push_back(s);
        co_return;
    }

    // Builds new entities on each call, so shared pointers handed out earlier keep their old
    // values; the board entity's d gets the school id as well.
    void ayarla(qint64 okulId, qint64 tahtaId) {
        _okul = std::make_shared<OkulEntity>();
        _okul->id = okulId;
        _tahta = std::make_shared<TahtaEntity>();
        _tahta->id = tahtaId;
        _tahta->d = okulId;
    }

    bool oturum = true;
    std::shared_ptr<OkulEntity> _okul;
    std::shared_ptr<TahtaEntity> _tahta;
    std::vector<TahtaDurumDto> durumlar;
    QStringList komutlar;
    std::vector<Json> komutAnindakiDeger;
    // Called on each machine command; SetUp points it at the server's current value of tahta("c").
    std::function<Json()> komutDegeri;
    std::shared_ptr<KayitKabuk> kabuk;
    std::vector<BildirimDto> bildirimler;
    std::vector<int> geriSayimlar;
};

class DinleyiciFixture : public ::testing::Test {
protected:
    static constexpr qint64 okulId = 42;
    static constexpr qint64 tahtaId = 7;

    // Order matters: the singletons are reset before the servers start, and GenelAyar is
    // initialised only once they run. A failing ASSERT ends SetUp early, and the test body is then
    // not run.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        GenelKutuServis::testIcinSifirla();
        GenelAyar::inst().testIcinSifirla();
        KismiEsitlemeServis::inst().testIcinSifirla();
        TahtaDinleyici::testIcinHataZamaniniSifirla();
        ASSERT_TRUE(sunucular.baslat(dir.path()));
        test::bekle(GenelAyar::inst().init());

        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        kabuk = std::make_shared<KayitKabuk>();
        ses = std::make_shared<KayitSesSeviyesi>();
        SesSeviyesi::setInst(ses);
        ortam = std::make_shared<KayitOrtam>();
        ortam->ayarla(okulId, tahtaId);
        ortam->kabuk = kabuk;
        // Captures this, so the value is read live at each command, not once at setup.
        ortam->komutDegeri = [this] { return rtdb().deger(tahta("c")); };
        baglanti = std::make_shared<ElleBaglantiIzleyici>(true);
        InternetHelper::setBaglantiIzleyici(baglanti);
        // The baglam context drops this connection with the fixture; only the fourth argument, the
        // message text, is kept.
        QObject::connect(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi, &baglam,
                         [this](QColor, QString, QString, QString mesaj, int) { notlar << mesaj; });
    }

    // The listener goes first while the servers still run, and a short event pass lets its pending
    // work end before the globals it uses are cleared and the servers stop.
    void TearDown() override {
        dinleyici.reset();
        test::olaylariIsle(20);
        SesSeviyesi::setInst(nullptr);
        SesHelper::setCalici(nullptr);
        InternetHelper::setBaglantiIzleyici(nullptr);
        GenelAyar::inst().testIcinSifirla();
        GenelKutuServis::testIcinSifirla();
        sunucular.bitir();
    }

    RtdbSunucu& rtdb() { return sunucular.rtdb(); }
    // Paths of the board node and the school node.
    static QString tahta(const QString& cocuk = {}) {
        // tahta("c") gives "/42/a/7/c" and tahta() gives "/42/a/7"; okul("b") gives "/42/b".
        const QString y = QStringLiteral("/%1/a/%2").arg(okulId).arg(tahtaId);
        return cocuk.isEmpty() ? y : y + "/" + cocuk;
    }
    static QString okul(const QString& cocuk) { return QStringLiteral("/%1/%2").arg(okulId).arg(cocuk); }

    // Starts the listener and waits until it is subscribed and present.
    void baslat() {
        dinleyici = std::make_unique<TahtaDinleyici>(ortam);
        test::bekle(dinleyici->init());
        // Both counts must reach 8: the listener's own count and the server's listen total over
        // yollar(). A subscription that was sent but is not yet registered therefore does not
        // count.
        ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8 && abonelikSayisi() == 8; }));
        // The listener's write of 1 at a/c must be visible on the server before a test goes on.
        ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(1); }));
    }

    // A report of the connectivity monitor, also when the state stays the same.
    void bildir(bool cevrimici) {
        // With the state unchanged, degisti is emitted here so the listener still gets a report;
        // otherwise ayarla changes the state.
        if (baglanti->baglantiVar() == cevrimici) emit baglanti->degisti(cevrimici);
        else baglanti->ayarla(cevrimici);
    }

    int abonelikSayisi() {
        int n = 0;
        // With one listener on each of the eight paths the sum is 8.
        for (const QString& y : yollar()) n += rtdb().dinlemeSayisi(y);
        return n;
    }
    // The eight children, in subscribing order.
    static QStringList yollar() {
        return {tahta("a"), tahta("c"), tahta("d"), tahta("f"), tahta("b"), okul("b"), okul("d"), okul("e")};
    }
    QStringList dinlemeler() {
        QStringList q;
        // Server entries starting with "q " are listens; cutting the prefix turns "q /42/a/7/c"
        // into "/42/a/7/c".
        for (const QString& a : rtdb().alinanlar())
            if (a.startsWith("q ")) q << a.mid(2);
        return q;
    }
    QStringList loglar() {
        QStringList l;
        // Processes events first so entries still queued reach the box; each reads "konum: mesaj".
        test::olaylariIsle(20);
        for (const auto& k : GenelKutuServis::lg().degerler()) l << k->konum + ": " + k->mesaj;
        return l;
    }

    // Waits for the handler of that subscription to finish with that value.
    bool islendiBekle(const QString& ad, qint64 deger, int ms = 5000) {
        // geldi stays true once the pair has arrived, even if later results follow. The connection
        // is removed before returning because the lambda refers to locals of this call.
        bool geldi = false;
        auto c = QObject::connect(dinleyici.get(), &TahtaDinleyici::islendi, &baglam,
                                  [&](const QString& a, qint64 d) { geldi = geldi || (a == ad && d == deger); });
        const bool sonuc = test::bekleKi([&] { return geldi; }, ms);
        QObject::disconnect(c);
        return sonuc;
    }

    QTemporaryDir dir;
    test::StandinOrtami sunucular;
    // Valid because sunucular is declared, and so built, before these references.
    standin::StandinSunucu& standin = sunucular.sunucu;
    standin::StandinVeritabani& veritabani = sunucular.veritabani;
    std::shared_ptr<KayitKabuk> kabuk;
    std::shared_ptr<KayitSesSeviyesi> ses;
    std::shared_ptr<KayitOrtam> ortam;
    std::shared_ptr<ElleBaglantiIzleyici> baglanti;
    std::unique_ptr<TahtaDinleyici> dinleyici;
    // Context for the fixture's connections; destroying it disconnects the lambdas that capture
    // this.
    QObject baglam;
    QStringList notlar;
};

}  // namespace test::dinleyici
