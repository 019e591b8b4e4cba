// Messages on an open board, in the real program under Xvfb and each of three
// stock window managers (openbox, icewm, fluxbox). The
// window is then the 94 x 190 strip, too small to hold a dialog or a notice:
// the service-unavailable message and a warning notice are shown where they can
// be read, clear of the strip, through a front-keeping tick; the strip's lock
// button, clicked where the X server shows it, locks the board while the
// message is open; and once locked the message is drawn in the lock window,
// with no other window of the program's left on the screen.

#include "XvfbTahta.h"

#include <QDateTime>

namespace {

using Json = nlohmann::ordered_json;

const QString kTahta = QStringLiteral("/7/a/70");
const QRect kSerit(1826, 445, 94, 190);
const QRect kEkran(0, 0, 1920, 1080);
// A stamp later than any sync of the run.
constexpr qint64 kDamga = 4102444800000LL;

class SeritMesajlariTest : public XvfbTahta, public ::testing::WithParamInterface<const char*> {
protected:
    SeritMesajlariTest() { yoneticiAdi = QString::fromLatin1(GetParam()); }

    xcb_window_t w = 0;

    void basla() {
        w = kilitliBasla();
        ASSERT_NE(w, 0u);
    }

    QRect alan(xcb_window_t id) {
        XBaglanti x(ekran);
        QRect a;
        return x.gorunur(id, &a) ? a : QRect();
    }

    // What the screenshot's runs of at least 40 pixels along a row that pass f
    // cover inside bolge: filled areas, not the coloured edges of text.
    template <class F>
    static QRect kutu(const QImage& img, const QRect& bolge, F f) {
        QRect r;
        for (int y = bolge.top(); y <= bolge.bottom(); ++y) {
            int bas = -1;
            for (int x = bolge.left(); x <= bolge.right() + 1; ++x) {
                const bool tutar = x <= bolge.right() && f(img.pixelColor(x, y));
                if (tutar && bas < 0) bas = x;
                if (!tutar && bas >= 0) {
                    if (x - bas >= 40) r |= QRect(bas, y, x - bas, 1);
                    bas = -1;
                }
            }
        }
        return r;
    }
    static bool beyaz(const QColor& c) { return c == QColor(Qt::white); }
    // The warning notice's amber, over whatever lies under it.
    static bool kehribar(const QColor& c) {
        return c.red() > 220 && c.green() > 160 && c.green() < 215 && c.blue() > 80 && c.blue() < 140;
    }

    // The strip's two buttons, red icons, the USB one above the lock.
    QList<QPoint> seritDugmeleri(const QImage& img) { return seritDugmeleriBul(img); }

