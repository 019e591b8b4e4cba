import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// An app bar that turns into a search field while its owner's isArama is set.
Item {
    id: kok
    // The owner of the search-mode flag (a list controller).
    property var controller
    property string baslik
    property Component solDugme
    property list<Component> eylemler
    property real yaricap: -1
    readonly property bool aramaModu: controller ? controller.isArama : false
    signal aramaMetni(string metin)
    signal kapandi()

    implicitHeight: KitKarar.aramaCubuguYukseklik()
    height: implicitHeight

    AppBarAramaDurum {
        id: durum
        aramaSahibi: kok.controller
        onAramaMetni: (m) => kok.aramaMetni(m)
        onKapandi: kok.kapandi()
    }

    // Normal bar, with bottom corners in the modern look or when a radius is given.
    Rectangle {
        id: normal
        objectName: "normalCubuk"
        anchors.fill: parent
        visible: !kok.aramaModu
        color: Gorunum.birincilRenk
        radius: KitKarar.aramaCubuguYaricap(kok.yaricap, Gorunum.modern)
        Rectangle { width: parent.width; height: parent.radius; color: parent.color; visible: parent.radius > 0 }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 4
            Loader {
                sourceComponent: kok.solDugme
                visible: kok.solDugme !== null
            }
            Label {
                horizontalAlignment: Text.AlignLeft
                text: kok.baslik
                color: "white"
                font.pixelSize: 18 * Gorunum.olcek
                font.weight: Font.Medium
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.leftMargin: kok.solDugme ? 8 : 12
            }
            Repeater {
                model: kok.eylemler
                delegate: Loader { required property Component modelData; sourceComponent: modelData }
            }
        }
    }

    // Search mode: black in the dark, white otherwise, no tint.
    Rectangle {
        id: arama
        objectName: "aramaCubugu"
        anchors.fill: parent
        visible: kok.aramaModu
        color: Gorunum.koyu ? "black" : "white"
        readonly property color yaziRengi: Gorunum.koyu ? "white" : "black"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            ToolButton {
                objectName: "aramaGeri"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: arama.yaziRengi
                onClicked: durum.geri()
            }
            TextField {
                id: alan
                objectName: "aramaAlani"
                Layout.fillWidth: true
                text: durum.metin
                onTextEdited: durum.metin = text
                placeholderText: Metin.genel.ara
                placeholderTextColor: Qt.rgba(arama.yaziRengi.r, arama.yaziRengi.g, arama.yaziRengi.b, 0.6)
                color: arama.yaziRengi
                font.pixelSize: 18 * Gorunum.olcek
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                horizontalAlignment: TextInput.AlignLeft
                background: Rectangle { color: arama.color; radius: 4 }
                onActiveFocusChanged: if (activeFocus) durum.bildir()
                // The selection toolbar: cut, paste and select-all, no copy.
                onPressAndHold: secimMenusu.popup()
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: secimMenusu.popup()
                }
                Menu {
                    id: secimMenusu
                    objectName: "aramaSecimMenusu"
                    // The toolkit's own words for a text field's menu, in the interface language;
                    // read again on every redraw, which follows a language change.
                    function kitMetni(kaynak) {
                        void Metin.genel
                        return qsTranslate("QLineEdit", kaynak).replace(/\s*\(&.\)/, "").replace(/&(.)/g, "$1")
                    }
                    MenuItem { text: secimMenusu.kitMetni("Cu&t"); enabled: alan.selectedText !== ""; onTriggered: { alan.cut(); durum.metin = alan.text } }
                    MenuItem { text: secimMenusu.kitMetni("&Paste"); enabled: alan.canPaste; onTriggered: { alan.paste(); durum.metin = alan.text } }
                    MenuItem { text: secimMenusu.kitMetni("Select All"); onTriggered: alan.selectAll() }
                }
            }
            ToolButton {
                objectName: "aramaTemizle"
                icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
                icon.color: arama.yaziRengi
                opacity: 0.6
                onClicked: durum.temizle()
            }
        }
    }

    onAramaModuChanged: if (aramaModu) alan.forceActiveFocus()
}
