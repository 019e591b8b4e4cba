import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz

// A tutorial or topic as a stadium-shaped chip in the secondary colour.
Item {
    id: kok
    property string baslik
    property real bosluk: 5
    signal secildi()
    implicitWidth: cip.implicitWidth + 2 * bosluk
    implicitHeight: cip.implicitHeight + 2 * bosluk

    AbstractButton {
        id: cip
        objectName: "ogreticiCip"
        x: kok.bosluk
        y: kok.bosluk
        padding: 8
        leftPadding: 14
        rightPadding: 14
        implicitWidth: etiket.implicitWidth + leftPadding + rightPadding
        implicitHeight: Math.max(32, etiket.implicitHeight + topPadding + bottomPadding)
        contentItem: Label {
            id: etiket
            text: kok.baslik
            textFormat: Text.PlainText
            color: Material.accent
            font.pixelSize: 14 * Gorunum.olcek
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: height / 2
            color: cip.pressed ? Qt.rgba(Material.accent.r, Material.accent.g, Material.accent.b, 0.15) : Gorunum.sayfaRengi
            border.color: Material.accent
            border.width: 1
        }
        onClicked: kok.secildi()
    }
}
