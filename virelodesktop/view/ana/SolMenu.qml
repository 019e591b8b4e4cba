import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"
import Virelo.Masaustu

// The side menu's content: the title, the rows, and the board number and version.
Rectangle {
    id: kok
    objectName: "solMenuIcerik"
    signal kapatIstendi()
    color: Gorunum.koyu ? "#1E1E1E" : "white"
    readonly property color ikonRengi: Gorunum.koyu ? "#BDBDBD" : "#757575"
    readonly property color yaziRengi: Gorunum.koyu ? "white" : "#DE000000"

    SolMenuDurum {
        id: durum
        onKapatIstendi: kok.kapatIstendi()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 150
            color: Gorunum.birincilRenk
            VurguluYazi {
                anchors.centerIn: parent
            }
        }

        ListView {
            id: liste
            objectName: "solMenuSatirlari"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            model: durum.satirlar
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "solMenuSatir" + index
                width: liste.width
                height: 52
                onClicked: durum.satirSecildi(index)
                contentItem: RowLayout {
                    spacing: 24
                    Item {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        IconImage {
                            anchors.fill: parent
                            visible: modelData.ikon !== ""
                            source: modelData.ikon
                            sourceSize.width: 24
                            sourceSize.height: 24
                            color: kok.ikonRengi
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: modelData.ikonKod !== ""
                            text: modelData.ikonKod
                            font.family: "Material Icons"
                            font.pixelSize: 24
                            color: kok.ikonRengi
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.metin
                        color: kok.yaziRengi
                        font.pixelSize: 15 * Gorunum.olcek
                        font.weight: Font.Medium
                        // Mirrored with the window in right-to-left.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Label {
                objectName: "solMenuTahtaNo"
                // Decimal text, whatever the digit set.
                text: durum.tahtaNo
                color: kok.yaziRengi
                font.pixelSize: 16 * Gorunum.olcek
                font.weight: Font.Medium
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "solMenuSurum"
                text: Gorunum.toStringDil(durum.surum)
                color: kok.yaziRengi
                font.pixelSize: 16 * Gorunum.olcek
                font.weight: Font.Medium
            }
        }
    }
}
