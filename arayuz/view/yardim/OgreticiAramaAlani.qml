import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The tutorial search field: filled, outlined, with a close mark that empties it.
TextField {
    id: alan
    objectName: "ogreticiAramaAlani"
    property var controller
    placeholderText: Metin.genel.ara
    text: controller ? controller.aramaMetni : ""
    onTextEdited: if (controller) controller.aramaMetni = text
    inputMethodHints: Qt.ImhNoPredictiveText
    rightPadding: temizle.width + 8
    leftPadding: 12
    horizontalAlignment: TextInput.AlignLeft
    background: Rectangle {
        implicitHeight: 48
        radius: 4
        color: Gorunum.dolguRengi
        border.width: alan.activeFocus ? 2 : 1
        border.color: alan.activeFocus ? Material.accent : (Gorunum.koyu ? "#61FFFFFF" : "#61000000")
    }
    ToolButton {
        id: temizle
        objectName: "ogreticiAramaTemizle"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
        icon.color: Material.accent
        onClicked: if (alan.controller) alan.controller.aramaMetni = ""
    }
}
