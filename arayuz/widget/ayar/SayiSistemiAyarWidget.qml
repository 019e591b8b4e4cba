import QtQuick
import Virelo.Arayuz

// The digit-set tile (setting 2); each choice shows its digits.
RadioListAyarWidget {
    objectName: "sayiSistemiAyar"
    controller: SayiSistemiAyarController {}
}
