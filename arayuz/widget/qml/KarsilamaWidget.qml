import QtQuick
import Virelo.Arayuz

// The welcome view: the primary colour with a white dual-ring spinner.
Rectangle {
    color: Gorunum.birincilRenk
    CiftHalkaSpinner {
        anchors.centerIn: parent
        boyut: 80
        cizgi: 7
        renk: "white"
        turSuresi: 1200
    }
}
