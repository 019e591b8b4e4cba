import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// A notice from the school: sender, text and time, on black.
Rectangle {
    id: kok
    property var controller
    color: "black"

    Component.onCompleted: if (controller) controller.onReady()

    TapHandler {
        onDoubleTapped: kok.controller.onKapat()
        onLongPressed: kok.controller.onKapat()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: 500
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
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
            implicitHeight: metin.implicitHeight + 32
            color: "white"
            Label {
                id: metin
                objectName: "bildirimMetin"
                anchors.fill: parent
                anchors.margins: 16
                text: kok.controller ? kok.controller.metin : ""
                textFormat: Text.PlainText
                color: "black"
                font.pixelSize: 36 * Gorunum.olcek
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            Layout.fillWidth: true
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
}
