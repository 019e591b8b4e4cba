import QtQuick
import QtQuick.Controls
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/view/yardim"

// One floating button in a layer of its own. It can be dragged anywhere and
// rests 20 inside the screen's edges; touches beside it reach the screen.
Item {
    id: kok
    // 1 the message button, 2 the tutorial button.
    property int tur: 1
    readonly property real boyut: 60
    readonly property color camgobegi: "#00BCD4"

    Item {
        id: dugme
        objectName: "yuzenDugme"
        // A new button starts at the top-left corner in either direction.
        x: 0
        y: 0
        width: kok.boyut + 12
        height: kok.boyut + 12

        YuzenGolge {
            x: 6
            y: 6
            cap: kok.boyut
            renk: Gorunum.koyu ? Qt.rgba(0, 0.737, 0.831, 0.9) : Qt.rgba(0.62, 0.62, 0.62, 0.9)
        }

        Rectangle {
            id: daire
            objectName: "yuzenDugmeDaire"
            x: 6
            y: 6
            width: kok.boyut
            height: kok.boyut
            radius: kok.boyut / 2
            color: Gorunum.koyu ? Gorunum.sayfaRengi : "white"
            border.color: kok.camgobegi
            border.width: 3

            YeniBildirimAdedWidget {
                anchors.centerIn: parent
                adet: kok.tur === 1 ? YuzenDugmeServis.yeniMesajSayisi : 0
                Ikon {
                    ad: kok.tur === 1 ? "send" : "view_in_ar"
                    boyut: 28
                    color: kok.camgobegi
                }
            }
        }

        MouseArea {
            id: surukle
            objectName: "yuzenDugmeAlan"
            x: 6
            y: 6
            width: kok.boyut
            height: kok.boyut
            drag.target: dugme
            drag.threshold: 4
            // The point where it was grabbed stays under the pointer.
            drag.smoothed: false
            onClicked: YuzenDugmeServis.dugmeTiklandi(kok.tur)
            drag.onActiveChanged: {
                if (!drag.active) {
                    dugme.x = YuzenDugmeServis.konumX(dugme.x, kok.width)
                    dugme.y = YuzenDugmeServis.konumY(dugme.y, kok.height)
                }
            }
        }

        // The red mark hides the button without opening anything.
        Rectangle {
            objectName: "yuzenDugmeKapat"
            x: 1
            y: 1
            width: 24
            height: 24
            radius: 22
            color: Gorunum.sayfaRengi
            Ikon {
                anchors.centerIn: parent
                ad: "cancel"
                boyut: 24
                color: "#F44336"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: YuzenDugmeServis.dugmeKapatildi(kok.tur)
            }
        }
    }
}
