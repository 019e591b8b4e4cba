import QtQuick
import Virelo.Arayuz

// Ascending or descending; the caller stores the choice.
RadioListAyarWidget {
    id: kok
    objectName: "siralamaYonAyar"
    property int deger
    signal degisti(int deger)
    controller: SiralamaYonTypeController {
        deger: kok.deger
        onSecildi: (d) => kok.degisti(d)
    }
}
