import QtQuick
import QtWebEngine

// The page itself, in a process of its own that ends with the screen: whatever
// the engine held for it goes back to the system with the process.
// With the engine's sandbox off (root), the page is held in here: web pages
// only, in every frame, and nothing that reaches the disk, the desktop or
// another window.
WebEngineView {
    id: sayfa
    objectName: "webView"
    focus: true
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
        if (!sayfaSureci.gezinebilir(istek.url)) istek.reject()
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
    onTitleChanged: sayfaSureci.bildir("baslik", title)
    onUrlChanged: sayfaSureci.bildir("adres", url.toString())

    Component.onCompleted: url = sayfaSureci.adres
}
