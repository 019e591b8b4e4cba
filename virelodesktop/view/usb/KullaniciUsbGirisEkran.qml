import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// Sign-in for a USB key: the steps in the web interface and the QR code under its cover.
Page {
    id: ekran
    objectName: "kullaniciUsbGirisEkran"
    property var controller
    background: Rectangle { color: "white" }

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    // An inline icon on a small box tinted with the shadow colour.
    component SatirIkon: Rectangle {
        property alias metin: glif.text
        property alias kaynak: resim.source
        implicitWidth: 32
        implicitHeight: 32
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.10)
        Text {
            id: glif
            anchors.centerIn: parent
            visible: text !== ""
            font.family: "Material Icons"
            font.pixelSize: 22
            color: Gorunum.birincilRenk
        }
        IconImage {
            id: resim
            anchors.centerIn: parent
            width: 24
            height: 24
            sourceSize.width: 24
            sourceSize.height: 24
            color: Gorunum.birincilRenk
        }
    }
    component Paragraf: Label {
        font.pixelSize: 20 * Gorunum.olcek
        color: "#1C1B1F"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
    // A sentence inside a row of text and icons: as wide as it needs, at most the row.
    component Cumle: Paragraf {
        id: cumle
        width: Math.min(olcu.advanceWidth + 4, parent ? parent.width : olcu.advanceWidth + 4)
        TextMetrics { id: olcu; font: cumle.font; text: cumle.text }
    }

    header: AppBarOzel {
        yaricap: 0
        baslik: ekran.controller ? ekran.controller.baslikMetni : ""
        solDugme: Component {
            ToolButton {
                objectName: "kapatDugme"
                icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
                icon.color: "white"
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
                }
            },
            Component {
                Button {
                    objectName: "kapatYaziDugme"
                    flat: true
                    text: Metin.genel.kapat
                    Material.foreground: "white"
                    onClicked: ekran.controller.onKapat()
                }
            }
        ]
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            objectName: "baslik"
            Layout.fillWidth: true
            text: Metin.genel.oturumAcmanizGerekiyor
            font.pixelSize: 28 * Gorunum.olcek
            font.bold: true
            color: "#1C1B1F"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 24

            ColumnLayout {
                Layout.preferredWidth: (parent.width - 24) * 2 / 3
                Layout.maximumWidth: (parent.width - 24) * 2 / 3
                Layout.fillHeight: true
                spacing: 14
                Paragraf { Layout.fillWidth: true; text: Metin.genel.webArayuzOturumAcmaAciklama1 }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Cumle { text: Metin.genel.webArayuzOturumAcmaAciklama2Cumle1 }
                    SatirIkon { kaynak: "qrc:/assets/_standart/images/menu.png" }
                    Cumle { text: Metin.genel.webArayuzOturumAcmaAciklama2Cumle2 }
                    SatirIkon { metin: "\ue853" }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Cumle { text: Metin.genel.webArayuzOturumAcmaAciklama3 }
                    SatirIkon { metin: "\uf206" }
                }
                Paragraf { Layout.fillWidth: true; text: Metin.genel.webArayuzOturumAcmaAciklama4 }
                Item { Layout.fillHeight: true }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 300
                Image {
                    id: qr
                    objectName: "qrResmi"
                    anchors.centerIn: parent
                    width: 300
                    height: 300
                    sourceSize.width: 300
                    sourceSize.height: 300
                    smooth: false
                    cache: false
                    source: ekran.controller && ekran.controller.qrMetni !== ""
                            ? "image://qr/" + encodeURIComponent(ekran.controller.qrMetni) : ""
                }
                Rectangle {
                    objectName: "qrOrtusu"
                    anchors.centerIn: parent
                    width: 300
                    height: 300
                    visible: !(ekran.controller && ekran.controller.gosteriliyor)
                    color: Qt.rgba(1, 1, 1, 0.87)
                    ColumnLayout {
                        anchors.centerIn: parent
                        width: parent.width - 24
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: "\ue8f5"
                            font.family: "Material Icons"
                            font.pixelSize: 48
                            color: "#49454F"
                        }
                        Label {
                            Layout.fillWidth: true
                            text: Metin.genel.qrKoduGormekIcinTikla
                            color: "#49454F"
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            font.pixelSize: 16 * Gorunum.olcek
                        }
                    }
                    MouseArea {
                        objectName: "qrOrtusuAlani"
                        anchors.fill: parent
                        onClicked: ekran.controller.kodAlBaslat()
                    }
                }
            }
        }
    }
}
