import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// The countdown: a large clock of sliding digits and its buttons on black.
Rectangle {
    id: kok
    property var controller
    color: "black"

    Component.onCompleted: if (controller) controller.onReady()

    // Long press or double tap anywhere closes the screen.
    TapHandler {
        onDoubleTapped: kok.controller.onClose()
        onLongPressed: kok.controller.onClose()
    }

    Text {
        objectName: "geriSayimKapat"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        text: "\ue5c9"  // cancel
        font.family: "Material Icons"
        font.pixelSize: 48
        color: "#F23333"
        TapHandler { onTapped: kok.controller.onClose() }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 48

        Row {
            id: saat
            objectName: "geriSayimSaat"
            Layout.alignment: Qt.AlignHCenter
            visible: kok.controller && kok.controller.isGoster
            spacing: 12
            // A clock reads from left to right in every language.
            LayoutMirroring.enabled: false
            Repeater {
                model: kok.controller ? kok.controller.saatMetni.split("") : []
                delegate: Item {
                    required property string modelData
                    readonly property bool ayrac: modelData === ":"
                    // The boxes grow with the text scale, so the digits keep fitting.
                    width: (ayrac ? 60 : 150) * Gorunum.olcek
                    height: 220 * Gorunum.olcek
                    Rectangle {
                        anchors.fill: parent
                        visible: !parent.ayrac
                        radius: 16
                        color: "#F23333"
                        clip: true
                        // A new digit slides in from above.
                        Text {
                            id: rakam
                            objectName: "geriSayimRakam"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            color: "white"
                            font.bold: true
                            font.pixelSize: 180 * Gorunum.olcek
                            y: (parent.height - height) / 2
                            Behavior on text {
                                SequentialAnimation {
                                    NumberAnimation { target: rakam; property: "y"; to: -rakam.height; duration: 0 }
                                    PropertyAction {}
                                    NumberAnimation {
                                        target: rakam; property: "y"
                                        to: (rakam.parent.height - rakam.height) / 2
                                        duration: 250; easing.type: Easing.OutCubic
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: parent.ayrac
                        text: ":"
                        color: "black"
                        style: Text.Outline
                        styleColor: "#F23333"
                        font.bold: true
                        font.pixelSize: 180 * Gorunum.olcek
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 32
            Button {
                objectName: "geriSayimDurdur"
                visible: kok.controller && kok.controller.isCalisiyor
                text: kok.controller ? kok.controller.durdurMetni : ""
                font.pixelSize: 28 * Gorunum.olcek
                padding: 24
                onClicked: kok.controller.durdur()
            }
            Button {
                objectName: "geriSayimBaslat"
                visible: kok.controller && !kok.controller.isCalisiyor
                text: kok.controller ? kok.controller.baslatMetni : ""
                font.pixelSize: 28 * Gorunum.olcek
                padding: 24
                onClicked: kok.controller.baslat()
            }
            Button {
                objectName: "geriSayimAyarla"
                text: kok.controller ? kok.controller.ayarlaMetni : ""
                font.pixelSize: 28 * Gorunum.olcek
                padding: 24
                onClicked: kok.controller.onSureAyarla()
            }
        }
    }
}
