import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz

// A window of its own for what the program's window is too small to show:
// placed whole on the screen at `alan`, above other windows, mapped once its
// place is known. It goes at once when it is no longer wanted.
ApplicationWindow {
    id: kok
    property bool istenen: false
    property rect alan
    property bool odakAlir: true

    flags: Qt.Dialog | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
           | (odakAlir ? 0 : Qt.WindowDoesNotAcceptFocus)
    visible: false
    color: Gorunum.sayfaRengi
    Material.theme: Gorunum.koyu ? Material.Dark : Material.Light
    Material.primary: Gorunum.birincilRenk
    Material.accent: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk
    font.pixelSize: 14 * Gorunum.olcek
    LayoutMirroring.enabled: Gorunum.rtl
    LayoutMirroring.childrenInherit: true

    // Shown on the next turn, so that the geometry is whole before the map.
    onIstenenChanged: if (istenen) Qt.callLater(_goster); else hide()
    onAlanChanged: if (visible) _yerlestir()
    // Closed only by what it holds.
    onClosing: (kapanis) => { kapanis.accepted = false }

    function _yerlestir() {
        x = alan.x
        y = alan.y
        width = alan.width
        height = alan.height
    }
    function _goster() {
        if (!istenen) return
        _yerlestir()
        show()
        raise()
    }
}
