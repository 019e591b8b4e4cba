import QtQuick
import "qrc:/arayuz/widget/qml"

// The welcome screen: the spinner on the primary colour while the board starts.
Item {
    id: kok
    objectName: "karsilamaEkrani"
    property var controller

    KarsilamaWidget { anchors.fill: parent }

    Component.onCompleted: if (controller) controller.initState()
}
