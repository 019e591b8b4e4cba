import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

// Every language name of the table, to see that each script has a font.
Page {
    property var adlar: []
    background: Rectangle { color: Gorunum.sayfaRengi }
    GridLayout {
        anchors.fill: parent
        anchors.margins: 12
        columns: 5
        rowSpacing: 2
        columnSpacing: 12
        Repeater {
            model: adlar
            delegate: Label {
                required property var modelData
                text: modelData
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 17 * Gorunum.olcek
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
        }
    }
}
