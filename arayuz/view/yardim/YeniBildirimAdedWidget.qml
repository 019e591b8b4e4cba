import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz

// A view with the new-message count over it; below 1 the view stands alone.
Item {
    id: kok
    property int adet: 0
    default property alias cocuk: icerik.data
    implicitWidth: icerik.childrenRect.width
    implicitHeight: icerik.childrenRect.height
    width: implicitWidth
    height: implicitHeight

    Item {
        id: icerik
        anchors.fill: parent
    }

    Pane {
        id: rozet
        objectName: "yeniBildirimRozet"
        visible: kok.adet >= 1
        padding: 0
        Material.elevation: 2
        readonly property real cap: Math.max(18, sayi.implicitWidth + 8)
        width: cap
        height: Math.max(18, sayi.implicitHeight + 4)
        // Inset 5 from the top-right corner of the view.
        x: kok.width - width + 5 + kayma.x * width
        y: -5 + kayma.y * height
        background: Rectangle {
            radius: 9
            color: "#F44336"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Label {
            id: sayi
            objectName: "yeniBildirimSayi"
            anchors.centerIn: parent
            text: String(kok.adet)
            color: "white"
            font.pixelSize: 11 * Gorunum.olcek
        }
        QtObject {
            id: kayma
            property real x: -0.5
            property real y: 0.9
        }
        onVisibleChanged: if (visible) giris.restart()
        Component.onCompleted: if (visible) giris.restart()
        ParallelAnimation {
            id: giris
            NumberAnimation { target: kayma; property: "x"; from: -0.5; to: 0; duration: 500; easing.type: Easing.OutElastic }
            NumberAnimation { target: kayma; property: "y"; from: 0.9; to: 0; duration: 500; easing.type: Easing.OutElastic }
        }
    }
}
