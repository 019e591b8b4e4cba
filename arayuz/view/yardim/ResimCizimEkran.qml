import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import Virelo.Yardim
import "qrc:/arayuz/widget/qml"

// Hand drawing over an image; the send button hands the result back.
Item {
    id: kok
    objectName: "resimCizimEkran"
    property var controller

    Component.onCompleted: if (controller) controller.onReady()

    Rectangle { anchors.fill: parent; color: "black" }

    // Under the app bar: the canvas starts at the top of the screen.
    Flickable {
        id: gorunum
        objectName: "cizimGorunum"
        anchors.fill: parent
        contentWidth: kutu.width * kutu.scale
        contentHeight: kutu.height * kutu.scale
        interactive: kok.controller && kok.controller.isKaydir
        clip: true

        Item {
            id: kutu
            width: kok.width
            height: kok.height
            transformOrigin: Item.TopLeft

            CizimTuvali {
                id: tuval
                objectName: "cizimTuvali"
                anchors.fill: parent
                visible: kok.controller && kok.controller.isYuklendi
                controller: kok.controller
            }
            MouseArea {
                objectName: "cizimAlani"
                anchors.fill: parent
                enabled: kok.controller && !kok.controller.isKaydir && kok.controller.isYuklendi
                preventStealing: true
                onPressed: (m) => kok.controller.basildi(m.x, m.y)
                onPositionChanged: (m) => kok.controller.hareketEtti(m.x, m.y)
                onReleased: kok.controller.birakildi()
                onCanceled: kok.controller.birakildi()
            }
        }

        PinchHandler {
            target: kutu
            enabled: gorunum.interactive
            minimumScale: 1
            maximumScale: 4
            xAxis.enabled: false
            yAxis.enabled: false
        }
    }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        yukselti: 0
        renk: "transparent"
        solDugme: Component {
            ToolButton {
                objectName: "kapatDugme"
                contentItem: Label { text: "\ue5cd"; font.family: "Material Icons"; font.pixelSize: 24; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: kok.controller.kapat()
            }
        }
        baslikGorunum: Component {
            RowLayout {
                spacing: 4
                Repeater {
                    model: [
                        { ad: "temizleDugme", ikon: "\ue15f", eylem: "temizle" },
                        { ad: "renkDugme", ikon: "\ue3c9", eylem: "renk" },
                        { ad: "kaydirDugme", ikon: "\ue9ec", eylem: "kaydir" }
                    ]
                    delegate: ToolButton {
                        required property var modelData
                        objectName: modelData.ad
                        contentItem: Label {
                            text: modelData.ikon
                            font.family: "Material Icons"
                            font.pixelSize: 24
                            color: modelData.eylem === "renk" && kok.controller ? kok.controller.renk : "white"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: {
                            if (modelData.eylem === "temizle") kok.controller.cizimleriTemizle()
                            else if (modelData.eylem === "renk") kok.controller.renkSec()
                            else kok.controller.kaydirmaModu()
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }
        eylemler: [
            Component {
                ToolButton {
                    objectName: "paylasDugme"
                    contentItem: Label { text: "\ue80d"; font.family: "Material Icons"; font.pixelSize: 24; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: kok.controller.paylas()
                }
            }
        ]
    }

    RoundButton {
        objectName: "gonderDugme"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        background: Rectangle { radius: width / 2; color: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk }
        contentItem: Label { text: "\ue163"; font.family: "Material Icons"; font.pixelSize: 24; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        onClicked: kok.controller.tamam()
    }
}
