import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// The notice bar at the top; it takes touches only on itself.
Item {
    id: kok
    // What a window of its own needs to hold the bar with its margin.
    readonly property real gerekenYukseklik: cubuk.height + 20

    Rectangle {
        id: cubuk
        objectName: "bildirimCubugu"
        width: Math.min(kok.width - 20, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        height: satir.implicitHeight + 24
        radius: 15
        color: Bildirimler.renk
        visible: y > -height
        y: Bildirimler.gorunur ? 10 : -height - 10
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

        MouseArea {
            anchors.fill: parent
            enabled: Bildirimler.gorunur
            onClicked: Bildirimler.kapat()
        }

        RowLayout {
            id: satir
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            Ikon {
                ad: Bildirimler.ikon
                boyut: 28
                color: "white"
                Layout.alignment: Qt.AlignVCenter
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: Bildirimler.baslik
                    textFormat: Text.PlainText
                    color: "white"
                    font.weight: Font.Bold
                    font.pixelSize: 16 * Gorunum.olcek
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: Bildirimler.mesaj
                    textFormat: Text.PlainText
                    color: "white"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
