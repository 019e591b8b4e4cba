import QtQuick
import Virelo.Arayuz

// The text-direction tile (setting 1).
RadioListAyarWidget {
    objectName: "metinYonuAyar"
    controller: MetinYonuAyarController {}
}
