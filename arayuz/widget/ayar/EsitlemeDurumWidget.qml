import QtQuick
import Virelo.Arayuz

// The sync-now tile. yukleniyorSahibi is the settings screen's object holding the
// busy flag that its busy overlay watches; yukleniyorOzelligi names that property.
AyarSatiri {
    id: kok
    objectName: "esitlemeDurum"
    property QtObject yukleniyorSahibi
    property string yukleniyorOzelligi: "isYukleniyor"
    readonly property QtObject controller: durum

    EsitlemeDurumController {
        id: durum
        yukleniyorSahibi: kok.yukleniyorSahibi
        yukleniyorOzelligi: kok.yukleniyorOzelligi
    }

    ikon: "sync"
    baslik: durum.baslik
    altBaslik: durum.altBaslik
    altBaslikVar: durum.altBaslikVar
    onClicked: durum.tiklandi()
}
