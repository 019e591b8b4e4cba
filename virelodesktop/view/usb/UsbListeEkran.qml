import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// The sticks plugged in, live; a tap offers the two ways of writing a key.
Page {
    id: ekran
    objectName: "usbListeEkran"
    property var controller
    background: Rectangle { color: Gorunum.sayfaRengi }

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    header: AppBarArama {
        controller: ekran.controller
        yaricap: 0
        baslik: ekran.controller ? ekran.controller.baslikMetni : ""
        onAramaMetni: (m) => ekran.controller.onAra(m)
        solDugme: Component {
            ToolButton {
                objectName: "kapatDugme"
                icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
                icon.color: "white"
                ToolTip.visible: hovered
                ToolTip.text: Metin.genel.kapat
                onClicked: ekran.controller.onKapat()
            }
        }
        eylemler: [
            Component {
                Label {
                    objectName: "kapanmaSayaci"
                    text: ekran.controller ? ekran.controller.kapanmaMetni : ""
                    color: "white"
                    font.pixelSize: 22 * Gorunum.olcek
                    rightPadding: 8
                    leftPadding: 8
                }
            },
            Component {
                ToolButton {
                    objectName: "araDugme"
                    icon.source: "qrc:/assets/_standart/svg/ikon/search.svg"
                    icon.color: "white"
                    ToolTip.visible: hovered
                    ToolTip.text: Metin.genel.ara
                    onClicked: ekran.controller.isArama = true
                }
            },
            Component {
                ToolButton {
                    objectName: "ayarDugme"
                    icon.source: "qrc:/assets/_standart/svg/ikon/settings.svg"
                    icon.color: "white"
                    ToolTip.visible: hovered
                    ToolTip.text: Metin.genel.ayarlar
                    onClicked: ekran.controller.ayarlariAc()
                }
            }
        ]
    }

    AnimasyonluListe {
        objectName: "usbListesi"
        anchors.fill: parent
        anchors.topMargin: 6
        controller: ekran.controller
        satir: Component {
            Kit.Item {
                id: satirKutusu
                property var kayit
                Item {
                    objectName: "satir"
                    width: parent.width
                    height: Math.max(64, yazilar.implicitHeight + 20)
                    TapHandler { id: dokunma; onTapped: ekran.controller.onItemTiklandi(satirKutusu.kayit.serial) }
                    Rectangle {
                        anchors.fill: parent
                        radius: Gorunum.modern ? 13 : 3
                        color: Gorunum.koyu ? "white" : "black"
                        opacity: dokunma.pressed ? 0.08 : 0
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 16
                        IconImage {
                            source: "qrc:/assets/svg/usb.svg"
                            sourceSize.width: 30
                            sourceSize.height: 30
                            color: Gorunum.koyu ? "white" : Gorunum.birincilRenk
                            Layout.leftMargin: 4
                        }
                        ColumnLayout {
                            id: yazilar
                            spacing: 2
                            Layout.fillWidth: true
                            Label {
                                text: satirKutusu.kayit ? satirKutusu.kayit.model : ""
                                textFormat: Text.PlainText
                                font.pixelSize: 20 * Gorunum.olcek
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                Label {
                                    text: satirKutusu.kayit ? satirKutusu.kayit.boyut : ""
                                    font.pixelSize: 13 * Gorunum.olcek
                                    color: "grey"
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                }
                                Label {
                                    text: satirKutusu.kayit ? satirKutusu.kayit.cihazAdi : ""
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13 * Gorunum.olcek
                                    color: "grey"
                                }
                            }
                            // Why no key can be made on this stick.
                            Label {
                                objectName: "engel"
                                text: satirKutusu.kayit && satirKutusu.kayit.neden ? satirKutusu.kayit.neden : ""
                                visible: text.length > 0
                                font.pixelSize: 13 * Gorunum.olcek
                                color: Material.color(Material.Red, Gorunum.koyu ? Material.Shade200 : Material.Shade800)
                                wrapMode: Text.WordWrap
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
        bosGorunum: Component {
            KayitBulunmuyor { mesaj: Metin.doldur("itemBulunmuyor", Metin.uygulama.flashBellek) }
        }
    }

    // Over the title bar and the list while the records load.
    Kit.Loader {
        objectName: "usbListeMesgul"
        parent: ekran
        anchors.fill: parent
        z: 10
        gorunur: ekran.controller ? ekran.controller.isYukleniyor : false
    }
}
