import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// A picker tile: icon, title and the chosen row; a tap opens the choices.
ItemDelegate {
    id: kok
    objectName: "listeAyarTile"
    property var tile
    width: parent ? parent.width : implicitWidth
    onClicked: if (tile) tile.tiklandi()

    contentItem: RowLayout {
        spacing: 24
        IconImage {
            source: kok.tile ? kok.tile.ikon : ""
            sourceSize.width: 24
            sourceSize.height: 24
            color: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                text: kok.tile ? kok.tile.baslik : ""
                font.pixelSize: 16 * Gorunum.olcek
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "altBaslik"
                visible: kok.tile ? kok.tile.altBaslikVar : false
                text: kok.tile ? kok.tile.altBaslik : ""
                font.pixelSize: 14 * Gorunum.olcek
                color: Material.secondaryTextColor
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}
