import QtQuick
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The faint assistant handle at mid-height on the trailing edge; a tap opens
// the assistant card.
Item {
    id: kok
    readonly property color camgobegi: "#00BCD4"

    Item {
        id: tutamac
        objectName: "asistanTutamac"
        width: 38
        height: 38
        // Right edge left to right, left edge right to left.
        x: Gorunum.rtl ? 0 : kok.width - width
        y: kok.height / 2
        opacity: 0.4

        YuzenGolge {
            cap: tutamac.width
            renk: Gorunum.koyu ? Qt.rgba(0, 0.737, 0.831, 0.9) : Qt.rgba(0.62, 0.62, 0.62, 0.9)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Gorunum.koyu ? Gorunum.sayfaRengi : "white"
            border.color: kok.camgobegi
            border.width: 1
            Ikon {
                anchors.centerIn: parent
                ad: "support_agent"
                boyut: 26
                color: kok.camgobegi
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: YuzenDugmeServis.asistanTiklandi()
        }
    }
}
