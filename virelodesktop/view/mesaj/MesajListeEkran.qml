import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// The school's messages.
Page {
    id: ekran
    objectName: "mesajListeEkran"
    property var controller
    background: Rectangle { color: Gorunum.sayfaRengi }

    Component.onCompleted: if (controller) controller.onReady()

    header: ListeAppBar { liste: ekran.controller }

    AnimasyonluListe {
        objectName: "mesajListesi"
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
                        IconImage {
                            source: "qrc:/assets/svg/mesaj.svg"
                            sourceSize.width: 24
                            sourceSize.height: 24
                            color: Gorunum.koyu ? "#B0B0B0" : "grey"
                            Layout.leftMargin: 8
                        }
                        ColumnLayout {
                            id: yazilar
                            spacing: 4
                            Layout.fillWidth: true
                            Label {
                                text: satirKutusu.kayit ? satirKutusu.kayit.baslik : ""
                                textFormat: Text.PlainText
                                font.pixelSize: 20 * Gorunum.olcek
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                Label {
                                    text: satirKutusu.kayit ? satirKutusu.kayit.gonderen : ""
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13 * Gorunum.olcek
                                    color: "grey"
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    Layout.fillWidth: true
                                }
                                Label {
                                    text: satirKutusu.kayit ? Gorunum.toStringDil(satirKutusu.kayit.yas) : ""
                                    font.pixelSize: 13 * Gorunum.olcek
                                    color: "grey"
                                }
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
        objectName: "mesajListeMesgul"
        parent: ekran
        anchors.fill: parent
        z: 10
        gorunur: ekran.controller ? ekran.controller.isYukleniyor : false
    }
}
