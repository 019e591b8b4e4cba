import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// The notice bar at the top; it takes touches only on itself. Its colour is
// laid on the page's own ground, so that its text reads the same whatever the
// screen shows beneath it.
Item {
    id: kok
    // From the top of the window to the bar.
    property real ustPay: 10
    // What a window of its own needs to hold the bar with its margins.
    readonly property real gerekenYukseklik: cubuk.height + ustPay + 10

    Rectangle {
        id: cubuk
        objectName: "bildirimCubugu"
        width: Math.min(kok.width - 20, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        height: satir.implicitHeight + 24
        radius: 15
        color: Bildirimler.zeminRengi
        visible: y > -height
        y: Bildirimler.gorunur ? kok.ustPay : -height - 10
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Bildirimler.renk
        }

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
                color: Bildirimler.yaziRengi
                Layout.alignment: Qt.AlignVCenter
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: Bildirimler.baslik
                    textFormat: Text.PlainText
                    color: Bildirimler.yaziRengi
                    font.weight: Font.Bold
                    font.pixelSize: 16 * Gorunum.olcek
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: Bildirimler.mesaj
                    textFormat: Text.PlainText
                    color: Bildirimler.yaziRengi
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
