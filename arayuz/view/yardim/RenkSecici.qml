import QtQuick
import QtQuick.Layouts

// The colour blocks of the annotation editor; the current colour is ringed.
GridLayout {
    id: kok
    property var controller
    columns: 5
    implicitWidth: 5 * 44 + 4 * 10
    implicitHeight: 4 * 44 + 3 * 10
    rowSpacing: 10
    columnSpacing: 10

    Repeater {
        model: kok.controller ? kok.controller.renkler : []
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: "renk" + index
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: modelData
            border.width: kok.controller && Qt.colorEqual(kok.controller.renk, modelData) ? 4 : 0
            border.color: "white"
            Rectangle {
                anchors.centerIn: parent
                width: 14; height: 14; radius: 7
                color: "white"
                visible: parent.border.width > 0
            }
            MouseArea { anchors.fill: parent; onClicked: kok.controller.renkSecildi(parent.index) }
        }
    }
}
