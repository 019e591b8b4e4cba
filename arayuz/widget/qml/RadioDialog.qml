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
        delegate: RadioDelegate {
            id: satir
            required property var modelData
            required property int index
            Layout.fillWidth: true
            checked: modelData.secili
            // The choice is the controller's; the row only reports the tap.
            checkable: false
            onClicked: kok.istek.satirTiklandi(index)
            contentItem: ColumnLayout {
                spacing: 2
                Label {
                    text: satir.modelData.baslik
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    leftPadding: satir.mirrored ? satir.indicator.width + satir.spacing : 0
                    rightPadding: satir.mirrored ? 0 : satir.indicator.width + satir.spacing
                }
                Label {
                    visible: satir.modelData.altBaslik !== undefined
                    text: satir.modelData.altBaslik !== undefined ? satir.modelData.altBaslik : ""
                    opacity: 0.7
                    font.pixelSize: 12 * Gorunum.olcek
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    leftPadding: satir.mirrored ? satir.indicator.width + satir.spacing : 0
                    rightPadding: satir.mirrored ? 0 : satir.indicator.width + satir.spacing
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
