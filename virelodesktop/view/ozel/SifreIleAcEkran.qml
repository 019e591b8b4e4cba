import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// Opening with a numeric code: the code's field and a keypad on a card.
Page {
    id: kok
    objectName: "sifreIleAcEkran"
    property var controller
    readonly property var sifre: controller ? controller.sifreController : null

    Component.onCompleted: if (controller) controller.onReady()
    // Typing goes to the field from the start, and again when the screen is back on top.
    StackView.onActivated: alan.forceActiveFocus()
    Component.onDestruction: if (controller) controller.onClose()

    // One keypad key.
    function ac(tus, isSil, isTamam) {
        if (kok.controller) kok.controller.ac(tus, isSil, isTamam)
    }

    // Return and Enter on a keyboard are the done key; a key held down
    // sends one code, not one per repeat.
    Keys.onReturnPressed: (olay) => kok._klavyeTamam(olay)
    Keys.onEnterPressed: (olay) => kok._klavyeTamam(olay)
    function _klavyeTamam(olay) {
        olay.accepted = true
        if (!olay.isAutoRepeat) kok.ac("", false, true)
    }

    background: Rectangle { color: Gorunum.sayfaRengi }

    header: AppBarOzel {
        baslik: Metin.uygulama.sifreIleAc
        solDugme: Component {
            ToolButton {
                objectName: "geriDugme"
                contentItem: Ikon {
                    ad: "arrow_back"
                    color: "white"
                    mirror: Gorunum.rtl
                }
                onClicked: Navigasyon.geri()
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, kart.height + 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Pane {
            id: kart
            objectName: "sifreKarti"
            width: 350
            x: (parent.width - width) / 2
            y: Math.max(16, (Math.max(parent.height, height + 32) - height) / 2)
            padding: 16
            Material.elevation: 2
            background: Rectangle {
                radius: 12
                color: Gorunum.koyu ? "#1E1E1E" : "white"
                border.color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
            }

            ColumnLayout {
                width: parent.width
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        objectName: "sifreEtiketi"
                        Layout.fillWidth: true
                        text: Metin.genel.sifre
                        color: alan.activeFocus ? Gorunum.birincilRenk : (Gorunum.koyu ? "#CAC4D0" : "#49454F")
                        font.pixelSize: 12 * Gorunum.olcek
                        horizontalAlignment: Text.AlignLeft
                    }
                    TextField {
                        id: alan
                        objectName: "sifreAlani"
                        Layout.fillWidth: true
                        inputMethodHints: Qt.ImhDigitsOnly
                        font.pixelSize: 22 * Gorunum.olcek
                        font.letterSpacing: 1
                        leftPadding: 12
                        rightPadding: 12
                        horizontalAlignment: TextInput.AlignLeft
                        background: Rectangle {
                            implicitHeight: 56
                            color: Gorunum.dolguRengi
                            radius: 4
                            border.width: alan.activeFocus ? 2 : 1
                            border.color: bosUyarisi.visible ? "#B3261E"
                                        : (alan.activeFocus ? Gorunum.birincilRenk : "#79747E")
                        }
                        Component.onCompleted: text = kok.sifre ? kok.sifre.metin : ""
                        onTextEdited: {
                            if (!kok.controller || !kok.sifre) return
                            const bicimli = kok.controller.bicimle(text)
                            if (bicimli !== text) {
                                text = bicimli
                                cursorPosition = text.length
                            }
                            kok.sifre.metin = text
                        }
                        Connections {
                            target: kok.sifre
                            function onDegisti() {
                                if (alan.text !== kok.sifre.metin) {
                                    alan.text = kok.sifre.metin
                                    alan.cursorPosition = alan.text.length
                                }
                            }
                        }
                    }
                    Label {
                        id: bosUyarisi
                        objectName: "bosUyarisi"
                        Layout.fillWidth: true
                        visible: kok.sifre !== null && kok.sifre.degistirildi && kok.sifre.metin === ""
                        text: Metin.genel.bosBirakmayiniz
                        color: "#B3261E"
                        font.pixelSize: 12 * Gorunum.olcek
                        horizontalAlignment: Text.AlignLeft
                    }
                }

                GridLayout {
                    objectName: "tusTakimi"
                    Layout.fillWidth: true
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    // Digits stay in this order in either direction.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true

                    Repeater {
                        model: [
                            {"tus": "1"}, {"tus": "2"}, {"tus": "3"},
                            {"tus": "4"}, {"tus": "5"}, {"tus": "6"},
                            {"tus": "7"}, {"tus": "8"}, {"tus": "9"},
                            {"tus": "", "sil": true}, {"tus": "0"}, {"tus": "", "tamam": true}
                        ]
                        delegate: GetKey {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            Layout.preferredHeight: 88
                            tus: modelData.tus
                            isSil: modelData.sil === true
                            isTamam: modelData.tamam === true
                        }
                    }
                }
            }
        }
    }

    // One key: a light teal tile with a digit or an icon.
    component GetKey: ItemDelegate {
        id: tusKutu
        property string tus
        property bool isSil: false
        property bool isTamam: false
        objectName: isSil ? "tusSil" : (isTamam ? "tusTamam" : "tus" + tus)
        // A tap on a key leaves the keyboard with the field.
        focusPolicy: Qt.NoFocus
        padding: 0
        background: Rectangle {
            radius: 8
            color: tusKutu.down ? Qt.darker("#B2DFDB", 1.08) : "#B2DFDB"
        }
        contentItem: Text {
            text: tusKutu.isSil ? "\ue14a" : (tusKutu.isTamam ? "\ue876" : Gorunum.toStringDil(tusKutu.tus))
            font.family: tusKutu.isSil || tusKutu.isTamam ? "Material Icons" : Qt.application.font.family
            font.pixelSize: tusKutu.isSil || tusKutu.isTamam ? 55 : 57 * Gorunum.olcek
            font.weight: 500
            color: "#DD000000"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: kok.ac(tus, isSil, isTamam)
    }
}
