import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// A page of the carousel: sender and age, a divider, the body in summary.
Item {
    id: kok
    property var mesaj
    // {gonderen, yas}: follows the clock and the language.
    property var metin
    signal tiklandi()

    Pane {
        anchors.fill: parent
        anchors.margins: 4
        padding: 16
        background: Rectangle {
            radius: 20
            color: Gorunum.koyu ? "#1E1E1E" : "white"
            border.color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "gonderen"
                    Layout.fillWidth: true
                    text: kok.metin ? kok.metin.gonderen : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 22 * Gorunum.olcek
                    font.weight: 500
                    color: Material.accent
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Label {
                    objectName: "yas"
                    text: kok.metin ? Gorunum.toStringDil(kok.metin.yas) : ""
                    font.pixelSize: 22 * Gorunum.olcek
                    font.weight: 500
                    color: Material.accent
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Material.dividerColor }
            MesajIcerikWidget {
                id: icerik
                Layout.fillWidth: true
                Layout.fillHeight: true
                govde: kok.mesaj ? kok.mesaj.govde : ""
                ozetMod: true
            }
        }
    }
    // Over the card, so the card's own controls (the pane, the body's scroller) cannot
    // take the tap first; a tap that the body opens as an address is left to it.
    Item {
        anchors.fill: parent
        z: 1
        TapHandler {
            onTapped: (nokta) => {
                if (!icerik.linkVar(nokta.scenePosition)) kok.tiklandi()
            }
        }
    }
}
