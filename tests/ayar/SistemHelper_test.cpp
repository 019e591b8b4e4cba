/*
 * Checks SistemHelper against a fake system interface that records each call and can be told to
 * throw, then checks the desktop path with no interface and the shared button style.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ayar/AyarTestFixture.h"
#include "ayar/SistemHelper.h"
#include "io/SesHelper.h"
#include "style/ButonStili.h"
#include "style/IconlarGenel.h"
#include "widget/bildirim/Bildirim.h"

namespace {

class SahteSistemArayuzu : public SistemArayuzu {
public:
    QStringList cagrilar;
    bool hata = false;
    QCoro::Task<> tamEkran() override { return _kaydet("gizle"); }
    QCoro::Task<> cubuklarGorunur() override { return _kaydet("goster"); }

private:
    QCoro::Task<> _kaydet(QString ad) {
        cagrilar << ad;
        // The throw is inside the coroutine, so it reaches whoever awaits the task, after the call
        // has been recorded.
        if (hata) throw std::runtime_error("system interface refused");
        co_return;
    }
};

class SistemHelperTest : public AyarTestFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first so the settings the helper reads exist; TearDown undoes things
        // in reverse order.
        AyarTestFixture::SetUp();
        SistemHelper::setArayuz(sahte);
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
    }
    void TearDown() override {
        SistemHelper::setArayuz(nullptr);
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
    }
    int logSayisi(const QString& konum) {
        int n = 0;
        // Counts stored log entries whose place string matches; each bool adds 0 or 1.
        for (auto& l : GenelKutuServis::lg().degerler()) n += l->konum == konum;
        return n;
    }
    std::shared_ptr<SahteSistemArayuzu> sahte = std::make_shared<SahteSistemArayuzu>();
};

}  // namespace

TEST_F(SistemHelperTest, FullScreenSettingPicksHideOrShow) {
    test::bekle(SistemHelper::kaplamalariSifirla());  // default setting 21 = 1: shown
    ayar().setDeger(21, 0);
    // The first reset shows the bars under the default; the second hides them after setDeger(21,
    // 0).
    test::bekle(SistemHelper::kaplamalariSifirla());
    EXPECT_EQ(sahte->cagrilar, (QStringList{"goster", "gizle"}));
}

TEST_F(SistemHelperTest, FailuresBecomeAnErrorNoticeAndALogEntry) {
    sahte->hata = true;
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    // Neither failure escapes: each becomes one notice carrying the error colour and, as its
    // fourth argument, the exception text.
    EXPECT_NO_THROW(test::bekle(SistemHelper::kaplamalariGizle()));
    EXPECT_NO_THROW(test::bekle(SistemHelper::kaplamalariGoster()));
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.at(0).at(0).value<QColor>().rgba(), Bildirim::hataRengi);
    EXPECT_EQ(bar.at(0).at(3).toString(), "system interface refused");
    // Log entries appear later, hence the polling wait.
    EXPECT_TRUE(test::bekleKi([&] {
        return logSayisi("SistemHelper->kaplamalariKaldir") == 1 && logSayisi("SistemHelper->kaplamalariGoster") == 1;
    }));
}

TEST(SistemHelperMasaustu, DesktopCallsSucceedAtOnce) {
    // Without the fixture, a null interface is set directly; each call must finish within the 1000
    // ms wait.
    SistemHelper::setArayuz(nullptr);
    EXPECT_NO_THROW(test::bekle(SistemHelper::kaplamalariGizle(), 1000));
    EXPECT_NO_THROW(test::bekle(SistemHelper::kaplamalariGoster(), 1000));
}

TEST(Stil, BusyOverlayButtonAndBackIcon) {
    const ButonStili s = getButtonStyle();
    EXPECT_EQ(s.arkaPlan, QColor(Qt::white));
    EXPECT_EQ(s.yaziRengi.rgba(), 0xFFFF0000u);
    EXPECT_EQ(s.kenarRengi.rgba(), 0xFFFF0000u);
    EXPECT_EQ(s.icBosluk, 4);
    EXPECT_EQ(s.koseYaricapi, 21);
    EXPECT_EQ(IconlarGenel::geri(), "arrow_back");
}
