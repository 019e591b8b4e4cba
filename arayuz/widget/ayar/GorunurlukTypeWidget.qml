import QtQuick
import Virelo.Arayuz

// Show or hide, under the caller's title; the caller stores the choice.
RadioListAyarWidget {
    id: kok
    objectName: "gorunurlukAyar"
    property string baslikMetni
    property int deger
    signal degisti(int deger)
    controller: GorunurlukTypeController {
        baslikMetni: kok.baslikMetni
        deger: kok.deger
        onSecildi: (d) => kok.degisti(d)
    }
}
