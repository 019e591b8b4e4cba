import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Virelo.Arayuz

// Bottom to top: the screen stack, the dialog layer, the notice layer (these
// three inside the capture frame), then the three overlay layers. While the
// window is too small to read them in (the open board's strip) and the program
// allows it, dialogs and notices are drawn in windows of their own instead,
// and the window's own controls stay free to use.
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

    readonly property bool ayriPencerede: AnaUygulama.ayriPencereSerbest && (width < 360 || height < 240)
    // Clear of the strip at the right edge, with a margin.
    readonly property int _kenarPayi: 110
    readonly property size _ekran: Qt.size(screen ? screen.width : 1280, screen ? screen.height : 800)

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
                etkin: !pencere.ayriPencerede
                visible: etkin
            }

            BildirimCubugu {
                objectName: "bildirimKatmani"
                anchors.fill: parent
                visible: !pencere.ayriPencerede
                ustPay: Bildirimler.pencereUstPayi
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

    MesajPenceresi {
        objectName: "dialogPenceresi"
        title: pencere.title
        transientParent: pencere
        istenen: pencere.ayriPencerede && DialogHost.dialoglar.length > 0
        readonly property int en: Math.min(720, pencere._ekran.width - 2 * pencere._kenarPayi)
        readonly property int boy: Math.min(540, pencere._ekran.height - 64)
        alan: Qt.rect((pencere._ekran.width - en) / 2, (pencere._ekran.height - boy) / 2, en, boy)
        DialogKatmani {
            anchors.fill: parent
            etkin: pencere.ayriPencerede
        }
    }

    MesajPenceresi {
        objectName: "bildirimPenceresi"
        title: pencere.title
        transientParent: pencere
        odakAlir: false
        istenen: pencere.ayriPencerede && Bildirimler.gorunur
        readonly property int en: Math.min(740, pencere._ekran.width - 2 * pencere._kenarPayi)
        alan: Qt.rect((pencere._ekran.width - en) / 2, 0, en, ayriBildirim.gerekenYukseklik)
        BildirimCubugu {
            id: ayriBildirim
            anchors.fill: parent
        }
    }

    Connections {
        target: Navigasyon
        function onItildi(kaynak, ozellikler) { yigin.push(kaynak, ozellikler) }
        function onGeriAlindi() { yigin.pop() }
        function onTumuDegistirildi(kaynak, ozellikler) { yigin.replace(null, kaynak, ozellikler) }
    }
}
