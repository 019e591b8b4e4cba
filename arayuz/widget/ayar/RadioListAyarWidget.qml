import QtQuick
import Virelo.Arayuz

// The picker tile; the controller decides the rows, the value and what a choice does.
AyarSatiri {
    id: kok
    objectName: "radioListAyar"
    property QtObject controller

    ikon: controller ? controller.ikon : ""
    baslik: controller ? controller.baslik : ""
    altBaslik: controller ? controller.altBaslik : ""
    altBaslikVar: controller ? controller.altBaslikVar : false
    onClicked: if (controller) controller.tiklandi()
    Component.onCompleted: if (controller) controller.sahiplen(kok)
}
