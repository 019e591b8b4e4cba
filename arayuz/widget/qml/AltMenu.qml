import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// A bottom sheet: a pinned title bar in the primary colour and the rows under it.
Item {
    id: kok
    property var istek

    Rectangle {
        id: sayfa
        width: Math.min(kok.width, 640)
        anchors.horizontalCenter: parent.horizontalCenter
        height: Math.min(cubuk.height + satirlar.implicitHeight, kok.height * 0.8)
        y: kok.height
        Component.onCompleted: y = Qt.binding(() => kok.height - height)
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        color: Gorunum.koyu ? "#2C2C2C" : "#FFFFFF"
        radius: 15
        // Only the top corners are round.
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 15; color: parent.color }
        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.topMargin: cubuk.height
            contentHeight: satirlar.implicitHeight
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            ColumnLayout {
                id: satirlar
                width: parent.width
                spacing: 0
                Repeater {
                    model: kok.istek ? kok.istek.icerik : []
                    delegate: Loader {
                        required property var modelData
                        Layout.fillWidth: true
                        Component.onCompleted: setSource(modelData.kaynak, modelData.ozellikler)
                    }
                }
                Repeater {
                    model: kok.istek ? kok.istek.satirlar : []
                    delegate: ItemDelegate {
                        id: satir
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        onClicked: kok.istek.satirTiklandi(index)
                        contentItem: RowLayout {
                            spacing: 24
                            Loader {
                                visible: satir.modelData.leading !== undefined
                                Component.onCompleted: if (satir.modelData.leading !== undefined)
                                    setSource(satir.modelData.leading.kaynak, satir.modelData.leading.ozellikler)
                            }
                            Ikon {
                                visible: satir.modelData.leading === undefined && satir.modelData.ikon !== undefined
                                ad: satir.modelData.ikon !== undefined ? satir.modelData.ikon : ""
                                color: Gorunum.koyu ? "white" : "#555555"
                            }
                            Label {
                                horizontalAlignment: Text.AlignLeft
                                text: satir.modelData.baslik
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }

        // Pinned title bar, elevation 8.
        Pane {
            id: cubuk
            width: parent.width
            height: 56
            padding: 0
            Material.elevation: 8
            background: Rectangle {
                color: Gorunum.birincilRenk
                radius: 15
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 15; color: parent.color }
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: kok.istek ? kok.istek.baslik : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 18 * Gorunum.olcek
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "altMenuKapat"
                    icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
                    icon.color: "white"
                    onClicked: kok.istek.kapatBasildi()
                }
            }
        }
    }
}
