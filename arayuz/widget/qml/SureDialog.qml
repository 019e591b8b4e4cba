import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz

DialogCerceve {
    id: kok
    property var istek
    baslik: istek ? istek.baslik : ""

    component AlanKutusu: ColumnLayout {
        id: alan
        property alias etiket: etiketYazi.text
        property alias model: kutu.model
        property alias currentIndex: kutu.currentIndex
        property string nesneAdi
        signal secildi(int index)
        spacing: 4
        Layout.fillWidth: true
        Label {
            horizontalAlignment: Text.AlignLeft
            id: etiketYazi
            font.pixelSize: 12 * Gorunum.olcek
            opacity: 0.8
        }
        ComboBox {
            id: kutu
            objectName: alan.nesneAdi
            Layout.fillWidth: true
            textRole: "ad"
            flat: true
            focusPolicy: Qt.StrongFocus
            // The text's side and the arrow's side swap in right-to-left.
            readonly property real yaziBoslugu: kok.istek && kok.istek.modern ? 12 : 10
            readonly property real okBoslugu: kok.istek && kok.istek.modern ? 40 : 12 + 28
            leftPadding: mirrored ? okBoslugu : yaziBoslugu
            topPadding: kok.istek && kok.istek.modern ? 8 : 17
            rightPadding: mirrored ? yaziBoslugu : okBoslugu
            bottomPadding: kok.istek && kok.istek.modern ? 8 : 18
            implicitHeight: Math.max(48, contentItem.implicitHeight + topPadding + bottomPadding)
            background: Rectangle {
                color: kok.istek ? kok.istek.dolguRengi : "transparent"
                border.color: "black"
                border.width: 1
                radius: 4
            }
            onActivated: (i) => { forceActiveFocus(); alan.secildi(i) }
        }
    }

    AlanKutusu {
        nesneAdi: "birimKutusu"
        etiket: kok.istek ? kok.istek.birimEtiket : ""
        model: kok.istek ? kok.istek.birimler : []
        currentIndex: kok.istek ? kok.istek.birimIndex : -1
        onSecildi: (i) => kok.istek.birimSec(kok.istek.birimler[i].deger)
    }
    AlanKutusu {
        nesneAdi: "miktarKutusu"
        etiket: kok.istek ? kok.istek.miktarEtiket : ""
        model: kok.istek ? kok.istek.miktarlar : []
        currentIndex: kok.istek ? kok.istek.miktarIndex : -1
        onSecildi: (i) => kok.istek.miktarSec(kok.istek.miktarlar[i].deger)
    }

    butonlar: [
        Button {
            text: kok.istek ? kok.istek.iptalYazi : ""
            flat: true
            onClicked: kok.istek.iptalBasildi()
        },
        Button {
            text: kok.istek ? kok.istek.tamamYazi : ""
            flat: true
            onClicked: kok.istek.tamamBasildi()
        }
    ]
}
