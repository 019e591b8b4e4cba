import QtQuick
import QtQuick.Controls
import Virelo.Arayuz

// The animated record list: rows grow in over the model's insertion time and
// leave in 1 ms; the empty view shows only while there are no rows.
Item {
    id: kok
    property var controller
    // Row builder: a component whose root has a property "kayit".
    property Component satir
    property Component bosGorunum
    readonly property alias model: satirlar
    readonly property alias liste: gorunum
    // The shortest row drawn so far; a guess until the first one is.
    property real satirBoyu: 48
    property bool _satirOlculdu: false
    function _satirOlc(boy) {
        if (boy <= 0) return
        if (!_satirOlculdu || boy < satirBoyu) satirBoyu = boy
        _satirOlculdu = true
    }

    AnimasyonluListeModel {
        id: satirlar
        // The rows the view can show at once, with one cut at the bottom.
        gorunurSatir: Math.ceil(gorunum.height / Math.max(kok.satirBoyu, 1)) + 1
        onEklemeBitti: basaDon.restart()
    }
    // Rows come in at the top and the view may hold on to the first row it showed:
    // once the last insertion has settled, the new list shows from its first row,
    // unless the user has moved the view since the list was emptied.
    Timer {
        id: basaDon
        interval: satirlar.eklemeSuresi + 50
        onTriggered: if (!gorunum.kaydirildi && !gorunum.moving) gorunum.positionViewAtBeginning()
    }

    ListView {
        id: gorunum
        objectName: "animasyonluListe"
        anchors.fill: parent
        model: satirlar
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}
        property bool kaydirildi: false
        onMovementStarted: kaydirildi = true
        onCountChanged: if (count === 0) kaydirildi = false

        delegate: Item {
            id: sarici
            required property var kayit
            required property int index
            // Size transition: the row's height follows this factor.
            property real acilma: 1
            width: gorunum.width
            height: yukleyici.height * acilma
            clip: acilma < 1

            Loader {
                id: yukleyici
                width: parent.width
                sourceComponent: kok.satir
                onLoaded: item.kayit = Qt.binding(() => sarici.kayit)
                onHeightChanged: kok._satirOlc(height)
            }

            // An inserted row grows in on an animation of its own: the view's add
            // transition is cut short whenever the row is displaced or another
            // row comes in meanwhile, and the row would stay cut short.
            NumberAnimation {
                id: buyu
                objectName: "buyu"
                target: sarici
                property: "acilma"
                from: 0
                to: 1
                duration: satirlar.eklemeSuresi
            }
            ListView.onAdd: buyu.restart()
        }

        remove: Transition {
            NumberAnimation { property: "acilma"; to: 0; duration: satirlar.kaldirmaSuresi }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: satirlar.eklemeSuresi }
        }
    }

    // Not while the records load: the busy overlay says so, not "no records".
    Loader {
        anchors.fill: parent
        active: satirlar.bos && !(kok.controller && kok.controller.isYukleniyor)
        sourceComponent: kok.bosGorunum
    }

    Component.onCompleted: if (controller) controller.listeyiBagla(satirlar)
}
