import QtQuick
import QtQuick.Controls
import Virelo.Arayuz
import Virelo.Masaustu

// A message body: a rich-text document, or plain text with tappable addresses.
// In summary mode a document is shown as its shortened plain text.
Item {
    id: kok
    property string govde
    property bool ozetMod: true
    readonly property bool belge: MesajIcerik.isZengin(govde) && !ozetMod
    readonly property string gosterilen: belge ? MesajIcerik.html(govde)
                                               : MesajIcerik.linkliMetin(ozetMod ? MesajIcerik.ozetMetin(govde) : govde)
    clip: true

    // Whether a point of the scene lies on an address of the body.
    function linkVar(sahne) {
        const p = metin.mapFromItem(null, sahne.x, sahne.y)
        return metin.contains(p) && metin.linkAt(p.x, p.y) !== ""
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: metin.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Label {
            id: metin
            objectName: "mesajMetni"
            width: parent.width
            padding: kok.belge ? 8 : 16
            text: kok.gosterilen
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            font.pixelSize: kok.belge ? 18 * Gorunum.olcek : 57 * 1.2 * Gorunum.olcek
            font.weight: kok.belge ? Font.Normal : 500
            onLinkActivated: (link) => MesajIcerik.linkAc(link, kok.belge ? link : MesajIcerik.ozet(kok.govde))
            HoverHandler { cursorShape: metin.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }
    }
}
