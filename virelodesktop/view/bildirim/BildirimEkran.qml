import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// A notice from the school: sender, text and time, on black. The header with
// its close icon and the time line always stay on the screen; a text taller
// than the room left between them scrolls.
Rectangle {
    id: kok
    property var controller
    color: "black"

    Component.onCompleted: if (controller) controller.onReady()

    ColumnLayout {
        id: sutun
        objectName: "bildirimSutunu"
        anchors.centerIn: parent
        width: 500
        height: Math.min(implicitHeight, kok.height - 48)
        spacing: 0

        Rectangle {
            objectName: "bildirimBaslik"
            Layout.fillWidth: true
            Layout.minimumHeight: implicitHeight
            implicitHeight: baslik.implicitHeight + 24
            color: "#E53935"
            RowLayout {
                id: baslik
                anchors.fill: parent
                anchors.margins: 12
                Label {
                    objectName: "bildirimGonderen"
                    Layout.fillWidth: true
                    text: kok.controller ? kok.controller.gonderen : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 22 * Gorunum.olcek
                    font.weight: 600
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "bildirimKapat"
                    text: "\ue5cd"  // close
                    font.family: "Material Icons"
                    font.pixelSize: 44
                    color: "white"
                    TapHandler { onTapped: kok.controller.onKapat() }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            implicitHeight: metin.implicitHeight + 32
            color: "white"
            Flickable {
                id: kaydirma
                objectName: "bildirimKaydirma"
                anchors.fill: parent
                contentWidth: width
                contentHeight: metin.implicitHeight + 32
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Touch, mouse drag and wheel, only when there is more to see.
                interactive: contentHeight > height
                ScrollBar.vertical: ScrollBar {
                    policy: kaydirma.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                Label {
                    id: metin
                    objectName: "bildirimMetin"
                    x: 16
                    y: 16
                    width: kaydirma.width - 32
                    text: kok.controller ? kok.controller.metin : ""
                    textFormat: Text.PlainText
                    color: "black"
                    font.pixelSize: 36 * Gorunum.olcek
                    wrapMode: Text.Wrap
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.minimumHeight: implicitHeight
            implicitHeight: zaman.implicitHeight + 24
            color: "white"
            Label {
                id: zaman
                objectName: "bildirimZaman"
                anchors.fill: parent
                anchors.margins: 12
                text: kok.controller ? kok.controller.zaman : ""
                color: "#1E88E5"
                font.pixelSize: 16 * Gorunum.olcek
                font.weight: 500
            }
        }
    }

    // Over everything, so that the scrolling text does not take these from it:
    // a double tap or a long press anywhere closes the screen. It only looks
    // on; the close icon and the scrolling still get their touches.
    Item {
        anchors.fill: parent
        TapHandler {
            onDoubleTapped: kok.controller.onKapat()
            onLongPressed: kok.controller.onKapat()
        }
    }
}
