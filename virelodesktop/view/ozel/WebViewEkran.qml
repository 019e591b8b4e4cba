import QtQuick
import QtQuick.Controls
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// One web page under a title bar with the page's name.
Item {
    id: kok
    objectName: "webViewEkran"
    property var controller

    Rectangle { anchors.fill: parent; color: Gorunum.sayfaRengi }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        baslik: kok.controller ? kok.controller.baslik : ""
        solDugme: Component {
            ToolButton {
                objectName: "webViewGeri"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: "white"
                onClicked: Navigasyon.geri()
            }
        }
    }

    // The page's own window lies over this area: shown while the screen is on
    // top and no dialog is drawn over it.
    Item {
        id: sayfaYeri
        objectName: "webSayfaYeri"
        anchors.top: cubuk.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A dialog is drawn over the page as the dialog layer draws it.
        readonly property bool dialogUstte: {
            for (const d of DialogHost.dialoglar)
                if (d.ekranDerinligi < 0 || d.ekranDerinligi >= Navigasyon.derinlik) return true
            return false
        }
        readonly property bool gorulebilir: kok.StackView.status === StackView.Active && kok.visible && !dialogUstte
        function bildir() { if (kok.controller) kok.controller.sayfaYeri(sayfaYeri, gorulebilir) }
        onGorulebilirChanged: bildir()
        onWidthChanged: bildir()
        onHeightChanged: bildir()
        onYChanged: bildir()
        Component.onCompleted: bildir()
    }
}