    // What is wrong with the dialog as shown: empty once it stands in a window
    // of its own, whole on the screen and clear of the strip, with a card wide
    // enough to read.
    QString dialogHatasi(QRect* yer = nullptr) {
        const QStringList yan = yanPencereler();
        if (yan.isEmpty()) return QStringLiteral("no window of its own; the program's windows: ") + pencereler().join(' ');
        const QImage img = ekranAl(QStringLiteral("dialog"));
        QString hata;
        for (const QString& id : yan) {
            const QRect a = alan(id.toUInt());
            const QRect kart = kutu(img, a & kEkran, beyaz);
            hata = QStringLiteral("window %1 at %2,%3 %4x%5, white card %6x%7")
                       .arg(id).arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                       .arg(kart.width()).arg(kart.height());
            if (a.width() >= 300 && kEkran.contains(a) && !a.intersects(kSerit) && kart.width() >= 300 &&
                kart.height() >= 100) {
                if (yer) *yer = a;
                return {};
            }
        }
        return hata;
    }
};

TEST_P(SeritMesajlariTest, OnTheStripTheServiceMessageAndANoticeCanBeReadAndTheLockButtonLocks) {
    basla();
    if (HasFatalFailure()) return;
    // Opened from outside once the board has written its own state, which would overwrite the opening.
    ASSERT_TRUE(test::bekleKi([&] { return veritabani->rtdb().deger(kTahta + "/a/c") == Json(1); }, 30000));
    test::olaylariIsle(1000);
    const qint64 t = QDateTime::currentSecsSinceEpoch();
    veritabani->rtdb().yaz(kTahta + "/a", Json{{"a", 41}, {"b", t + 600}, {"c", 0}, {"d", 0}, {"e", 1}});
    ASSERT_TRUE(test::bekleKi([&] { return alan(w) == kSerit; }, 15000));
    QList<QPoint> dugmeler;
    ASSERT_TRUE(test::bekleKi([&] { return (dugmeler = seritDugmeleri(ekranAl(QStringLiteral("serit")))).size() >= 2; },
                              15000)) << dugmeler.size();

    // The service answers the links' partial sync with 503: its message.
    sunucu->hataEkle(standin::Hata::jsondan(
        {{"kok", "virelo"}, {"uc", "kismiesitle"}, {"s", 2}, {"i", 2}, {"durum", 503}, {"kez", 1}}));
    veritabani->rtdb().yaz(QStringLiteral("/7/b"), Json(kDamga));
    QString hata;
    QRect dialogYeri;
    EXPECT_TRUE(test::bekleKi([&] { return (hata = dialogHatasi(&dialogYeri)).isEmpty(); }, 20000)) << hata.toStdString();
    // A front-keeping tick later: the strip and the message each still in place.
    test::olaylariIsle(6000);
    EXPECT_EQ(alan(w), kSerit);
    QRect sonraki;
    EXPECT_EQ(dialogHatasi(&sonraki), QString());
    EXPECT_EQ(sonraki, dialogYeri);

    // The users' partial sync fails (code 0): a warning notice, on one line
    // across, not in the strip.
    sunucu->hataEkle(standin::Hata::jsondan(
        {{"kok", "virelo"}, {"uc", "kismiesitle"}, {"s", 6}, {"i", 6}, {"m", 0}, {"kez", 1}}));
    veritabani->rtdb().yaz(QStringLiteral("/7/e"), Json(kDamga));
    QRect bildirim;
    EXPECT_TRUE(test::bekleKi([&] {
        bildirim = kutu(ekranAl(QStringLiteral("bildirim")), kEkran, kehribar);
        return bildirim.width() >= 300 && bildirim.height() <= 120 && !bildirim.intersects(kSerit);
    }, 20000)) << bildirim.x() << "," << bildirim.y() << " " << bildirim.width() << "x" << bildirim.height();

    // One click on the lock button where it is drawn, uncovered, with the message open.
    // Where it was before the message, if it cannot be seen now.
    const QList<QPoint> simdi = seritDugmeleri(ekranAl(QStringLiteral("serit-mesajli")));
    EXPECT_EQ(simdi.size(), 2) << "the strip's buttons are covered";
    const QPoint kilit = simdi.size() == 2 ? simdi[1] : dugmeler[1];
    tikla(kilit.x(), kilit.y());
    Json durum;
    EXPECT_TRUE(test::bekleKi([&] {
        durum = veritabani->rtdb().deger(kTahta + "/a");
        return durum.is_object() && durum.value("e", Json()) == Json(4) &&
               durum.value("b", Json(0)).get<qint64>() <= QDateTime::currentSecsSinceEpoch();
    }, 10000)) << durum.dump();

    // Locked: the lock window whole with nothing above it, no window of the
    // program's but it, and the message drawn in it.
    QStringList eksik;
    EXPECT_TRUE(test::bekleKi([&] { return (eksik = kilitEksikleri(w)).isEmpty() && yanPencereler().isEmpty(); }, 10000))
        << eksik.join(", ").toStdString() << "; other windows: " << yanPencereler().join(' ').toStdString();
    QRect kart;
    EXPECT_TRUE(test::bekleKi([&] {
        kart = kutu(ekranAl(QStringLiteral("kilitli-dialog")), QRect(480, 200, 960, 680), beyaz);
        return kart.width() >= 300 && kart.height() >= 100;
    }, 10000)) << kart.width() << "x" << kart.height();
}

INSTANTIATE_TEST_SUITE_P(Yoneticiler, SeritMesajlariTest, ::testing::Values("openbox", "icewm", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
