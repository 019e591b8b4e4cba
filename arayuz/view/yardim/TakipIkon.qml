import QtQuick

// The leading picture of a follow-us row.
Image {
    property url kaynak
    property int boyut: 24
    source: kaynak
    width: boyut
    height: boyut
    sourceSize.width: boyut
    sourceSize.height: boyut
    fillMode: Image.PreserveAspectFit
}
