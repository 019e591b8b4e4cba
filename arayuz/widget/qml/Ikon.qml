import QtQuick
import QtQuick.Controls.impl

// One of our outlined icons by name, tinted.
IconImage {
    property string ad
    property real boyut: 24
    source: ad !== "" ? "qrc:/assets/_standart/svg/ikon/" + ad + ".svg" : ""
    sourceSize.width: boyut
    sourceSize.height: boyut
    width: boyut
    height: boyut
}
