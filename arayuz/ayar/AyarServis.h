#pragma once
// Numbered settings, one Ayar record per (group, key) in box "ay". Never cached:
// every read scans the box, so a write is seen at once.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "ayar/Ayar.h"

class AyarServis {
public:
    AyarServis() = default;

    // The first record of box "ay" in key order with this group and key.
    std::shared_ptr<Ayar> getAyar(int anahtar, int grup = -1) const;
    // The record's integer value, or the default; a value that is not an integer throws.
    qint64 getAyarInt(int anahtar, int grup, qint64 varsayilan) const;
    // Stores the value now (the file write completes later, unobserved). A value
    // whose file write fails still holds for the rest of the run.
    void setDeger(int anahtar, qint64 deger, int grup = -1);

    // Group -1, the program's own settings.
    qint64 metinYonu() const { return getAyarInt(1, -1, 0); }
    void setMetinYonu(qint64 d) { setDeger(1, d); }
    qint64 sayiSistemi() const { return getAyarInt(2, -1, 0); }
    void setSayiSistemi(qint64 d) { setDeger(2, d); }
    qint64 sesliBildirim() const { return getAyarInt(3, -1, 0); }
    qint64 tema() const { return getAyarInt(4, -1, 0); }
    void setTema(qint64 d) { setDeger(4, d); }
    qint64 ekranAlintisi() const { return getAyarInt(5, -1, 0); }
    void setEkranAlintisi(qint64 d) { setDeger(5, d); }
    qint64 esitlemeSonKontrolUtc() const { return getAyarInt(8, -1, 0); }
    void setEsitlemeSonKontrolUtc(qint64 d) { setDeger(8, d); }
    qint64 esitlemeSonKayitUtc() const { return getAyarInt(9, -1, 0); }
    void setEsitlemeSonKayitUtc(qint64 d) { setDeger(9, d); }
    qint64 mesajSonEsitlemeUtc() const { return getAyarInt(10, -1, 0); }
    void setMesajSonEsitlemeUtc(qint64 d) { setDeger(10, d); }
    qint64 guncellemeDialogSonUtc() const { return getAyarInt(11, -1, 0); }
    void setGuncellemeDialogSonUtc(qint64 d) { setDeger(11, d); }
    qint64 metinOlcek() const { return getAyarInt(18, -1, 0); }
    void setMetinOlcek(qint64 d) { setDeger(18, d); }
    void setOgreticiSonKontrolUtc(qint64 d) { setDeger(20, d); }
    qint64 tamEkran() const { return getAyarInt(21, -1, 1); }
    qint64 asistan() const { return getAyarInt(22, -1, 0); }
    void setAsistan(qint64 d) { setDeger(22, d); }
    qint64 temaGorunum() const { return getAyarInt(23, -1, 1); }

    bool isTamEkranAktif() const { return tamEkran() == 0; }
    bool isModernTema() const { return temaGorunum() == 1; }

private:
    using Liste = std::vector<std::shared_ptr<Ayar>>;
    static QCoro::Task<> _ekle(std::shared_ptr<Ayar> ayar, std::shared_ptr<Liste> yazilamayanlar);

    // New records the store refused to add (the store undoes a failed add):
    // read after the box, and added again at their next write.
    std::shared_ptr<Liste> _yazilamayanlar = std::make_shared<Liste>();
};

// Per-list settings: the same keys 1 to 3 in the group of each subclass.
class AyarBase {
public:
    virtual ~AyarBase() = default;
    virtual int grup() const { return 3; }
    qint64 getAyarInt(int anahtar) const;
    void setAyarInt(int anahtar, qint64 deger);

    qint64 kayitSayisiniGoster() const { return getAyarInt(1); }
    void setKayitSayisiniGoster(qint64 d) { setAyarInt(1, d); }
    qint64 siralamaType() const { return getAyarInt(2); }
    void setSiralamaType(qint64 d) { setAyarInt(2, d); }
    qint64 siralamaYonType() const { return getAyarInt(3); }
    void setSiralamaYonType(qint64 d) { setAyarInt(3, d); }

    bool isKayitSayisiniGoster() const { return kayitSayisiniGoster() == 0; }
    bool isArtan() const { return siralamaYonType() == 0; }
};

class MesajAyar : public AyarBase {
public:
    int grup() const override { return 2; }
};
class LinkAyar : public AyarBase {
public:
    int grup() const override { return 3; }
};
class UsbAyar : public AyarBase {
public:
    int grup() const override { return 4; }
};
