import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// One settings row: an icon in the secondary colour, the title, and the value as a second line.
ItemDelegate {
    id: kok
    property string ikon
    property string baslik
    property string altBaslik
    property bool altBaslikVar: false
    readonly property color yaziRengi: Gorunum.koyu ? "white" : "#DE000000"

    implicitHeight: Math.max(56, icerik.implicitHeight + 16)
    Layout.fillWidth: true

    contentItem: RowLayout {
        id: icerik
        spacing: 24
        Ikon {
            ad: kok.ikon
            color: Material.accent
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                objectName: "ayarBaslik"
                text: kok.baslik
                color: kok.yaziRengi
                font.pixelSize: 16 * Gorunum.olcek
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "ayarAltBaslik"
                visible: kok.altBaslikVar
                text: kok.altBaslik
                color: kok.yaziRengi
                opacity: 0.7
                font.pixelSize: 14 * Gorunum.olcek
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}
