import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The language screen: every language by its own name, the one in use ticked.
Page {
    id: ekran
    objectName: "dilAyarEkrani"
    property var controller
    background: Rectangle { color: Gorunum.sayfaRengi }

    Component.onCompleted: if (controller) controller.onReady()

    header: AppBarArama {
        controller: ekran.controller
        baslik: Metin.genel.dilAyarlari
        onAramaMetni: (m) => ekran.controller.onAra(m)
        onKapandi: ekran.controller.kapandi()
        solDugme: Component {
            ToolButton {
                objectName: "geriDugme"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: "white"
                onClicked: Navigasyon.geri()
            }
        }
        eylemler: [
            Component {
                ToolButton {
                    objectName: "araDugme"
                    icon.source: "qrc:/assets/_standart/svg/ikon/search.svg"
                    icon.color: "white"
                    ToolTip.visible: hovered
                    ToolTip.text: Metin.genel.ara
                    onClicked: ekran.controller.isArama = true
                }
            }
        ]
    }

    Rectangle {
        id: kart
        objectName: "dilKarti"
        anchors.fill: parent
        anchors.margins: 8
        radius: 12
        color: Gorunum.koyu ? "#1E1E1E" : "white"
        border.color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
        clip: true

        ListView {
            id: liste
            objectName: "dilListesi"
            anchors.fill: parent
            anchors.margins: 1
            model: ekran.controller ? ekran.controller.satirlar : []
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: satir
                required property string modelData
                required property int index
                readonly property bool secili: ekran.controller && index === ekran.controller.seciliSira
                width: ListView.view.width
                implicitHeight: 52
                highlighted: secili
                onClicked: ekran.controller.satirSecildi(index)
                contentItem: RowLayout {
                    spacing: 16
                    Ikon {
                        ad: "check"
                        color: Gorunum.birincilRenk
                        visible: satir.secili
                        Layout.alignment: Qt.AlignVCenter
                    }
                    Label {
                        text: satir.modelData
                        color: Gorunum.koyu ? "white" : "#DE000000"
                        font.pixelSize: 16 * Gorunum.olcek
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    visible: satir.index < liste.count - 1
                    color: Gorunum.koyu ? "#33FFFFFF" : "#1F000000"
                }
            }
        }
    }
}
