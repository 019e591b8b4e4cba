import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// The centred card of an alert dialog: title, content, buttons at the end.
Item {
    id: kok
    property string baslik
    property bool baslikVar: baslik !== ""
    default property alias icerik: icerikKolon.data
    property alias butonlar: butonSirasi.data

    Pane {
        id: kart
        anchors.centerIn: parent
        width: Math.min(560 * Math.max(1, Gorunum.olcek * 0.9), kok.width - 64)
        height: Math.min(implicitHeight, kok.height - 64)
        padding: 24
        Material.elevation: 24
        background: Rectangle {
            color: Gorunum.koyu ? "#2C2C2C" : "#FFFFFF"
            radius: 8
            // Taps on the card do not reach the barrier.
            MouseArea { anchors.fill: parent }
        }
        scale: 0.9
        opacity: 0
        Component.onCompleted: { scale = 1; opacity = 1 }
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 150 } }
        ColumnLayout {
            anchors.fill: parent
            spacing: 16
            Label {
                horizontalAlignment: Text.AlignLeft
                visible: kok.baslikVar
                text: kok.baslik
                textFormat: Text.PlainText
                font.pixelSize: 20 * Gorunum.olcek
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Flickable {
                id: kaydirma
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: icerikKolon.implicitHeight
                contentHeight: icerikKolon.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: kaydirma.contentHeight > kaydirma.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                ColumnLayout {
                    id: icerikKolon
                    width: parent.width
                    spacing: 8
                }
            }
            RowLayout {
                id: butonSirasi
                Layout.alignment: Qt.AlignRight
                spacing: 8
            }
        }
    }
}
