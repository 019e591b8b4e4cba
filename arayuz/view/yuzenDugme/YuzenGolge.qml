import QtQuick

// A soft round shadow behind a circle of the given diameter: rings that fade out.
Item {
    id: kok
    property real cap: 60
    property real bulanik: 11
    property color renk: "grey"
    width: cap
    height: cap

    Repeater {
        model: 6
        delegate: Rectangle {
            required property int index
            readonly property real genislet: kok.bulanik * (index + 1) / 6
            x: -genislet / 2
            y: -genislet / 2
            width: kok.cap + genislet
            height: width
            radius: width / 2
            color: Qt.rgba(kok.renk.r, kok.renk.g, kok.renk.b, kok.renk.a * 0.16 * (6 - index) / 6)
        }
    }
}
