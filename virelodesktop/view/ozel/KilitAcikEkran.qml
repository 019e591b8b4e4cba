import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// The strip at the right edge while the board is open.
Rectangle {
    id: kok
    objectName: "kilitAcikEkran"
    property var controller
    color: "white"
    Behavior on color { ColorAnimation { duration: 200 } }

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    MouseArea {
        anchors.fill: parent
        onPressAndHold: kok.controller.ekraniGizle()
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 0
        ToolButton {
            objectName: "usbDugme"
            Layout.alignment: Qt.AlignHCenter
            icon.source: "qrc:/assets/svg/usb.svg"
            icon.color: "red"
            icon.width: 64
            icon.height: 64
            padding: 0
            onClicked: kok.controller.vireloUsbAc()
            onPressAndHold: kok.controller.ekraniGizle()
        }
        ToolButton {
            objectName: "kilitDugme"
            Layout.alignment: Qt.AlignHCenter
            icon.source: "qrc:/assets/svg/kilitli.svg"
            icon.color: "red"
            icon.width: 64
            icon.height: 64
            padding: 0
            onClicked: kok.controller.kilitle()
            onPressAndHold: kok.controller.ekraniGizle()
        }
        Label {
            objectName: "kalanSure"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: kok.width
            text: kok.controller ? Gorunum.toStringDil(kok.controller.kalanSure) : ""
            color: "red"
            font.pixelSize: 16 * Gorunum.olcek
            font.weight: 500
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
