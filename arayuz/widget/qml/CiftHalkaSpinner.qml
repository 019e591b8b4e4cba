import QtQuick

// Two arcs on two rings turning together, once per turSuresi ms.
Item {
    id: kok
    property real boyut: 80
    property real cizgi: 7
    property color renk: "white"
    property int turSuresi: 1200
    width: boyut + 20
    height: boyut + 20

    Canvas {
        id: tuval
        anchors.centerIn: parent
        width: kok.boyut
        height: kok.boyut
        onPaint: {
            const c = getContext("2d")
            c.reset()
            c.strokeStyle = kok.renk
            c.lineWidth = kok.cizgi
            c.lineCap = "round"
            const r1 = (width - kok.cizgi) / 2
            const r2 = r1 - kok.cizgi * 1.8
            c.beginPath(); c.arc(width / 2, height / 2, r1, 0, Math.PI * 0.6); c.stroke()
            c.beginPath(); c.arc(width / 2, height / 2, r1, Math.PI, Math.PI * 1.6); c.stroke()
            c.beginPath(); c.arc(width / 2, height / 2, r2, Math.PI * 0.5, Math.PI * 1.1); c.stroke()
            c.beginPath(); c.arc(width / 2, height / 2, r2, Math.PI * 1.5, Math.PI * 2.1); c.stroke()
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: kok.turSuresi
            loops: Animation.Infinite
            running: kok.visible
        }
    }
}
