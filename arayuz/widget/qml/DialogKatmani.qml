import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz

// One barrier and one dialog per open request, in the order they were opened.
// Only one layer draws them at a time: the others are not etkin.
Item {
    id: katman
    property bool etkin: true

    Repeater {
        model: katman.etkin ? DialogHost.dialoglar : []
        delegate: Item {
            id: kat
            required property var modelData
            width: katman.width
            height: katman.height
            // Screens pushed over a dialog that belongs to a screen cover it.
            visible: kat.modelData.ekranDerinligi < 0 || kat.modelData.ekranDerinligi >= Navigasyon.derinlik

            Rectangle {
                anchors.fill: parent
                color: kat.modelData.barrierRengi
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { NumberAnimation { duration: 150 } }
                MouseArea {
                    anchors.fill: parent
                    onClicked: kat.modelData.disariTiklandi()
                }
            }

            Loader {
                id: icerik
                anchors.fill: parent
                source: {
                    switch (kat.modelData.tur) {
                    case "onay": return "OnayDialog.qml"
                    case "sure": return "SureDialog.qml"
                    case "altMenu": return "AltMenu.qml"
                    case "radio": return "RadioDialog.qml"
                    }
                    return kat.modelData.kaynak
                }
                onLoaded: item.istek = kat.modelData
            }
        }
    }
}
