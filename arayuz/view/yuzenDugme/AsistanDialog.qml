import QtQuick
import Virelo.Arayuz
import "qrc:/arayuz/view/yardim"

// The assistant card as a dialog: it slides in from one screen width beyond
// the trailing edge while it fades in.
Item {
    id: kok
    objectName: "asistanDialog"
    property var istek

    OgreticiAsistanWidget {
        id: kart
        width: kok.width
        height: kok.height
        controller: kok.istek ? kok.istek.controller : null
        // 1 one screen width beyond the trailing edge, 0 in place.
        property real kayma: 1
        x: (Gorunum.rtl ? -kok.width : kok.width) * kayma
        NumberAnimation on kayma { from: 1; to: 0; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation on opacity { from: 0; to: 1; duration: 200 }
    }
}
