import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/virelodesktop/view/ana"

// One message whole: sender and age in the title, the body in a card.
Page {
    id: ekran
    objectName: "mesajDetayEkran"
    property var controller
    background: Rectangle { color: Gorunum.sayfaRengi }

    header: ToolBar {
        height: 56
        background: Rectangle { color: Gorunum.birincilRenk }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 8
            ToolButton {
                objectName: "kapatDugme"
                icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
                icon.color: "white"
                ToolTip.visible: hovered
                ToolTip.text: Metin.genel.kapat
                onClicked: ekran.controller.kapat()
            }
            Label {
                objectName: "gonderen"
                text: ekran.controller ? ekran.controller.gonderen : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18 * Gorunum.olcek
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "yas"
                text: ekran.controller ? Gorunum.toStringDil(ekran.controller.yas) : ""
                color: "white"
                font.pixelSize: 16 * Gorunum.olcek
            }
        }
    }

    Pane {
        anchors.fill: parent
        anchors.margins: 10
        padding: 4
        background: Rectangle {
            radius: 12
            color: Gorunum.koyu ? "#1E1E1E" : "white"
            border.color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
        }
        MesajIcerikWidget {
            objectName: "mesajIcerik"
            anchors.fill: parent
            govde: ekran.controller ? ekran.controller.govde : ""
            ozetMod: false
        }
    }
}
