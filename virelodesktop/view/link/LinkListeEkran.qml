import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit
import "qrc:/virelodesktop/view/mesaj"

// The school's links.
Page {
    id: ekran
    objectName: "linkListeEkran"
    property var controller
    background: Rectangle { color: Gorunum.sayfaRengi }

    Component.onCompleted: if (controller) controller.onReady()

    header: ListeAppBar { liste: ekran.controller }

    AnimasyonluListe {
        objectName: "linkListesi"
        anchors.fill: parent
        anchors.topMargin: 6
        controller: ekran.controller
        satir: Component {
            Kit.Item {
                id: satirKutusu
                property var kayit
                Item {
                    objectName: "satir"
                    width: parent.width
                    height: Math.max(64, yazilar.implicitHeight + 20)
                    TapHandler { id: dokunma; onTapped: ekran.controller.onItemTiklandi(satirKutusu.kayit.no) }
                    Rectangle {
                        anchors.fill: parent
                        radius: Gorunum.modern ? 13 : 3
                        color: Gorunum.koyu ? "white" : "black"
                        opacity: dokunma.pressed ? 0.08 : 0
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 16
                        Text {
                            text: satirKutusu.kayit ? satirKutusu.kayit.ikon : ""
                            font.family: "Material Icons"
                            font.pixelSize: 28
                            color: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            Layout.preferredWidth: 32
                            Layout.leftMargin: 4
                        }
                        ColumnLayout {
                            id: yazilar
                            spacing: 2
                            Layout.fillWidth: true
                            Label {
                                text: satirKutusu.kayit ? satirKutusu.kayit.baslik : ""
                                textFormat: Text.PlainText
                                font.pixelSize: 20 * Gorunum.olcek
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Label {
                                text: satirKutusu.kayit ? satirKutusu.kayit.adres : ""
                                textFormat: Text.PlainText
                                font.pixelSize: 13 * Gorunum.olcek
                                color: "grey"
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
        bosGorunum: Component {
            KayitBulunmuyor { mesaj: Metin.doldur("itemBulunmuyor", Metin.genel.kayit) }
        }
    }

    // Over the title bar and the list while the records load.
    Kit.Loader {
        objectName: "linkListeMesgul"
        parent: ekran
        anchors.fill: parent
        z: 10
        gorunur: ekran.controller ? ekran.controller.isYukleniyor : false
    }
}
