import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// One web page under a title bar with the page's name.
Item {
    id: kok
    objectName: "webViewEkran"
    property var controller

    Rectangle { anchors.fill: parent; color: Gorunum.sayfaRengi }

    AppBarOzel {
        id: cubuk
        anchors.left: parent.left
        anchors.right: parent.right
        baslik: kok.controller ? kok.controller.baslik : ""
        solDugme: Component {
            ToolButton {
                objectName: "webViewGeri"
                icon.source: "qrc:/assets/_standart/svg/ikon/arrow_back.svg"
                icon.color: "white"
                onClicked: Navigasyon.geri()
            }
        }
    }

    // The page's own window lies over this area: shown while the screen is on
    // top and no dialog is drawn over it.
    Item {
        id: sayfaYeri
        objectName: "webSayfaYeri"
        anchors.top: cubuk.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // A dialog is drawn over the page as the dialog layer draws it.
        readonly property bool dialogUstte: {
            for (const d of DialogHost.dialoglar)
                if (d.ekranDerinligi < 0 || d.ekranDerinligi >= Navigasyon.derinlik) return true
            return false
        }
        readonly property bool gorulebilir: kok.StackView.status === StackView.Active && kok.visible && !dialogUstte
        // Where the area lies once the screen is in place, at the stack's origin:
        // the page's process starts while the screen is still on its way in.
        function yeri() {
            const yigin = kok.parent
            if (!yigin || width <= 0 || height <= 0) return Qt.rect(0, 0, 0, 0)
            const p = mapToItem(kok, 0, 0)
            const s = yigin.mapToItem(null, p.x, p.y)
            return Qt.rect(s.x, s.y, width, height)
        }
        function bildir() { if (kok.controller) kok.controller.sayfaYeri(sayfaYeri, yeri(), gorulebilir) }
        onGorulebilirChanged: bildir()
        onWidthChanged: bildir()
        onHeightChanged: bildir()
        onYChanged: bildir()
        Component.onCompleted: bildir()
        Connections {
            target: kok
            function onParentChanged() { sayfaYeri.bildir() }
        }

        // The page's process has ended: nothing starts it again behind the
        // pupil's back; the way back is here and in the title bar.
        ColumnLayout {
            objectName: "webSayfaBitti"
            visible: kok.controller ? kok.controller.sayfaBitti : false
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 480)
            spacing: 0
            Ikon {
                ad: "error_outline"
                boyut: 48
                color: Material.accent
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 8
            }
            Label {
                text: Metin.uygulama.sayfaKapandi
                font.pixelSize: 16 * Gorunum.olcek
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.margins: 8
            }
            Button {
                objectName: "webSayfaBittiGeri"
                text: Metin.genel.geri
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 8
                onClicked: Navigasyon.geri()
            }
        }
    }
}
