import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/ayar"
import "qrc:/arayuz/ayar/dil"
import "qrc:/arayuz/widget/qml/kit" as Kit

// The settings screen: one card of tiles under the title bar.
Item {
    id: kok
    objectName: "ayarlarEkran"
    property var controller
    readonly property color yaziRengi: Gorunum.koyu ? "white" : "#DE000000"
    readonly property color ayracRengi: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"

    Rectangle { anchors.fill: parent; color: Gorunum.sayfaRengi }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        baslik: Metin.genel.ayarlar
        solDugme: Component {
            ToolButton {
                objectName: "ayarlarGeri"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: "white"
                onClicked: Navigasyon.geri()
            }
        }
    }

    Flickable {
        anchors.top: cubuk.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: kart.height + 32
        clip: true

        Rectangle {
            id: kart
            objectName: "ayarlarKarti"
            x: 16
            y: 16
            width: parent.width - 32
            height: tiles.implicitHeight
            radius: 12
            color: Gorunum.koyu ? "#1E1E1E" : "white"
            border.color: kok.ayracRengi

            ColumnLayout {
                id: tiles
                width: parent.width
                spacing: 0

                DilAyarWidget { Layout.fillWidth: true }
                Ayrac {}
                TemaAyarWidget { Layout.fillWidth: true }
                Ayrac {}
                MetinYonuAyarWidget { Layout.fillWidth: true }
                Ayrac {}
                MetinOlcekWidget { Layout.fillWidth: true }
                Ayrac {}
                SayiSistemiAyarWidget { Layout.fillWidth: true }
                Ayrac {}
                EsitlemeDurumWidget {
                    Layout.fillWidth: true
                    yukleniyorSahibi: kok.controller
                    yukleniyorOzelligi: "mesgul"
                }
                Ayrac {}
                AyarSatiri {
                    objectName: "hesabiKontrolEt"
                    ikon: "sync"
                    baslik: Metin.genel.hesabiKontrolEt
                    onClicked: if (kok.controller) kok.controller.hesabiKontrolEt()
                }
            }
        }
    }

    component Ayrac: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
    }

    Kit.Loader {
        objectName: "ayarlarMesgul"
        anchors.fill: parent
        gorunur: kok.controller ? kok.controller.mesgul : false
    }
}
