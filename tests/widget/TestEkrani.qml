import QtQuick
import QtQuick.Controls
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// A list screen made of the kit's views, for the shell tests.
Page {
    id: ekran
    property var controller
    property string baslik: "Test"
    objectName: "testEkrani"

    header: AppBarArama {
        controller: ekran.controller
        baslik: ekran.baslik
        onAramaMetni: (m) => ekran.controller.onAra(m)
    }

    AnimasyonluListe {
        anchors.fill: parent
        controller: ekran.controller
        satir: Component {
            Kit.Item {
                id: satirKutusu
                property var kayit
                Label { text: satirKutusu.kayit || ""; padding: 12 }
            }
        }
        bosGorunum: Component { KayitBulunmuyor { mesaj: Metin.doldur("itemBulunmuyor", Metin.genel.kayit) } }
    }

    Kit.Loader { anchors.fill: parent; gorunur: false }
}
