import QtQuick as Q
import QtQuick.Controls.Material as M
import Virelo.Arayuz as V

// The frame of a list row.
Q.Item {
    id: kok
    default property alias icerik: govde.data
    readonly property bool modern: V.Gorunum.modern
    readonly property var kartRengi: V.Gorunum.koyu ? "#1E1E1E" : "white"
    readonly property var kenarRengi: V.Gorunum.koyu ? "#3A5A66" : "#C9DCE2"

    implicitHeight: govde.implicitHeight + 2 + (modern ? 8 : 5)
    width: parent ? parent.width : 0

    // Modern: a card with radius 14, a border and a soft shadow of the same colour.
    Q.Rectangle {
        visible: kok.modern
        anchors.fill: kart
        anchors.margins: -1
        radius: 15
        color: "transparent"
        border.color: Qt.rgba(kok.kenarRengi.r, kok.kenarRengi.g, kok.kenarRengi.b, 0.5)
        border.width: 3
    }
    Q.Rectangle {
        id: kart
        anchors.fill: parent
        anchors.leftMargin: kok.modern ? 10 : 4
        anchors.rightMargin: kok.modern ? 10 : 4
        anchors.topMargin: kok.modern ? 4 : 3
        anchors.bottomMargin: kok.modern ? 4 : 2
        color: kok.kartRengi
        radius: kok.modern ? 14 : 4
        border.width: 1
        border.color: kok.modern ? kok.kenarRengi : Qt.rgba(0.5, 0.5, 0.5, 0.8)
    }
    // The row the caller builds; children take the frame's width.
    Q.Column {
        id: govde
        x: kart.x + 1
        y: kart.y + 1
        width: kart.width - 2
    }
}
