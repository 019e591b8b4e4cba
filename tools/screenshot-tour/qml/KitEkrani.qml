import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// The smaller views side by side: the curved bar with tabs, a card, row frames, the side-menu title.
Page {
    background: Rectangle { color: Gorunum.sayfaRengi }
    header: AppBarOzel {
        baslik: Metin.uygulama.flashBellekler
        solDugme: Component {
            ToolButton { icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"; icon.color: "white" }
        }
        eylemler: [
            Component { Label { text: Gorunum.toStringDil("120") + " " + Metin.genel.saniye; color: "white"; rightPadding: 12 } }
        ]
        sekmeler: Component {
            TabBar {
                id: sekme
                height: 36
                Material.accent: "white"
                background: Item {}
                Repeater {
                    model: [Metin.uygulama.mesajlar, Metin.uygulama.linkler]
                    delegate: TabButton {
                        id: tb
                        required property var modelData
                        required property int index
                        height: 36
                        contentItem: Label {
                            text: tb.modelData
                            font.weight: Font.Medium
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: sekme.currentIndex === tb.index ? "white" : Qt.rgba(1, 1, 1, 0.38)
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Cerceve {
                baslik: Metin.genel.tema
                Layout.fillWidth: true
                Label { text: Metin.genel.parlak + " / " + Metin.genel.koyu; padding: 12; Layout.fillWidth: true; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft }
            }
            Cerceve {
                baslik: Metin.genel.metinOlcekleme
                Layout.fillWidth: true
                Label { text: Metin.genel.kucuk + ", " + Metin.genel.normal + ", " + Metin.genel.buyuk; padding: 12; Layout.fillWidth: true; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft }
            }
            Repeater {
                model: [Metin.uygulama.cihaziKapat, Metin.uygulama.cihaziYenidenBaslat, Metin.uygulama.sifreIleAc]
                delegate: Kit.Item {
                    id: r
                    required property var modelData
                    Layout.fillWidth: true
                    Label { text: r.modelData; padding: 14; width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft }
                }
            }
            Item { Layout.fillHeight: true }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Gorunum.birincilRenk
            radius: 8
            ColumnLayout {
                anchors.centerIn: parent
                VurguluYazi { Layout.alignment: Qt.AlignHCenter }
                CiftHalkaSpinner { Layout.alignment: Qt.AlignHCenter; boyut: 60; cizgi: 5 }
            }
        }
    }
}
