// The start-up's lock window, however late the window manager comes, or with
// none: the real program under Xvfb. The start-up never waits on a frame being
// drawn, and the locked main screen covers the whole screen, on top, with the
// keyboard, as the X server has it.

#include "XvfbTahta.h"

#include "helper/TahtaYonetimHelper.h"

namespace {

const QString kDurum = QStringLiteral("/7/a/70/a");

class BaslangicPenceresiTest : public XvfbTahta {
protected:
    bool dinliyor() { return veritabani->rtdb().dinlemeSayisi(kDurum) == 1; }
    // The program's window, mapped or not.
    xcb_window_t programPenceresi() {
        const QStringList l = calistir(QStringLiteral("xdotool"), {"search", "--pid", QString::number(program.processId())})
                                  .split('\n', Qt::SkipEmptyParts);
        // The one with the screen's size or the largest: Qt's own helper windows are tiny.
        XBaglanti x(ekran);
        xcb_window_t en = 0;
        int alan = 0;
        for (const QString& s : l) {
            auto* g = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, s.toUInt()), nullptr);
            if (g && g->width * g->height > alan) {
                alan = g->width * g->height;
                en = s.toUInt();
            }
            free(g);
        }
        return en;
    }
    void kilitTam(int sinirMs) {
        xcb_window_t w = 0;
        QStringList eksik;
        const bool oldu = test::bekleKi([&] {
            w = programPenceresi();
            eksik = w ? kilitEksikleri(w) : QStringList{"no window"};
            return eksik.isEmpty();
        }, sinirMs);
        if (!oldu) ekranAl(QStringLiteral("baslangic"));
        ASSERT_TRUE(oldu) << eksik.join(", ").toStdString();
        EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000)) << durum().toStdString();
    }
};

class YoneticisizTest : public BaslangicPenceresiTest {
protected:
    YoneticisizTest() { yoneticiAdi.clear(); }
};

class GecYoneticiTest : public BaslangicPenceresiTest {
protected:
    GecYoneticiTest() { yoneticiSonra = true; }
};

// A kiosk session that starts the program alone: full screen is asked of
// nobody, so the program sizes and places the window itself.
TEST_F(YoneticisizTest, WithNoWindowManagerTheLockedScreenCoversTheWholeScreen) {
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return dinliyor(); }, 60000));
    kilitTam(10000);
}

// A window manager still starting when the program maps its window: it has
// taken the screen's map requests but handles none, so the window is never
// mapped and no frame is ever drawn. The start-up goes on regardless, and once
// a working window manager is up the lock window is mapped and whole within a
// front-keeping tick.
TEST_F(GecYoneticiTest, AWindowNeverDrawnHoldsUpNeitherTheStartNorTheLock) {
    eslesmisYap();
    auto takili = std::make_unique<XBaglanti>(ekran);
    ASSERT_FALSE(xcb_connection_has_error(takili->c));
    const uint32_t maske[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT};
    auto* hata = xcb_request_check(takili->c, xcb_change_window_attributes_checked(takili->c, takili->kok,
                                                                                    XCB_CW_EVENT_MASK, maske));
    ASSERT_EQ(hata, nullptr) << "the screen's map requests are taken already";
    programiBaslat();
    // No frame: the window is never mapped.
    ASSERT_TRUE(test::bekleKi([&] { return programPenceresi() != 0; }, 30000));
    XBaglanti x(ekran);
    EXPECT_FALSE(x.gorunur(programPenceresi()));
    // Start-up, routing and the listener all the same.
    ASSERT_TRUE(test::bekleKi([&] { return dinliyor(); }, 60000)) << "the start-up waits for a frame";
    // The lock needs no window manager: out of its hands, it is whole even
    // under one that maps nothing.
    kilitTam(TahtaYonetimHelper::oneAlmaAraligiMs + 5000);

    takili.reset();
    yoneticiyiBaslat();
    if (HasFatalFailure()) return;
    kilitTam(TahtaYonetimHelper::oneAlmaAraligiMs + 5000);
}

}  // namespace
