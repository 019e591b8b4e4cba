import QtQuick
import QtQuick.Controls
import Virelo.Arayuz
import "qrc:/arayuz/widget/qml"

// The school lists' searchable title bar: close, the title with its count, search and settings.
AppBarArama {
    id: cubuk
    // The screen's list controller.
    property var liste
    controller: cubuk.liste
    baslik: cubuk.liste ? cubuk.liste.baslikMetni : ""
    onAramaMetni: (m) => cubuk.liste.onAra(m)
    solDugme: Component {
        ToolButton {
            objectName: "kapatDugme"
            icon.source: "qrc:/assets/_standart/svg/ikon/close.svg"
            icon.color: "white"
            ToolTip.visible: hovered
            ToolTip.text: Metin.genel.kapat
            onClicked: cubuk.liste.kapat()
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
                onClicked: cubuk.liste.isArama = true
            }
        },
        Component {
            ToolButton {
                objectName: "ayarDugme"
                icon.source: "qrc:/assets/_standart/svg/ikon/settings.svg"
                icon.color: "white"
                ToolTip.visible: hovered
                ToolTip.text: Metin.genel.ayarlar
                onClicked: cubuk.liste.ayarlariAc()
            }
        }
    ]
}
