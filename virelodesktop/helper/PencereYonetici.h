#pragma once
// The window-manager seam: the one desktop window's size, place, stacking and
// look. The real one drives the program's QQuickWindow on X11; tests use a fake.

#include <QColor>
#include <QPointer>
#include <QQuickWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// Options of the ready-to-show step; one left out leaves that property as it is,
// except skip taskbar and the size limits, which are always applied (no limit
// unless given), so that no mode keeps another's.
struct PencereSecenekleri {
    std::optional<QSize> boyut;
    std::optional<QSize> enAzBoyut;
    std::optional<QSize> enCokBoyut;
    bool ortala = false;
    // Before centring, so a window manager that places by gravity has the spot.
    std::optional<QPoint> konum;
    std::optional<bool> ustteKal;
    std::optional<bool> tamEkran;
    std::optional<QColor> arkaPlan;
    bool gorevCubugundaGizle = false;
    // Title bar hidden; the window buttons follow it unless told otherwise.
    std::optional<bool> baslikGizli;
    std::optional<bool> dugmelerGorunur;
};

// What a mode needs of the window as the X server shows it.
struct PencereHedefi {
    QSize boyut;
    // Where the window's own area (without a frame) lies; none: anywhere.
    std::optional<QPoint> konum;
    bool tamEkran = false;
    // Above every other window and holding the keyboard.
    bool onde = false;
    // Hidden by the program itself (the strip's five seconds) is no fault.
    bool gizlenebilir = false;
    // Out of the window manager's hands (override-redirect), a child of the
    // root, unshaped, and holding the pointer too: the lock.
    bool yoneticiDisi = false;
};

class PencereYonetici {
public:
    virtual ~PencereYonetici() = default;

    // The primary display's size.
    virtual QSize ekranBoyutu() = 0;
    // Until the window exists and can be shown.
    virtual QCoro::Task<> gostermeyeHazirBekle() = 0;

    virtual bool isTamEkran() = 0;
    virtual bool isBuyutulmus() = 0;
    virtual bool isKucultulmus() = 0;
    virtual void setTamEkran(bool tamEkran) = 0;
    virtual void buyutmeyiKaldir() = 0;
    virtual void geriYukle() = 0;

    virtual void setBoyut(QSize boyut) = 0;
    virtual void setMaksimumBoyut(QSize boyut) = 0;
    virtual void setMinimumBoyut(QSize boyut) = 0;
    virtual void ortala() = 0;
    virtual void konumla(QPoint nokta) = 0;
    virtual void setUstteKal(bool ustte) = 0;
    virtual void setArkaPlanRengi(QColor renk) = 0;
    virtual void setGorevCubugundaGizle(bool gizle) = 0;
    virtual void setBaslikCubugu(bool gizli, bool dugmelerGorunur) = 0;
    virtual void setOpaklik(double opaklik) = 0;
    virtual void setBaslik(QString baslik) = 0;

    virtual void goster() = 0;
    virtual void gizle() = 0;
    virtual void odakla() = 0;

    // Reads the window's real state (mapped, desktop, show-desktop, geometry,
    // stacking, grabs) and gives what differs from hedef; with duzelt it also
    // puts each right. Nothing to read: nothing differs.
    virtual QStringList hedeftenFarklar(const PencereHedefi& hedef, bool duzelt) = 0;

    // Takes the window out of the window manager's hands or gives it back. The
    // window is unmapped on the way: the next show maps it in its new kind.
    virtual QCoro::Task<> setYoneticiDisi(bool disarida) = 0;
    virtual bool isYoneticiDisi() = 0;
    // From now on, whatever the X server says has changed (a window mapped or
    // raised above, the window's own unmap, reparent or resize, a lost grab or
    // focus, a new window manager) puts the window back to hedef at once;
    // duzeltildi hears what was put right. Until nobetiBitir.
    virtual void nobetiBaslat(const PencereHedefi& hedef, std::function<void(const QStringList&)> duzeltildi) = 0;
    virtual void nobetiBitir() = 0;
};

// A window on the platform's window manager: the program's (AnaUygulama)
// unless another is given.
class QtPencereYonetici : public PencereYonetici {
public:
    explicit QtPencereYonetici(QQuickWindow* pencere = nullptr);
    QSize ekranBoyutu() override;
    QCoro::Task<> gostermeyeHazirBekle() override;
    bool isTamEkran() override;
    bool isBuyutulmus() override;
    bool isKucultulmus() override;
    void setTamEkran(bool tamEkran) override;
    void buyutmeyiKaldir() override;
    void geriYukle() override;
    void setBoyut(QSize boyut) override;
    void setMaksimumBoyut(QSize boyut) override;
    void setMinimumBoyut(QSize boyut) override;
    void ortala() override;
    void konumla(QPoint nokta) override;
    void setUstteKal(bool ustte) override;
    void setArkaPlanRengi(QColor renk) override;
    void setGorevCubugundaGizle(bool gizle) override;
    void setBaslikCubugu(bool gizli, bool dugmelerGorunur) override;
    void setOpaklik(double opaklik) override;
    void setBaslik(QString baslik) override;
    void goster() override;
    void gizle() override;
    void odakla() override;
    QStringList hedeftenFarklar(const PencereHedefi& hedef, bool duzelt) override;
    QCoro::Task<> setYoneticiDisi(bool disarida) override;
    bool isYoneticiDisi() override;
    void nobetiBaslat(const PencereHedefi& hedef, std::function<void(const QStringList&)> duzeltildi) override;
    void nobetiBitir() override;
    ~QtPencereYonetici() override;

private:
    QQuickWindow* _pencere() const;
    QQuickWindow& _pencereVar() const;
    QPointer<QQuickWindow> _kendi;
    bool _kendiVerildi = false;
    void _gorevCubuguDurumuYaz();
    bool _gorevCubugundaGizle = false;
    bool _ustte = false;
    void _ustteDurumuYaz();
    bool _klavyeTutuluyor = false;
    bool _isaretciTutuluyor = false;
    friend class KilitNobeti;
    class KilitNobeti* _nobet = nullptr;
};
