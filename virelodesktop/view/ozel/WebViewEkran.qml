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

    // With the engine's sandbox off (root), the page is held in here: web pages
    // only, in every frame, and nothing that reaches the disk, the desktop or
    // another window.
    WebEngineView {
        id: sayfa
        objectName: "webView"
        anchors.top: cubuk.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A shared board: nothing a page stores outlives the screen. No download is kept.
        profile: WebEngineProfile {
            offTheRecord: true
            onDownloadRequested: (indirme) => indirme.cancel()
        }
        settings.javascriptEnabled: true
        settings.playbackRequiresUserGesture: true
        settings.javascriptCanOpenWindows: false
        settings.fullScreenSupportEnabled: false
        settings.screenCaptureEnabled: false
        settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

        onNavigationRequested: (istek) => {
            if (!kok.controller || !kok.controller.gezinebilir(istek.url)) istek.reject()
        }
        // Left unanswered, a new window is never made.
        onNewWindowRequested: (istek) => {}
        onFileDialogRequested: (istek) => {
            istek.accepted = true
            istek.dialogReject()
        }
        onFileSystemAccessRequested: (istek) => istek.reject()
        onContextMenuRequested: (istek) => { istek.accepted = true }
        onFullScreenRequested: (istek) => istek.reject()
        onFeaturePermissionRequested: (kaynak, ozellik) => sayfa.grantFeaturePermission(kaynak, ozellik, false)
        onRegisterProtocolHandlerRequested: (istek) => istek.reject()

        Component.onCompleted: url = kok.controller ? kok.controller.adres : "about:blank"
    }
}
