import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The tutorials of one topic.
Item {
    id: kok
    objectName: "grupOgreticileriEkran"
    property var controller

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    Rectangle { anchors.fill: parent; color: Gorunum.sayfaRengi }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        baslik: kok.controller ? kok.controller.grupAdi : ""
        solDugme: Component {
            ToolButton {
                objectName: "grupOgreticileriGeri"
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

            Cerceve {
                baslik: Metin.genel.ogreticilerdeAra
                Layout.fillWidth: true
                OgreticiAramaAlani {
                    controller: kok.controller
                    Layout.fillWidth: true
                    Layout.margins: 8
                }
            }
            OgreticiCipKarti {
                objectName: "populerKarti"
                baslik: Metin.genel.populerOgreticiler
                visible: model.length > 0
                model: kok.controller ? kok.controller.populerlerModel : []
                onSecildi: (i) => kok.controller.populerSecildi(i)
            }
            OgreticiCipKarti {
                objectName: "tumKarti"
                baslik: Metin.genel.tumOgreticiler
                model: kok.controller ? kok.controller.ogreticilerModel : []
                onSecildi: (i) => kok.controller.ogreticiSecildi(i)
            }
        }
    }
}
