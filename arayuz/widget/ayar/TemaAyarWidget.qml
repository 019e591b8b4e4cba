import QtQuick
import Virelo.Arayuz

// The theme tile (setting 4).
RadioListAyarWidget {
    objectName: "temaAyar"
    controller: TemaAyarController {}
}
