import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import Virelo.Masaustu

// The locked main screen.
Item {
    id: kok
    objectName: "anaEkran"
    property var controller

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    Loader {
        anchors.fill: parent
        sourceComponent: kok.controller && kok.controller.saydam ? saydamGorunum : normalGorunum
    }

    Component {
        id: saydamGorunum
        Item {
            objectName: "saydamYuzey"
            MouseArea {
                anchors.fill: parent
                onClicked: kok.controller.saffaflikDegistir(false)
                onDoubleClicked: kok.controller.saffaflikDegistir(false)
                onPressAndHold: kok.controller.saffaflikDegistir(false)
            }
        }
    }

    Component {
        id: normalGorunum
        Page {
            id: sayfa
            background: Rectangle { color: Gorunum.sayfaRengi }

            header: ToolBar {
                height: 64
                background: Rectangle { color: Gorunum.birincilRenk }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    ToolButton {
                        objectName: "menuDugme"
                        icon.source: "qrc:/assets/_standart/svg/menu.svg"
                        icon.color: "white"
                        icon.width: 30
                        icon.height: 30
                        onClicked: cekmece.open()
                    }
                    Label {
                        objectName: "tahtaAdi"
                        Layout.fillWidth: true
                        text: kok.controller ? kok.controller.tahtaAdi : ""
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 22 * Gorunum.olcek
                        font.weight: 500
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                    ToolButton {
                        objectName: "gozDugme"
                        icon.source: "qrc:/assets/svg/gorunur.svg"
                        icon.color: "white"
                        icon.width: 30
                        icon.height: 30
                        onClicked: kok.controller.saffaflikDegistir(true)
                    }
                }
            }

            Drawer {
                id: cekmece
                objectName: "solMenu"
                width: Math.min(360, kok.width * 0.8)
                height: kok.height
                edge: Gorunum.rtl ? Qt.RightEdge : Qt.LeftEdge
                // A dialog opened from the menu lies under the drawer: while it shows,
                // the drawer stays open and lets the taps through to it.
                readonly property bool dialogAcik: DialogHost.dialoglar.length > 0
                modal: !dialogAcik
                closePolicy: dialogAcik ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                Loader {
                    anchors.fill: parent
                    // Made afresh each time the drawer opens.
                    active: cekmece.visible && kok.controller && kok.controller.solMenuKaynak.toString() !== ""
                    source: kok.controller ? kok.controller.solMenuKaynak : ""
                    onLoaded: if (item.kapatIstendi) item.kapatIstendi.connect(cekmece.close)
                }
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12

                Karusel {
                    objectName: "karusel"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    controller: kok.controller
                }

                Pane {
                    objectName: "linklerKarti"
                    Layout.fillWidth: true
                    padding: 6
                    contentHeight: 56
                    background: Rectangle {
                        radius: 12
                        color: Gorunum.koyu ? "#1E1E1E" : "white"
                        border.color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
                    }
                    ListView {
                        id: linkListesi
                        objectName: "linkListesi"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(contentWidth, parent.width)
                        height: 56
                        orientation: ListView.Horizontal
                        clip: true
                        model: kok.controller ? kok.controller.linkler : []
                        delegate: ToolButton {
                            required property var modelData
                            required property int index
                            width: 56
                            height: 56
                            contentItem: Text {
                                text: modelData.ikon
                                font.family: "Material Icons"
                                font.pixelSize: 32
                                color: Gorunum.koyu ? "white" : Gorunum.birincilRenk
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            // The school's title, drawn as it stands.
                            ToolTip {
                                id: ipucu
                                visible: parent.hovered
                                text: modelData.baslik
                                contentItem: Text {
                                    text: ipucu.text
                                    textFormat: Text.PlainText
                                    font: ipucu.font
                                    wrapMode: Text.Wrap
                                    color: ipucu.Material.foreground
                                }
                            }
                            onClicked: kok.controller.linkAc(index)
                        }
                    }
                }

                Label {
                    objectName: "saat"
                    Layout.fillWidth: true
                    text: kok.controller ? Gorunum.toStringDil(kok.controller.saatMetni) : ""
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 22 * Gorunum.olcek
                    font.weight: 500
                    color: Gorunum.koyu ? "white" : Gorunum.birincilRenk
                }
            }
        }
    }
}
