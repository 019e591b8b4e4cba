import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// The empty-list placeholder.
Item {
    id: kok
    property string mesaj
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(kok.width - 32, 480)
        spacing: 0
        Ikon {
            ad: "shield_question"
            boyut: 48
            color: Material.accent
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 8
        }
        Label {
            text: kok.mesaj
            font.pixelSize: 16 * Gorunum.olcek
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.margins: 8
        }
    }
}
