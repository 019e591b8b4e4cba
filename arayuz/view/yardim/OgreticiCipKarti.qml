import QtQuick
import QtQuick.Layouts
import "qrc:/arayuz/widget/qml"

// A titled card of chips that wrap onto several lines; signals the chip's place.
Cerceve {
    id: kok
    property var model: []
    property real bosluk: 5
    signal secildi(int sira)
    Layout.fillWidth: true

    Flow {
        Layout.fillWidth: true
        Layout.margins: 6
        Repeater {
            model: kok.model
            delegate: OgreticiCip {
                required property var modelData
                required property int index
                baslik: modelData.baslik
                bosluk: kok.bosluk
                onSecildi: kok.secildi(index)
            }
        }
    }
}
