import QtQuick
import Virelo.Arayuz

// The side menu's title: an outline in black at 26 % and the white text over it.
Item {
    implicitWidth: dolu.implicitWidth + 6
    implicitHeight: dolu.implicitHeight + 6
    Text {
        anchors.centerIn: parent
        text: "Virelo Desktop"
        font.pixelSize: 25 * Gorunum.olcek
        font.weight: Font.Medium
        color: "transparent"
        style: Text.Outline
        styleColor: Qt.rgba(0, 0, 0, 0.26)
    }
    Text {
        id: dolu
        anchors.centerIn: parent
        text: "Virelo Desktop"
        font.pixelSize: 25 * Gorunum.olcek
        font.weight: Font.Medium
        color: "white"
    }
}
