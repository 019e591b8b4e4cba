import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// A titled card.
Item {
    id: kok
    property string baslik
    default property alias icerik: govde.data
    implicitHeight: kart.implicitHeight + 20 + 5
    implicitWidth: kart.implicitWidth + 20

    Pane {
        id: kart
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.topMargin: 20
        anchors.rightMargin: 10
        anchors.bottomMargin: 5
        padding: 0
        Material.elevation: 1
        background: Rectangle { color: Gorunum.koyu ? "#1E1E1E" : "white"; radius: 6 }
        ColumnLayout {
            width: parent.width
            spacing: 0
            Label {
                horizontalAlignment: Text.AlignLeft
                text: kok.baslik
                textFormat: Text.PlainText
                color: Material.accent
                font.weight: Font.Medium
                Layout.fillWidth: true
                leftPadding: kok.mirrored ? 8 : 11
                rightPadding: kok.mirrored ? 11 : 8
                topPadding: 11
                bottomPadding: 5
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: Qt.rgba(Material.accent.r, Material.accent.g, Material.accent.b, 60 / 255)
            }
            ColumnLayout {
                id: govde
                Layout.fillWidth: true
            }
        }
    }
    readonly property bool mirrored: LayoutMirroring.enabled
}
