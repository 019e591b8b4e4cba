import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz

// Bottom to top: the screen stack, the dialog layer, the notice layer (these
// three inside the capture frame), then the three overlay layers.
ApplicationWindow {
    id: pencere
    objectName: "anaPencere"
    visible: true
    width: 1280
    height: 800
    title: Gorunum.uygulamaAdi
    color: Gorunum.sayfaRengi

    Material.theme: Gorunum.koyu ? Material.Dark : Material.Light
    Material.primary: Gorunum.birincilRenk
    Material.accent: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk
    font.pixelSize: 14 * Gorunum.olcek
    // On the window, not on a screen's item: drop-down lists, menus, drawers and tooltips
    // lie in the window's overlay, outside the screens, and inherit it from here.
    LayoutMirroring.enabled: Gorunum.rtl
    LayoutMirroring.childrenInherit: true

    Item {
        id: kok
        anchors.fill: parent

        Item {
            id: yakalamaCercevesi
            objectName: "yakalamaCercevesi"
            anchors.fill: parent

            StackView {
                id: yigin
                objectName: "ekranYigini"
                anchors.fill: parent
            }

            DialogKatmani {
                objectName: "dialogKatmani"
                anchors.fill: parent
            }

            BildirimCubugu {
                objectName: "bildirimKatmani"
                anchors.fill: parent
            }
        }

        Loader {
            objectName: "mesajDugmeKatmani"
            anchors.fill: parent
            active: AnaUygulama.mesajDugmeKaynak.toString() !== ""
            source: AnaUygulama.mesajDugmeKaynak
        }
        Loader {
            objectName: "ogreticiDugmeKatmani"
            anchors.fill: parent
            active: AnaUygulama.ogreticiDugmeKaynak.toString() !== ""
            source: AnaUygulama.ogreticiDugmeKaynak
        }
        Loader {
            objectName: "asistanKatmani"
            anchors.fill: parent
            active: AnaUygulama.asistanKaynak.toString() !== ""
            source: AnaUygulama.asistanKaynak
        }
    }

    Connections {
        target: Navigasyon
        function onItildi(kaynak, ozellikler) { yigin.push(kaynak, ozellikler) }
        function onGeriAlindi() { yigin.pop() }
        function onTumuDegistirildi(kaynak, ozellikler) { yigin.replace(null, kaynak, ozellikler) }
    }
}
