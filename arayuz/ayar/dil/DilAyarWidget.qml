import QtQuick
import Virelo.Arayuz
import "qrc:/arayuz/widget/ayar"

// The language tile: the language in use; a tap opens the language screen.
AyarSatiri {
    objectName: "dilAyar"
    readonly property QtObject controller: durum
    DilAyarWidgetController { id: durum }
    ikon: "language"
    baslik: durum.baslik
    altBaslik: durum.altBaslik
    altBaslikVar: true
    onClicked: durum.tiklandi()
}
