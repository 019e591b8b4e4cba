import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The tutorial browser: search, topics, popular and all tutorials.
Item {
    id: kok
    objectName: "ogreticilerEkran"
    property var controller

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    Rectangle { anchors.fill: parent; color: Gorunum.sayfaRengi }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        baslik: Metin.genel.ogreticiler
        solDugme: Component {
            ToolButton {
                objectName: "ogreticilerGeri"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: "white"
                onClicked: Navigasyon.geri()
            }
        }
        eylemler: [
            Component {
                ToolButton {
                    objectName: "ogreticilerMesajYazin"
                    contentItem: Label {
                        text: Metin.genel.mesajYazin
                        color: "white"
                        font.bold: true
                        font.pixelSize: 14 * Gorunum.olcek
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: kok.controller.mesajYazin()
                }
            },
            Component {
                ToolButton {
                    id: menuDugme
                    objectName: "ogreticilerMenu"
                    icon.source: "qrc:/assets/_standart/svg/ikon/more_vert.svg"
                    icon.color: "white"
                    onClicked: menu.open()
                    Menu {
                        id: menu
                        y: menuDugme.height
                        background: Rectangle {
                            implicitWidth: 220
                            radius: 15
                            color: Gorunum.koyu ? "#2C2C2C" : "white"
                        }
                        MenuItem {
                            objectName: "tumOgreticilerMenu"
                            text: Metin.genel.tumOgreticiler
                            icon.source: "qrc:/assets/_standart/svg/ikon/sync.svg"
                            onTriggered: kok.controller.tumOgreticileriGetirBasildi()
                        }
                    }
                }
            }
        ]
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
                objectName: "konularKarti"
                baslik: Metin.genel.konular
                model: kok.controller ? kok.controller.gruplarModel : []
                onSecildi: (i) => kok.controller.grupSecildi(i)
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
