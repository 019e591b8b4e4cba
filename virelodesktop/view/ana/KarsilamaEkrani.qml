import QtQuick
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The welcome screen: the spinner on the primary colour while the board starts.
Item {
    id: kok
    objectName: "karsilamaEkrani"
    property var controller

    KarsilamaWidget { anchors.fill: parent }

    // An installation setting the board cannot start with: said in place of the
    // spinner, until it is mended.
    Rectangle {
        anchors.fill: parent
        visible: hata.text !== ""
        color: Gorunum.birincilRenk
        Text {
            id: hata
            objectName: "karsilamaHata"
            text: kok.controller ? kok.controller.hata : ""
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 48 }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
        }
    }

    Component.onCompleted: if (controller) controller.initState()
}
