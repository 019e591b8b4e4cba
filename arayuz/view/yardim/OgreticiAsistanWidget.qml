import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The assistant card: its bar, the search, then topics, popular and all
// tutorials. A tap on the empty area below the card closes it.
Item {
    id: kok
    objectName: "ogreticiAsistanWidget"
    property var controller

    // The dialog hands the controller over after the card is made.
    Component.onCompleted: if (controller) controller.onReady()
    onControllerChanged: if (controller) controller.onReady()

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 112
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
        spacing: 0

        Pane {
            id: kart
            objectName: "asistanKarti"
            Layout.fillWidth: true
            Layout.leftMargin: 5
            Layout.rightMargin: 5
            padding: 0
            Material.elevation: 1
            background: Rectangle { radius: 15; color: Gorunum.koyu ? "#1E1E1E" : "white" }

            ColumnLayout {
                width: parent.width
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    color: Gorunum.birincilRenk
                    radius: 15
                    // Only the top corners are round.
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 15; color: parent.color }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        ToolButton {
                            objectName: "asistanKapat"
                            icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
                            icon.color: "white"
                            onClicked: kok.controller.onKapat()
                        }
                        Label {
                            text: Metin.genel.asistan
                            color: "white"
                            font.pixelSize: 18 * Gorunum.olcek
                            font.weight: Font.Normal
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        ToolButton {
                            objectName: "asistanMesajYazin"
                            contentItem: Label {
                                text: Metin.genel.mesajYazin
                                color: "white"
                                font.pixelSize: 14 * Gorunum.olcek
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: kok.controller.mesajYazin()
                        }
                        ToolButton {
                            id: menuDugme
                            objectName: "asistanMenu"
                            icon.source: "qrc:/assets/_standart/svg/ikon/more_vert.svg"
                            icon.color: "white"
                            onClicked: menu.open()
                            Menu {
                                id: menu
                                y: menuDugme.height
                                background: Rectangle {
                                    implicitWidth: 240
                                    radius: 15
                                    color: Gorunum.koyu ? "#2C2C2C" : "white"
                                }
                                MenuItem {
                                    objectName: "asistanMenuOgreticiler"
                                    text: Metin.genel.ogreticiler
                                    icon.source: "qrc:/assets/_standart/svg/ikon/view_in_ar.svg"
                                    onTriggered: kok.controller.menuSecildi(1)
                                }
                                MenuItem {
                                    objectName: "asistanMenuYenilikler"
                                    text: Metin.genel.yenilikler
                                    icon.source: "qrc:/assets/_standart/svg/ikon/library_add.svg"
                                    onTriggered: kok.controller.menuSecildi(2)
                                }
                                MenuItem {
                                    objectName: "asistanMenuAyar"
                                    text: Metin.doldur("itemAyarlari", Metin.genel.asistan)
                                    icon.source: "qrc:/assets/_standart/svg/ikon/settings.svg"
                                    onTriggered: kok.controller.menuSecildi(3)
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
                }
                OgreticiAramaAlani {
                    controller: kok.controller
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.topMargin: 4
                    Layout.bottomMargin: 12
                }
            }
        }

        Flickable {
            id: liste
            objectName: "asistanListe"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: Math.max(height, sutun.implicitHeight + 8)
            clip: true

            // Outside the chips, a tap closes the card.
            MouseArea {
                objectName: "asistanBosAlan"
                width: liste.width
                height: liste.contentHeight
                onClicked: kok.controller.onKapat()
            }

            ColumnLayout {
                id: sutun
                width: liste.width
                spacing: 0
                OgreticiCipKarti {
                    objectName: "konularKarti"
                    baslik: Metin.genel.konular
                    bosluk: 4
                    visible: model.length > 0
                    model: kok.controller ? kok.controller.gruplarModel : []
                    onSecildi: (i) => kok.controller.grupSecildi(i)
                }
                OgreticiCipKarti {
                    objectName: "populerKarti"
                    baslik: Metin.genel.populerOgreticiler
                    bosluk: 4
                    visible: model.length > 0
                    model: kok.controller ? kok.controller.populerlerModel : []
                    onSecildi: (i) => kok.controller.populerSecildi(i)
                }
                OgreticiCipKarti {
                    objectName: "tumKarti"
                    baslik: Metin.genel.tumOgreticiler
                    bosluk: 4
                    model: kok.controller ? kok.controller.ogreticilerModel : []
                    onSecildi: (i) => kok.controller.ogreticiSecildi(i)
                }
            }
        }
    }
}
