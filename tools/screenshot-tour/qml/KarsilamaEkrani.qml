import QtQuick
import "qrc:/arayuz/widget/qml"

KarsilamaWidget {}
