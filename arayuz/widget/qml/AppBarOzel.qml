import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

// An app bar with curved bottom corners and an optional tab bar under it.
Item {
    id: kok
    property Component solDugme
    property string baslik
    property Component baslikGorunum
    property list<Component> eylemler
    property Component sekmeler
    property int yukselti: 4
    property real yaricap: -1
    property color renk: Gorunum.birincilRenk

    implicitHeight: KitKarar.tolbarHeightKatsayi(sekmeler !== null)
    height: implicitHeight

    Pane {
        anchors.fill: parent
        padding: 0
        Material.elevation: kok.yukselti
        background: Rectangle {
            color: kok.renk
            radius: KitKarar.ozelCubukYaricap(kok.yaricap, Gorunum.modern)
            Rectangle { width: parent.width; height: parent.radius; color: parent.color; visible: parent.radius > 0 }
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                // With tabs the 78.4 split as 42.4 for the bar and 36 for the tabs.
                Layout.preferredHeight: kok.sekmeler ? kok.height - 36 : kok.height
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                Loader { sourceComponent: kok.solDugme; visible: kok.solDugme !== null }
                Loader {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    sourceComponent: kok.baslikGorunum ? kok.baslikGorunum : varsayilanBaslik
                }
                Repeater {
                    model: kok.eylemler
                    delegate: Loader { required property Component modelData; sourceComponent: modelData }
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                sourceComponent: kok.sekmeler
                visible: kok.sekmeler !== null
            }
        }
    }

    Component {
        id: varsayilanBaslik
        Label {
            horizontalAlignment: Text.AlignLeft
            text: kok.baslik
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18 * Gorunum.olcek
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }
}
