import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Virelo.Arayuz
import Virelo.Yardim
import "qrc:/arayuz/widget/qml"
import "qrc:/arayuz/widget/qml/kit" as Kit

// The support chat.
Item {
    id: kok
    objectName: "mesajEkran"
    property var controller
    readonly property var genel: Metin.genel
    readonly property color ikincil: Gorunum.koyu ? "#7FC4D8" : Gorunum.birincilRenk

    Component.onCompleted: if (controller) controller.onReady()
    Component.onDestruction: if (controller) controller.onClose()

    Page {
        anchors.fill: parent
        background: Rectangle { color: Gorunum.sayfaRengi }

        header: AppBarOzel {
            solDugme: Component {
                ToolButton {
                    objectName: "solDugme"
                    readonly property bool arsiv: kok.controller ? kok.controller.arsivModu : false
                    ToolTip.visible: hovered
                    ToolTip.text: arsiv ? kok.genel.geri : kok.genel.kapat
                    contentItem: Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        // The shared back arrow.
                        Ikon {
                            anchors.centerIn: parent
                            visible: parent.parent.arsiv
                            ad: KitKarar.geriIkon
                            color: "white"
                        }
                        Label {
                            anchors.centerIn: parent
                            visible: !parent.parent.arsiv
                            text: "\ue931"
                            font.family: "Material Icons"; font.pixelSize: 24; color: "white"
                        }
                    }
                    onClicked: kok.controller.arsivModu ? kok.controller.arsivModundanCik() : kok.controller.kucult()
                }
            }
            baslikGorunum: Component {
                RowLayout {
                    spacing: 8
                    ToolButton {
                        objectName: "kapatDugme"
                        visible: kok.controller && !kok.controller.arsivModu
                        contentItem: Label {
                            text: "\ue5cd"; font.family: "Material Icons"; font.pixelSize: 24; color: "white"
                            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: kok.controller.kapat()
                    }
                    Label {
                        Layout.fillWidth: true
                        text: kok.controller && kok.controller.arsivModu ? kok.genel.arsivlenmis : kok.genel.mesaj
                        color: "white"
                        font.pixelSize: 18 * Gorunum.olcek
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
            eylemler: [
                Component {
                    ToolButton {
                        objectName: "emailDugme"
                        text: kok.genel.emailGonder
                        Material.foreground: "white"
                        onClicked: kok.controller.emailGonder()
                    }
                },
                Component {
                    ToolButton {
                        id: menuDugme
                        objectName: "menuDugme"
                        contentItem: Label {
                            text: "\ue5d4"; font.family: "Material Icons"; font.pixelSize: 24; color: "white"
                            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: menu.open()
                        Menu {
                            id: menu
                            y: menuDugme.height
                            background: Rectangle {
                                implicitWidth: 260
                                radius: 15
                                color: Gorunum.koyu ? "#303030" : "white"
                            }
                            Repeater {
                                model: [
                                    { deger: 3, ikon: "\ue627", yazi: kok.genel.tumMesajlariGetir },
                                    { deger: 1, ikon: "\ue889", yazi: kok.genel.gunlukleriPaylas }
                                ]
                                delegate: MenuItem {
                                    required property var modelData
                                    contentItem: RowLayout {
                                        spacing: 12
                                        Label { text: modelData.ikon; font.family: "Material Icons"; font.pixelSize: 22 }
                                        Label { text: modelData.yazi; Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft }
                                    }
                                    onTriggered: kok.controller.menuSecildi(modelData.deger)
                                }
                            }
                        }
                    }
                }
            ]
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Hidden old messages.
            Pane {
                objectName: "arsivKarti"
                Layout.fillWidth: true
                visible: kok.controller && !kok.controller.arsivModu && kok.controller.gizlenenSayisi > 0
                Material.elevation: kok.controller && kok.controller.modern ? 2 : 4
                padding: 0
                background: Rectangle {
                    color: Gorunum.koyu ? "#2A2A2A" : "white"
                    radius: kok.controller && kok.controller.modern ? 14 : 0
                    Rectangle { width: parent.width; height: parent.radius; color: parent.color }
                }
                ItemDelegate {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    implicitHeight: 48
                    onClicked: kok.controller.arsivModunaGec()
                    contentItem: RowLayout {
                        spacing: 16
                        Label { text: "\ue149"; font.family: "Material Icons"; font.pixelSize: 24; color: kok.ikincil }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: kok.genel.arsivlenmis + " (" + (kok.controller ? kok.controller.gizlenenSayisi : 0) + ")"
                        }
                    }
                }
            }

            ListView {
                id: liste
                objectName: "mesajListesi"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                leftMargin: 8
                rightMargin: 8
                topMargin: 8
                bottomMargin: 30
                spacing: 0
                model: kok.controller ? kok.controller.satirlar : null
                delegate: Loader {
                    id: satirYukleyici
                    required property var satir
                    required property int index
                    width: liste.width - liste.leftMargin - liste.rightMargin
                    sourceComponent: satir.isTarih ? tarihSatiri : mesajSatiri
                    onLoaded: {
                        item.satir = Qt.binding(() => satirYukleyici.satir)
                        item.sira = Qt.binding(() => satirYukleyici.index)
                    }
                }

                // Offsets count from the content's top, where the first row sits: rows
                // are laid out one after the other from it, and every move below walks
                // in steps no longer than the view, so each row on the way is laid out
                // after the one before it and the offsets stay true. The end is where
                // the last row ends; the list's origin moves as it lays rows of
                // different heights out, so the end is taken with it.
                readonly property real bas: -topMargin
                readonly property real son: Math.max(bas, originY + contentHeight + bottomMargin - height)
                // The greatest scroll offset.
                readonly property real enBuyuk: son - bas
                // At the end, and kept there while rows come, grow or go.
                property bool sonda: false
                property bool ayarlaniyor: false
                function durumBildir() { if (kok.controller) kok.controller.listeDurumu(width > 0 && height > 0, enBuyuk) }
                function konumla(y) {
                    ayarlaniyor = true
                    const adim = Math.max(40, height * 0.75)
                    for (let i = 0; i < 10000 && Math.abs(y - contentY) > adim; ++i) {
                        contentY += y > contentY ? adim : -adim
                        forceLayout()
                    }
                    contentY = y
                    ayarlaniyor = false
                }
                function sonaYapis() {
                    if (sonda && !moving && !kaydirma.running && Math.abs(contentY - son) > 0.5) konumla(son)
                }
                onEnBuyukChanged: durumBildir()
                onHeightChanged: durumBildir()
                onSonChanged: if (sonda) Qt.callLater(sonaYapis)
                onMovementStarted: {
                    kaydirma.stop()
                    sonda = false
                }
                onMovementEnded: sonda = Math.abs(contentY - son) < 1
                onContentYChanged: {
                    if (kok.controller) kok.controller.kaydirildi(contentY - bas)
                    if (!ayarlaniyor && !kaydirma.running && !moving) sonda = Math.abs(contentY - son) < 1
                }
                Component.onCompleted: durumBildir()

                // The move runs over a progress from 0 to 1, so that a target that
                // moves meanwhile (the end, as rows are laid out) is still met.
                property real ilerleme: 0
                property real kaydirmaBasi: 0
                property real kaydirmaKonumu: 0
                property bool kaydirmaSona: false
                // An offset beyond the end as laid out so far is still gone to: the rows
                // there are laid out on the way, and the end found then holds.
                function hedef() { return kaydirmaSona ? son : Math.max(bas, bas + kaydirmaKonumu) }
                onIlerlemeChanged: if (kaydirma.running) konumla(kaydirmaBasi + (hedef() - kaydirmaBasi) * ilerleme)
                NumberAnimation {
                    id: kaydirma
                    target: liste
                    property: "ilerleme"
                    from: 0
                    to: 1
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1.0, 1.0]
                    onFinished: {
                        // Rows laid out on the last steps may still move the end.
                        for (let i = 0; i < 10; ++i) {
                            const y = Math.min(liste.hedef(), liste.son)
                            if (Math.abs(liste.contentY - y) < 0.5) break
                            liste.konumla(y)
                            liste.forceLayout()
                        }
                        liste.sonda = liste.kaydirmaSona || Math.abs(liste.contentY - liste.son) < 1
                    }
                }
                Connections {
                    target: kok.controller
                    function onKaydirIstegi(ms, konum, sona) {
                        liste.durumBildir()
                        kaydirma.stop()
                        liste.sonda = false
                        liste.kaydirmaBasi = liste.contentY
                        liste.kaydirmaKonumu = konum
                        liste.kaydirmaSona = sona
                        kaydirma.duration = Math.max(1, ms)
                        kaydirma.start()
                    }
                }
            }

            // The input bar.
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                spacing: 8
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(160, Math.max(48, alan.implicitHeight + 12))
                    radius: 24
                    color: Gorunum.koyu ? "#2A2A2A" : "white"
                    border.color: "grey"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 4
                        spacing: 4
                        ScrollView {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            TextArea {
                                id: alan
                                objectName: "mesajAlani"
                                placeholderText: kok.genel.mesaj
                                wrapMode: TextArea.Wrap
                                background: null
                                text: kok.controller ? kok.controller.metin : ""
                                onTextChanged: if (kok.controller && text !== kok.controller.metin) kok.controller.metin = text
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                        RoundButton {
                            objectName: "ekleDugme"
                            visible: kok.controller && !kok.controller.metinVar
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            flat: true
                            contentItem: Label {
                                text: "\ue226"; font.family: "Material Icons"; font.pixelSize: 30
                                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                                rotation: 45
                            }
                            onClicked: kok.controller.dosyaSec()
                        }
                    }
                }
                RoundButton {
                    objectName: "gonderDugme"
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    Accessible.name: kok.genel.gonder
                    background: Rectangle { radius: width / 2; color: Gorunum.koyu ? "black" : kok.ikincil }
                    contentItem: Label {
                        text: "\ue163"; font.family: "Material Icons"; font.pixelSize: 20; color: "white"
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: kok.controller.gonder()
                }
            }
        }
    }

    Component {
        id: tarihSatiri
        Item {
            property var satir
            property int sira
            implicitHeight: tarihBalon.height + 16
            Rectangle {
                id: tarihBalon
                anchors.centerIn: parent
                width: tarihYazi.implicitWidth + 20
                height: tarihYazi.implicitHeight + 10
                radius: 8
                color: Gorunum.koyu ? "black" : "#D4EAF4"
                Label {
                    id: tarihYazi
                    anchors.centerIn: parent
                    text: satir ? satir.metin : ""
                    font.pixelSize: 11 * Gorunum.olcek
                }
            }
        }
    }

    Component {
        id: mesajSatiri
        Item {
            id: satirKok
            property var satir
            property int sira
            readonly property bool kendi: satir ? satir.kendi : false
            width: liste.width - liste.leftMargin - liste.rightMargin
            implicitHeight: balon.height + 8

            // Slid sideways, the text bubble shows its copy action.
            SwipeDelegate {
                id: kaydir
                anchors.fill: parent
                anchors.topMargin: 8
                padding: 0
                background: null
                swipe.enabled: satir && !satir.isDosya && !satir.isBilgi
                swipe.left: kopyaEylemi
                swipe.right: kopyaEylemi
                Component {
                    id: kopyaEylemi
                    Rectangle {
                        width: kaydir.width / 2
                        height: kaydir.height
                        color: "transparent"
                        RowLayout {
                            anchors.centerIn: parent
                            Label { text: "\ue14d"; font.family: "Material Icons"; font.pixelSize: 22 }
                            Label { text: kok.genel.kopyala }
                        }
                        TapHandler { onTapped: { kok.controller.kopyala(satirKok.sira); kaydir.swipe.close() } }
                    }
                }
                contentItem: Item {
                    Pane {
                        id: balon
                        objectName: "mesajBalonu"
                        x: satirKok.kendi !== Gorunum.rtl ? parent.width - width : 0
                        width: Math.min(parent.width - 50, Math.max(sutun.implicitWidth + 20, 80))
                        padding: 10
                        Material.elevation: 1
                        background: Rectangle {
                            radius: 10
                            color: Gorunum.koyu ? "black" : (satirKok.kendi ? "#E1FFC7" : "white")
                            border.width: 1
                            border.color: satirKok.kendi ? "#2196F3" : "#607D8B"
                            // The nip: the top corner on the writer's side stays square.
                            Rectangle {
                                width: 10; height: 10
                                color: parent.color
                                border.width: 0
                                x: satirKok.kendi !== Gorunum.rtl ? parent.width - width - 1 : 1
                                y: 1
                            }
                        }
                        // Sized by plain bindings, not a layout: a row must have its height
                        // when the list makes it, or the rows above the view shift as they settle.
                        Item {
                            id: sutun
                            readonly property real bosluk: 2
                            anchors.right: parent.right
                            implicitWidth: Math.max(icerik.width, saatSatiri.width, etiket.visible ? etiket.width : 0)
                            implicitHeight: icerik.height + bosluk + saatSatiri.height
                                            + (etiket.visible ? bosluk + etiket.height : 0)
                            Loader {
                                id: icerik
                                anchors.right: parent.right
                                sourceComponent: !satirKok.satir ? null
                                                 : satirKok.satir.isResim ? resimIcerik
                                                 : satirKok.satir.isDosya ? dosyaIcerik : metinIcerik
                            }
                            Item {
                                id: saatSatiri
                                anchors.right: parent.right
                                y: icerik.height + sutun.bosluk
                                width: saat.implicitWidth + (okundu.visible ? 4 + okundu.implicitWidth : 0)
                                height: Math.max(saat.implicitHeight, okundu.visible ? okundu.implicitHeight : 0)
                                Label {
                                    id: saat
                                    anchors.left: parent.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: satirKok.satir ? satirKok.satir.saat : ""
                                    font.pixelSize: 11 * Gorunum.olcek
                                }
                                Label {
                                    id: okundu
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: satirKok.satir ? satirKok.satir.okundu : false
                                    text: "\ue877"; font.family: "Material Icons"; font.pixelSize: 16; color: "#2196F3"
                                }
                            }
                            Label {
                                id: etiket
                                objectName: "gonderilemedi"
                                anchors.right: parent.right
                                y: saatSatiri.y + saatSatiri.height + sutun.bosluk
                                visible: satirKok.satir ? satirKok.satir.gonderilemedi : false
                                text: kok.genel.gonderilemedi + ". " + kok.genel.tekrarGondermekIcinDokunun
                                color: Gorunum.hataRengi
                                wrapMode: Text.Wrap
                                width: Math.min(implicitWidth, 360)
                                TapHandler { onTapped: kok.controller.tekrarGonder(satirKok.sira) }
                            }
                        }
                    }
                }
            }

            Component {
                id: metinIcerik
                Label {
                    // Rich text keeps its own link colour; the theme's goes into the markup.
                    text: satirKok.satir ? satirKok.satir.metin.replace(/<a href=/g, "<a style=\"color:" + linkColor + "\" href=") : ""
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    width: Math.min(implicitWidth, Math.max(120, satirKok.width - 90))
                    linkColor: Gorunum.koyu ? "#64B5F6" : "#1565C0"
                    onLinkActivated: (adres) => kok.controller.linkAc(adres)
                    TapHandler { onTapped: (p) => { if (!parent.linkAt(p.position.x, p.position.y)) kok.controller.satirTiklandi(satirKok.sira) } }
                }
            }
            Component {
                id: dosyaIcerik
                Label {
                    text: satirKok.satir ? satirKok.satir.metin : ""
                    color: "#2196F3"
                    font.pixelSize: 16 * Gorunum.olcek
                    font.underline: true
                    textFormat: Text.PlainText
                    TapHandler { onTapped: kok.controller.satirTiklandi(satirKok.sira) }
                }
            }
            Component {
                id: resimIcerik
                MesajResim {
                    objectName: "mesajResmi"
                    readonly property bool var_: satirKok.satir ? satirKok.satir.resimVar : false
                    kaynak: kok.controller
                    mesajId: satirKok.satir ? satirKok.satir.id : 0
                    width: var_ ? Math.min(280, satirKok.satir.resimGenislik) : 0
                    height: var_ ? width * satirKok.satir.resimYukseklik / Math.max(1, satirKok.satir.resimGenislik) : 0
                    implicitWidth: width
                    implicitHeight: height
                    TapHandler { onTapped: kok.controller.satirTiklandi(satirKok.sira) }
                }
            }
        }
    }

    Kit.Loader {
        anchors.fill: parent
        gorunur: kok.controller ? kok.controller.yukleniyor : false
    }
}
