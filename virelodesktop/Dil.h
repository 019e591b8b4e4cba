#pragma once
// The board program's own texts, "UNDEFINED" until a language file fills them.

#include <QString>
#include <QStringList>

#include "ayar/dil/DilBase.h"

// Kept keys (K) and keys read under the same rule but not kept (O), in reading order.
#define DIL_ANAHTARLARI(K, O) \
    O(tahtaKontrolSistemi) \
    K(akilliTahtaAdi) \
    K(cihaziKapat) \
    K(cihaziYenidenBaslat) \
    K(linkler) \
    K(mesajlar) \
    K(sifreIleAc) \
    K(dosyaKonumu) \
    K(anahtarGecersiz) \
    K(baslat) \
    K(durdur) \
    K(ayarla) \
    K(geriSayimSayac) \
    K(flashBellek) \
    K(flashBellekler) \
    K(anahtarOlustur) \
    K(anahtariKlasoreKaydet) \
    K(flashBellekAnahtari) \
    K(klasor) \
    O(hakkindaAciklama) \
    K(akilliTahtayiOkulaBagla) \
    K(okulaBaglaAdim1) \
    K(okulaBaglaAdim2) \
    K(okulaBaglaAdim3) \
    K(okulaBaglaAdim4) \
    K(cihazYenidenBaslatilacak) \
    K(cihazKapatilacak) \
    K(usbSerialFarkliUyari) \
    K(usbSifreAnahtariFarkliUyari) \
    K(kullaniciBulunamadi) \
    K(firebaseIslemHatasi) \
    O(okulYokUyari) \
    K(klasorSecUyari) \
    O(klasorFlashIcindeDegilUyari) \
    O(guncellmeNasilYapilirBilgi) \
    K(flashTakAnahtarOlustur) \
    K(usbSerialYokUyari) \
    K(sifreBeklemeUyari) \
    K(sayfaKapandi)

class Dil : public DilBase {
public:
    static Dil& inst();

    void setDilFromJson(const QJsonObject& json) override;

    // The text of a kept key by name; "UNDEFINED" for an unknown key.
    QString metin(const QString& anahtar) const;
    // The 34 kept keys, in reading order.
    static QStringList anahtarlar();

#define DIL_ALAN(ad) QString ad = QStringLiteral("UNDEFINED");
#define DIL_YOK(ad)
    DIL_ANAHTARLARI(DIL_ALAN, DIL_YOK)
#undef DIL_ALAN
#undef DIL_YOK

private:
    Dil() = default;
};
