import QtQuick
import QtQuick.Window

// Start-up could not finish: a lock window of its own, full screen and on top,
// that says why while the program tries again. It needs nothing that start-up makes.
Window {
    id: pencere
    objectName: "baslangicHatasi"
    property string metin
    title: "Virelo Desktop"
    color: "#25687C"
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    // A closed lock window is an open board.
    onClosing: (kapanis) => { kapanis.accepted = false }

    Text {
        objectName: "baslangicHatasiMetni"
        text: pencere.metin
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 48 }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 22
    }
}
