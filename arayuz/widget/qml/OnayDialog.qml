import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz

DialogCerceve {
    id: kok
    property var istek
    baslik: istek ? istek.baslik : ""
    baslikVar: istek ? istek.baslikVar : false

    Label {
        visible: kok.istek && kok.istek.mesajVar
        text: kok.istek ? kok.istek.mesaj : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Loader {
        id: detay
        visible: status === Loader.Ready
        Layout.fillWidth: true
        // The layer hands the request over after this view is made.
        function yukle() {
            const d = kok.istek ? kok.istek.mesajDetay : null
            if (d && d.kaynak && !item) setSource(d.kaynak, d.ozellikler)
        }
        Component.onCompleted: yukle()
    }
    onIstekChanged: detay.yukle()
    Label {
        horizontalAlignment: Text.AlignLeft
        visible: kok.istek && kok.istek.detayEkMetin !== ""
        text: kok.istek ? kok.istek.detayEkMetin : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    butonlar: [
        Button {
            objectName: "olumsuzButon"
            visible: kok.istek && kok.istek.olumsuzVar
            text: kok.istek ? kok.istek.olumsuzYazi : ""
            flat: true
            onClicked: kok.istek.olumsuzBasildi()
        },
        Button {
            objectName: "olumluButon"
            visible: kok.istek && kok.istek.olumluVar
            text: kok.istek ? kok.istek.olumluYazi : ""
            flat: true
            onClicked: kok.istek.olumluBasildi()
        }
    ]
}
