import QtQuick
import QtQuick.Controls
import QtWebEngine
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

    WebEngineView {
        id: sayfa
        objectName: "webView"
        anchors.top: cubuk.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A shared board: nothing a page stores outlives the screen.
        profile: WebEngineProfile { offTheRecord: true }
        settings.javascriptEnabled: true
        settings.playbackRequiresUserGesture: true
        Component.onCompleted: url = kok.controller ? kok.controller.adres : "about:blank"
    }
}
