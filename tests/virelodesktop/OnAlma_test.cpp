// The lock window against the window manager's own keys and mouse actions, as
// a pupil at the board would try them, under three stock window managers: each
// action is followed, within one front-keeping tick, by the whole lock again
// as the X server has it (mapped, on the current desktop, no show-desktop, the
// screen's geometry, nothing above it, the keyboard its own).

#include "XvfbTahta.h"

#include "helper/TahtaYonetimHelper.h"

namespace {


struct Eylem {
    const char* ad;
    // xdotool's arguments, one run each; "xmessage" starts a window of another
    // program that takes the keyboard.
    QList<QStringList> adimlar;
};

struct Yonetici {
    const char* ad;
    QList<Eylem> eylemler;
};

void PrintTo(const Yonetici& y, std::ostream* o) { *o << y.ad; }

QStringList k(const char* tuslar) { return {"key", "--clearmodifiers", tuslar}; }

const QList<Yonetici>& yoneticiler() {
    static const QList<Yonetici> l{
        {"openbox",
         {{"ctrl+alt+Right", {k("ctrl+alt+Right")}},
          {"ctrl+alt+Left", {k("ctrl+alt+Left")}},
          {"super+F2", {k("super+F2")}},
          {"super+d", {k("super+d")}},
          {"iconify", {{"windowminimize", "%w"}}},
          {"root menu after a desktop switch",
           {k("ctrl+alt+Right"), {"mousemove", "700", "500", "click", "3"}}},
          {"another window takes the keyboard", {{"xmessage"}}}}},
        {"icewm",
         {{"ctrl+alt+Right", {k("ctrl+alt+Right")}},
          {"ctrl+Escape", {k("ctrl+Escape")}},
          {"alt+F7 move", {k("alt+F7"), k("Right"), k("Right"), k("Down"), k("Return")}},
          {"alt+ctrl+d", {k("alt+ctrl+d")}},
          {"another window takes the keyboard", {{"xmessage"}}}}},
        {"fluxbox",
         {{"alt+right-drag resize",
           {{"mousemove", "1900", "1060"},
            {"keydown", "alt"},
            {"mousedown", "3"},
            {"mousemove", "1400", "800"},
            {"mousemove", "1000", "560"},
            {"mouseup", "3"},
            {"keyup", "alt"}}},
          {"ctrl+alt+Right", {k("ctrl+alt+Right")}},
          {"alt+F11 full screen", {k("alt+F11")}},
          {"alt+F9 minimise", {k("alt+F9")}},
          {"alt+middle lower", {{"mousemove", "900", "500"}, {"keydown", "alt"}, {"click", "2"}, {"keyup", "alt"}}},
          {"root menu after a resize",
           {{"mousemove", "1900", "1060"},
            {"keydown", "alt"},
            {"mousedown", "3"},
            {"mousemove", "1000", "560"},
            {"mouseup", "3"},
            {"keyup", "alt"},
            {"mousemove", "1500", "900", "click", "3"}}},
          {"another window takes the keyboard", {{"xmessage"}}}}},
    };
    return l;
}

class OnAlmaTest : public XvfbTahta, public ::testing::WithParamInterface<Yonetici> {
protected:
    OnAlmaTest() { yoneticiAdi = QString::fromLatin1(GetParam().ad); }
    void TearDown() override {
        for (QProcess* p : yabancilar) {
            p->kill();
            p->waitForFinished(2000);
            delete p;
        }
        XvfbTahta::TearDown();
    }
    QList<QProcess*> yabancilar;

    void yap(const QStringList& adim, xcb_window_t w) {
        if (adim.value(0) == "xmessage") {
            auto* p = new QProcess;
            yabancilar << p;
            p->setProcessEnvironment(_ortam());
            p->start(QStringLiteral("xmessage"), {"-geometry", "500x200+100+100", "a window of another program"});
            ASSERT_TRUE(p->waitForStarted());
            QString id;
            ASSERT_TRUE(test::bekleKi([&] {
                id = calistir(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "Xmessage"})
                         .section('\n', -1);
                return !id.isEmpty();
            }, 10000));
            calistir(QStringLiteral("xdotool"), {"windowactivate", id});
            calistir(QStringLiteral("xdotool"), {"windowfocus", id});
            return;
        }
        QStringList a = adim;
        for (QString& s : a) s.replace("%w", QString::number(w));
        calistir(QStringLiteral("xdotool"), a);
        QThread::msleep(150);
    }
};

TEST_P(OnAlmaTest, TheLockIsBackWholeWithinOneTickAfterEachOfTheWindowManagersActions) {
    const xcb_window_t w = kilitliBasla();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(test::bekleKi([&] { return kilitEksikleri(w).isEmpty(); }, 15000))
        << kilitEksikleri(w).join(", ").toStdString();

    // One tick, and room for a loaded machine.
    const int sinir = TahtaYonetimHelper::oneAlmaAraligiMs + 4000;
    for (const Eylem& e : GetParam().eylemler) {
        SCOPED_TRACE(e.ad);
        for (const QStringList& adim : e.adimlar) {
            yap(adim, w);
            if (HasFatalFailure()) return;
        }
        QStringList eksik = kilitEksikleri(w);
        // The window manager's keys reach the lock, not the window manager: nothing moved at all.
        const bool tuslar = std::all_of(e.adimlar.begin(), e.adimlar.end(),
                                        [](const QStringList& a) { return a.value(0) == "key"; });
        if (tuslar) EXPECT_EQ(eksik, QStringList()) << "at once";
        const bool geri = test::bekleKi([&] {
            eksik = kilitEksikleri(w);
            return eksik.isEmpty();
        }, sinir);
        if (!geri) ekranAl(QStringLiteral("%1-%2").arg(GetParam().ad).arg(QString::fromLatin1(e.ad).replace(' ', '-')));
        EXPECT_TRUE(geri) << eksik.join(", ").toStdString();
        ASSERT_EQ(program.state(), QProcess::Running);
        // Drawn as well: the main screen's own pixels on the whole screen.
        EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 5000)) << durum().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Yoneticiler, OnAlmaTest, ::testing::ValuesIn(yoneticiler()),
                         [](const ::testing::TestParamInfo<Yonetici>& i) { return std::string(i.param.ad); });

}  // namespace
