import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

DialogCerceve {
    id: kok
    property var istek
    baslik: istek ? istek.baslik : ""

    Repeater {
        model: kok.istek ? kok.istek.satirlar : []
        delegate: ItemDelegate {
            id: satir
            required property var modelData
            required property int index
            Layout.fillWidth: true
            highlighted: modelData.secili
            // The choice is the controller's; the row only reports the tap.
            onClicked: kok.istek.satirTiklandi(index)
            contentItem: RowLayout {
                spacing: 16
                RadioButton {
                    checked: satir.modelData.secili
                    checkable: false
                    padding: 0
                    onClicked: kok.istek.satirTiklandi(satir.index)
                    Layout.alignment: Qt.AlignVCenter
                    Material.accent: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        text: satir.modelData.baslik
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        visible: satir.modelData.altBaslik !== undefined
                        text: satir.modelData.altBaslik !== undefined ? satir.modelData.altBaslik : ""
                        horizontalAlignment: Text.AlignLeft
                        opacity: 0.7
                        font.pixelSize: 12 * Gorunum.olcek
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    butonlar: [
        Button {
            visible: kok.istek && kok.istek.iptalVar
            text: kok.istek ? kok.istek.iptalYazi : ""
            flat: true
            onClicked: kok.istek.iptalBasildi()
        },
        Button {
            visible: kok.istek && kok.istek.tamamVar
            text: kok.istek ? kok.istek.tamamYazi : ""
            flat: true
            onClicked: kok.istek.tamamBasildi()
        }
    ]
}
