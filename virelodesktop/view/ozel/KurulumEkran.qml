import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml/kit" as Kit

// Pairing: the steps, the board's name and the QR code under its cover.
Item {
    id: kok
    objectName: "kurulumEkran"
    property var controller

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    Rectangle {
        id: kart
        anchors.fill: parent
        anchors.margins: 2
        radius: 16
        color: "white"
        border.color: "#26000000"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Label {
                objectName: "baslik"
                Layout.fillWidth: true
                text: String(Metin.uygulama.akilliTahtayiOkulaBagla || "").toUpperCase()
                font.pixelSize: 28 * Gorunum.olcek
                font.bold: true
                color: "#1C1B1F"
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 24

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 2
                    spacing: 12
                    Repeater {
                        model: [Metin.uygulama.okulaBaglaAdim1, Metin.uygulama.okulaBaglaAdim2,
                                Metin.uygulama.okulaBaglaAdim3, Metin.uygulama.okulaBaglaAdim4]
                        delegate: Label {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            text: Gorunum.toStringDil((index + 1) + ". ") + modelData
                            font.pixelSize: 22 * Gorunum.olcek
                            font.weight: Font.Normal
                            color: "#1C1B1F"
                            wrapMode: Text.Wrap
                        }
                    }
                    Item { Layout.fillHeight: true }
                }

                ColumnLayout {
                    Layout.preferredWidth: 316
                    Layout.maximumWidth: 316
                    Layout.fillHeight: true
                    spacing: 4

                    TextField {
                        id: adAlani
                        objectName: "tahtaAdiAlani"
                        Layout.fillWidth: true
                        text: kok.controller ? kok.controller.tahtaAdi : ""
                        color: "#1C1B1F"
                        Material.theme: Material.Light
                        readonly property bool hatali: kok.controller ? kok.controller.adHatali : false
                        background: Rectangle {
                            color: Gorunum.dolguRengi
                            radius: 4
                            border.width: adAlani.activeFocus ? 2 : 1
                            border.color: adAlani.hatali ? "#B3261E"
                                        : (adAlani.activeFocus ? Gorunum.birincilRenk : "#79747E")
                        }
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 24
                        bottomPadding: 8
                        onTextEdited: kok.controller.tahtaAdi = text

                        // A label, not a placeholder: it moves up over the name and stays.
                        Label {
                            id: adEtiketi
                            objectName: "tahtaAdiEtiketi"
                            readonly property bool yukarida: adAlani.activeFocus || adAlani.text.length > 0
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: adAlani.leftPadding
                            anchors.rightMargin: adAlani.rightPadding
                            y: yukarida ? 6 : (adAlani.height - height) / 2
                            text: Metin.uygulama.akilliTahtaAdi
                            font.pixelSize: (yukarida ? 12 : 16) * Gorunum.olcek
                            color: adAlani.hatali ? "#B3261E" : (adAlani.activeFocus ? Gorunum.birincilRenk : "#49454F")
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            Behavior on y { NumberAnimation { duration: 120 } }
                        }
                    }
                    Label {
                        objectName: "adHataMetni"
                        visible: kok.controller && kok.controller.adHatali
                        text: Metin.genel.bosBirakmayiniz
                        color: "#B3261E"
                        font.pixelSize: 12 * Gorunum.olcek
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 200
                        Image {
                            id: qr
                            objectName: "qrResmi"
                            anchors.centerIn: parent
                            readonly property real kenar: Math.min(parent.width, parent.height, 300)
                            width: kenar
                            height: kenar
                            sourceSize.width: 300
                            sourceSize.height: 300
                            fillMode: Image.PreserveAspectFit
                            smooth: false
                            cache: false
                            // The code fills the square under the cover; the white card around it is its quiet zone.
                            source: kok.controller && kok.controller.qrMetni !== ""
                                    ? "image://qr/" + encodeURIComponent(kok.controller.qrMetni) + "?bosluk=0" : ""
                        }
                        Rectangle {
                            objectName: "qrOrtusu"
                            anchors.centerIn: parent
                            width: qr.kenar
                            height: qr.kenar
                            visible: !(kok.controller && kok.controller.gosteriliyor)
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
                                onClicked: kok.controller.kodAlBaslat()
                            }
                        }
                    }
                }
            }
        }

        Kit.Loader {
            anchors.fill: parent
            gorunur: kok.controller ? kok.controller.mesgul : false
        }
    }
}
