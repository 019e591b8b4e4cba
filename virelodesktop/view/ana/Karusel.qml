import QtQuick
import QtQuick.Controls
import Virelo.Arayuz

// One message per page, a page forward every 8 seconds, looping, swipeable.
Item {
    id: kok
    property var controller
    readonly property int sayfaSayisi: gorunum.count

    PathView {
        id: gorunum
        anchors.fill: parent
        clip: true
        model: kok.controller ? kok.controller.mesajlar : []
        pathItemCount: count > 1 ? 3 : 1
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightRangeMode: PathView.StrictlyEnforceRange
        snapMode: PathView.SnapOneItem
        interactive: count > 1
        path: Path {
            startX: gorunum.count > 1 ? -gorunum.width : gorunum.width / 2
            startY: gorunum.height / 2
            PathLine {
                x: gorunum.count > 1 ? gorunum.width * 2 : gorunum.width / 2 + 1
                y: gorunum.height / 2
            }
        }
        delegate: MesajItem {
            required property var modelData
            required property int index
            width: gorunum.width
            height: gorunum.height
            mesaj: modelData
            metin: kok.controller && index < kok.controller.mesajMetinleri.length ? kok.controller.mesajMetinleri[index] : null
            onTiklandi: kok.controller.mesajAc(index)
        }

        NumberAnimation {
            id: cevir
            target: gorunum
            property: "offset"
            duration: 800
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1.0, 1.0]
        }
    }

    // A reload starts again at the newest message.
    Connections {
        target: kok.controller
        function onYuklemeBitti() { cevir.stop(); gorunum.positionViewAtIndex(0, PathView.Center) }
    }

    Timer {
        interval: 8000
        repeat: true
        running: gorunum.count > 1
        onTriggered: {
            if (gorunum.moving || gorunum.dragging) return
            cevir.from = gorunum.offset
            cevir.to = gorunum.offset - 1
            cevir.restart()
        }
    }
}
