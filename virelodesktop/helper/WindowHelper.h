#pragma once
// The window's modes: locked (full screen, on top, keeps the front), the
// unlocked strip at the right edge, the USB screens, pairing, notices. Each
// mode sets every property it depends on and waits until the X server shows
// it; modes go through one queue, so one never lands inside another.

#include <QColor>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

#include "helper/PencereYonetici.h"

class WindowHelper {
public:
    WindowHelper() = delete;

    static constexpr int seritGenislik = 94;
    static constexpr int seritYukseklik = 190;
    static constexpr int kurulumGenislik = 1100;
    static constexpr int kurulumYukseklik = 500;

    static PencereYonetici& yonetici();
    // Tests put a fake here; null returns to the real window.
    static void setYonetici(std::shared_ptr<PencereYonetici> y);

    // Waits until the window can be shown, clears full screen, maximised and
    // minimised, applies the options in a fixed order, then shows and focuses.
    static QCoro::Task<> hazirlaVeGoster(PencereSecenekleri secenekler);

    // Dialogs and notices in windows of their own are allowed only in the strip
    // mode of an open board; this takes them away at once. Every other mode and
    // every lock calls it.
    static void ayriPencereleriKapat();

    // Only with a valid session.
    static QCoro::Task<> kilitliBoyutlandir();
    // The front-keeping step on a locked board: the X server's own view of the
    // window (mapped, on the current desktop, not under show-desktop, the
    // screen's geometry, on top, holding the keyboard) put right where it
    // differs. Logs its own failure.
    static QCoro::Task<> kilitliGizliIseGorunurYap();
    // The same on an open board, against the mode last applied; a strip the
    // program hid is left alone.
    static QCoro::Task<> pencereKipiniKoru();
    static QCoro::Task<> kilitAcikBoyutlandir();
    static QCoro::Task<> usbEkraniBoyutlandir();
    static QCoro::Task<> kurulumBoyutlandir();
    // Countdown and notice: full screen on top over the given colour.
    static QCoro::Task<> bildirimBoyutlandir(QColor arkaPlan);
    // The main screen's see-through mode; the window stays full screen on top.
    // It belongs to the screen that set it (sahip): it ends when that screen
    // goes, or when any other window mode starts, which then calls bitince.
    // The front-keeping step leaves it alone.
    static void saydamYap(bool saydam, QColor sayfaRengi, QObject* sahip = nullptr,
                          std::function<void()> bitince = {});
    static bool isSaydam();

    // From then on the program's window turns down every close request of the
    // window manager (Alt+F4, a pager, the title bar): a closed lock window is an
    // open board. The program ends with the machine or a signal. After the
    // application object exists.
    static void kapatmaIstekleriniReddet();
};
