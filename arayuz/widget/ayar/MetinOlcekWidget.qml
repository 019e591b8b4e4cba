import QtQuick
import Virelo.Arayuz

// The text-size tile (setting 18).
RadioListAyarWidget {
    objectName: "metinOlcekAyar"
    controller: MetinOlcekController {}
}
