#pragma once
// The settings store in a temporary folder, English texts, and the program's one
// window (made once per test binary) for views under test; QML warnings are
// collected, taps go through the window, pictures go to <build>/ekran-goruntuleri/.

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "support/QmlYardim.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/WidgetYardim.h"

namespace test {

inline QStringList& qmlUyarilari() {
    static QStringList l;
    return l;
}

inline void qmlUyarisiYakala(QtMsgType tur, const QMessageLogContext&, const QString& m) {
    if (tur != QtDebugMsg && tur != QtInfoMsg && (m.contains("qml") || m.contains("QML") || m.contains("qrc:")))
        qmlUyarilari() << m;
}

}  // namespace test

class PencereFixture : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        qInstallMessageHandler(test::qmlUyarisiYakala);
        ayar().setDeger(3, 1);  // notice sounds off
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        genel().sistemLocale = DilEtiketi{"en", {}, {}};
        Gorunum::inst().testIcinAyarla(std::nullopt);
        ArayuzMetin::inst().yenile();
        if (!pencere) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            motor = new QQmlEngine;
            pencere = AnaUygulama::inst().baslat(*motor);
        }
        ASSERT_NE(pencere, nullptr);
        BildirimKatmani::inst().hepsiniKapat();
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        qInstallMessageHandler(nullptr);
        // The fallback mark stays on the entry for a run; each case starts without it.
        getDilData(DilEtiketi{"en", {}, {}})->isSistem = false;
        AyarTestFixture::TearDown();
        Gorunum::inst().yenile();
    }

    QQuickItem* bul(const QString& ad) const { return test::ogeBul(pencere->contentItem(), ad); }
    // Taps land where the screen ends up only once the stack's transition is over.
    void yiginDursun() {
        test::olaylariIsle(100);
        QQuickItem* yigin = bul(QStringLiteral("ekranYigini"));
        ASSERT_NE(yigin, nullptr);
        ASSERT_TRUE(test::bekleKi([&] { return !yigin->property("busy").toBool(); }, 10000));
        test::olaylariIsle(100);
    }
    void dokun(QQuickItem* i) {
        ASSERT_NE(i, nullptr);
        const QPointF p = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(pencere, Qt::LeftButton, {}, p.toPoint());
        test::olaylariIsle(300);
    }
    void resimKaydet(const QString& ad) {
        test::olaylariIsle(400);
        const QImage img = pencere->grabWindow();
        ASSERT_FALSE(img.isNull());
        const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
        QDir().mkpath(klasor);
        EXPECT_TRUE(img.save(klasor + "/" + ad + ".png"));
    }
    QString uyarilar() const { return test::qmlUyarilari().join("\n"); }

    static inline QQmlEngine* motor = nullptr;
    static inline QQuickWindow* pencere = nullptr;
};
