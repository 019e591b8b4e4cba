import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// What is new: one card per version, the highest first.
Item {
    id: kok
    objectName: "yeniliklerEkran"
    property var controller

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    Rectangle { anchors.fill: parent; color: Gorunum.sayfaRengi }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        baslik: Metin.genel.yenilikler
        solDugme: Component {
            ToolButton {
                objectName: "yeniliklerGeri"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: "white"
                onClicked: Navigasyon.geri()
            }
        }
    }

    Flickable {
        anchors.top: cubuk.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: sutun.implicitHeight + 16
        clip: true

        ColumnLayout {
            id: sutun
            width: parent.width
            spacing: 0
            Repeater {
                model: kok.controller ? kok.controller.surumlerModel : []
                delegate: OgreticiCipKarti {
                    required property var modelData
                    required property int index
                    objectName: "surumKarti"
                    baslik: modelData.surum
                    model: modelData.ogreticiler
                    onSecildi: (i) => kok.controller.ogreticiSecildi(index, i)
                }
            }
        }
    }
}
