import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/ayar"
import "qrc:/arayuz/ayar/dil"

// Every settings tile in one card, as a settings screen places them.
Page {
    id: ekran
    objectName: "ayarTestEkrani"
    property var controller
    property int gorunurlukSecimi: -1
    property int yonSecimi: -1
    background: Rectangle { color: Gorunum.sayfaRengi }

    Rectangle {
        x: 16
        y: 16
        width: parent.width - 32
        height: tiles.implicitHeight
        radius: 12
        color: Gorunum.koyu ? "#1E1E1E" : "white"
        border.color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
        ColumnLayout {
            id: tiles
            width: parent.width
            spacing: 0
            DilAyarWidget { objectName: "t_dil" }
            MetinOlcekWidget { objectName: "t_olcek" }
            MetinYonuAyarWidget { objectName: "t_yon" }
            SayiSistemiAyarWidget { objectName: "t_sayi" }
            TemaAyarWidget { objectName: "t_tema" }
            EsitlemeDurumWidget { objectName: "t_esitle"; yukleniyorSahibi: ekran.controller }
            GorunurlukTypeWidget {
                objectName: "t_gorunurluk"
                baslikMetni: "Show record count"
                deger: 1
                onDegisti: (d) => ekran.gorunurlukSecimi = d
            }
            SiralamaYonTypeWidget {
                objectName: "t_yonTipi"
                deger: 0
                onDegisti: (d) => ekran.yonSecimi = d
            }
        }
    }
}
