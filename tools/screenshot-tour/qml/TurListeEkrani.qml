import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// A list screen as the board's list screens build it: search bar, animated list, busy overlay.
Page {
    id: ekran
    property var controller
    background: Rectangle { color: Gorunum.sayfaRengi }

    header: AppBarArama {
        controller: ekran.controller
        baslik: Metin.genel.dilAyarlari
        onAramaMetni: (m) => ekran.controller.onAra(m)
        eylemler: [
            Component {
                ToolButton {
                    icon.source: "qrc:/assets/_standart/svg/ikon/search.svg"
                    icon.color: "white"
                    onClicked: ekran.controller.isArama = true
                }
            }
        ]
    }

    AnimasyonluListe {
        anchors.fill: parent
        anchors.topMargin: 6
        controller: ekran.controller
        satir: Component {
            Kit.Item {
                id: satirKutusu
                property var kayit
                RowLayout {
                    width: parent.width
                    height: Math.max(48, yazi.implicitHeight + 20)
                    Ikon {
                        ad: "language"
                        color: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk
                        Layout.leftMargin: 14
                    }
                    Label {
                        id: yazi
                        text: satirKutusu.kayit || ""
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                    }
                }
            }
        }
        bosGorunum: Component {
            KayitBulunmuyor { mesaj: Metin.doldur("itemBulunmuyor", Metin.genel.kayit) }
        }
    }

    Kit.Loader {
        anchors.fill: parent
        gorunur: ekran.controller ? ekran.controller.isYukleniyor : false
        mesaj: Metin.genel.islemDevamEdiyor
        butonGoster: true
        butonYazi: Metin.genel.iptal
    }
}
