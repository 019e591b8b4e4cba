import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// The tutorial viewer: a bar, one swipeable page per step and a row of dots.
Rectangle {
    id: kok
    objectName: "ogreticiDetayEkran"
    property var controller
    readonly property bool yuklendi: controller ? controller.yuklendiMi : false
    color: "black"

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: kok.yuklendi

        // The bar: minimise at the start, close / captions / info in the middle, the video at the end.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.implicitHeight + 8
            color: Qt.rgba(0.5, 0.5, 0.5, 0.1)
            Item {
                id: bar
                anchors.fill: parent
                anchors.margins: 4
                implicitHeight: 44
                ToolButton {
                    objectName: "kucultDugme"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: Ikon { ad: "minimize"; boyut: 28; color: "white" }
                    onClicked: kok.controller.kapat(true)
                }
                Row {
                    anchors.centerIn: parent
                    ToolButton {
                        objectName: "kapatDugme"
                        contentItem: Ikon { ad: "close"; color: "white" }
                        onClicked: kok.controller.kapat(false)
                    }
                    ToolButton {
                        objectName: "aciklamaDugme"
                        contentItem: Ikon {
                            ad: kok.controller && kok.controller.aciklamaGoster ? "speaker_notes" : "speaker_notes_off"
                            color: "white"
                        }
                        onClicked: kok.controller.aciklamaDegistir()
                    }
                    ToolButton {
                        objectName: "bilgiDugme"
                        contentItem: Ikon { ad: "info"; color: "white" }
                        onClicked: kok.controller.bilgiGoster()
                    }
                }
                Button {
                    objectName: "videoDugme"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: kok.controller ? kok.controller.videoUrl !== "" : false
                    flat: true
                    text: Metin.genel.videoIzle
                    Material.foreground: "white"
                    background: Rectangle {
                        implicitHeight: 36
                        radius: 8
                        color: "transparent"
                        border.color: "white"
                        border.width: 1
                    }
                    onClicked: kok.controller.videoIzle()
                }
            }
        }

        SwipeView {
            id: sayfalar
            objectName: "sayfalar"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: kok.controller ? kok.controller.baslangicSayfa : 0
            onCurrentIndexChanged: if (kok.controller && kok.yuklendi) kok.controller.aktifSayfa = currentIndex

            Repeater {
                model: kok.controller ? kok.controller.sayfalar : []
                delegate: Item {
                    id: sayfa
                    required property var modelData
                    required property int index
                    readonly property bool gosteriliyor: SwipeView.isCurrentItem
                    property real pay: gosteriliyor ? 10 : 20
                    Behavior on pay { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }

                    Item {
                        anchors.fill: parent
                        anchors.margins: sayfa.pay
                        Image {
                            objectName: "sayfaResmi"
                            anchors.fill: parent
                            source: sayfa.modelData.resim
                            fillMode: Image.PreserveAspectFit
                            asynchronous: false
                            MouseArea { anchors.fill: parent; onClicked: kok.controller.aciklamaDegistir() }
                        }
                        Rectangle {
                            objectName: "aciklamaKarti"
                            visible: kok.controller ? kok.controller.aciklamaGoster : false
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.leftMargin: 20
                            anchors.rightMargin: 20
                            anchors.bottomMargin: 40
                            height: aciklamaMetni.implicitHeight + 32
                            radius: 10
                            color: Qt.rgba(1, 1, 1, 0.94)
                            // The shadow: black at 40 %, spread 5, blur 5, 3 down.
                            Rectangle {
                                z: -1
                                x: -5; y: -2
                                width: parent.width + 10; height: parent.height + 10
                                radius: 15
                                color: Qt.rgba(0, 0, 0, 0.4)
                                opacity: 0.6
                            }
                            Text {
                                id: aciklamaMetni
                                anchors.fill: parent
                                anchors.margins: 16
                                text: sayfa.modelData.aciklama
                                textFormat: Text.PlainText
                                color: "black"
                                font.pixelSize: 20 * Gorunum.olcek
                                font.weight: Font.Medium
                                wrapMode: Text.WordWrap
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            MouseArea { anchors.fill: parent; onClicked: kok.controller.aciklamaDegistir() }
                        }
                    }
                }
            }
        }

        // One dot per page.
        Row {
            objectName: "noktalar"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            Repeater {
                model: kok.controller ? kok.controller.sayfalar.length : 0
                delegate: Rectangle {
                    required property int index
                    width: 16; height: 16
                    color: "transparent"
                    Rectangle {
                        anchors.centerIn: parent
                        width: 10; height: 10; radius: 5
                        color: index === (kok.controller ? kok.controller.aktifSayfa : -1)
                               ? Material.accent : Qt.rgba(Material.accent.r, Material.accent.g, Material.accent.b, 111 / 255)
                    }
                }
            }
        }
    }

    Kit.Loader {
        anchors.fill: parent
        gorunur: !kok.yuklendi
    }
}
