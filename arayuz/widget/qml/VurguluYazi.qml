import QtQuick
import QtQuick.Shapes
import Virelo.Arayuz

// The side menu's title: a 3 px outline in black at 26 % and the white text over it.
Item {
    id: kok
    readonly property string yazi: "Virelo Desktop"
    implicitWidth: dolu.implicitWidth + 6
    implicitHeight: dolu.implicitHeight + 6

    TextMetrics {
        id: olcu
        font: dolu.font
        text: kok.yazi
    }
    // The outline is the glyphs' own path stroked; a text style only draws a 1 px one.
    Shape {
        objectName: "vurguluCizgi"
        anchors.fill: parent
        ShapePath {
            strokeWidth: 3
            strokeColor: Qt.rgba(0, 0, 0, 0.26)
            fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            capStyle: ShapePath.RoundCap
            // The path's y is the top of its glyphs; the text's is its line top.
            PathText {
                x: dolu.x
                y: dolu.y + dolu.baselineOffset + olcu.tightBoundingRect.y
                font: dolu.font
                text: kok.yazi
            }
        }
    }
    Text {
        id: dolu
        anchors.centerIn: parent
        text: kok.yazi
        font.pixelSize: 25 * Gorunum.olcek
        font.weight: Font.Medium
        color: "white"
    }
}
