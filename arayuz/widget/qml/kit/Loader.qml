import QtQuick as Q
import QtQuick.Controls as C
import QtQuick.Layouts as L
import Virelo.Arayuz as V

// The busy overlay. Hidden, it takes no room and lets input through.
Q.Rectangle {
    id: kok
    property bool gorunur: false
    property string mesaj
    property bool butonGoster: false
    property string butonYazi
    signal butonBasildi()

    visible: gorunur
    color: "#66000000"

    Q.MouseArea { anchors.fill: parent; enabled: kok.gorunur; hoverEnabled: true }

    L.ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(kok.width - 40, 520)
        spacing: 0
        C.BusyIndicator {
            running: kok.gorunur
            L.Layout.alignment: Qt.AlignHCenter
        }
        C.Label {
            text: V.Metin.genel.lutfenBekleyiniz
            color: "white"
            font.pixelSize: 16 * V.Gorunum.olcek
            font.weight: Q.Font.Bold
            padding: 10
            horizontalAlignment: Q.Text.AlignHCenter
            wrapMode: Q.Text.Wrap
            L.Layout.fillWidth: true
        }
        C.Label {
            visible: kok.mesaj !== ""
            text: kok.mesaj
            color: "white"
            font.pixelSize: 16 * V.Gorunum.olcek
            font.weight: Q.Font.Medium
            padding: 10
            horizontalAlignment: Q.Text.AlignHCenter
            wrapMode: Q.Text.Wrap
            L.Layout.fillWidth: true
        }
        C.Button {
            id: buton
            objectName: "loaderButon"
            readonly property var stil: V.KitKarar.butonStili()
            visible: V.KitKarar.loaderButonGorunur(kok.butonGoster, kok.butonYazi)
            L.Layout.alignment: Qt.AlignHCenter
            // The style's inner spacing on every side; the toolkit's own wider sides give way.
            padding: stil.icBosluk
            horizontalPadding: stil.icBosluk
            verticalPadding: stil.icBosluk
            contentItem: C.Label {
                text: kok.butonYazi.toUpperCase()
                color: buton.stil.yaziRengi
                font.pixelSize: 14 * V.Gorunum.olcek
                font.weight: Q.Font.Bold
                horizontalAlignment: Q.Text.AlignHCenter
                verticalAlignment: Q.Text.AlignVCenter
            }
            background: Q.Rectangle {
                color: buton.stil.arkaPlan
                radius: buton.stil.koseYaricapi
                border.color: buton.stil.kenarRengi
                border.width: 1
                implicitHeight: 42
            }
            onClicked: kok.butonBasildi()
        }
    }
}
