/*
 * Exposes every key of DIL_GENEL_ANAHTARLARI as its own text field, filled through DilBase's
 * loading. The texts can be read directly, looked up by key name with metin, or turned into
 * sentences by builders that swap placeholders in a template.
 */
#pragma once
// The shared text store: one text per kept key, "UNDEFINED" until a file fills it.

#include <QString>

#include "ayar/dil/DilBase.h"
#include "ayar/dil/DilGenelAnahtarlar.h"

class DilGenel : public DilBase {
public:
    // The constructor is private, so this shared instance is the only store.
    static DilGenel& inst();

    // Its files are read from root + "_standart/dil/" + candidate + ".json".
    QString dilKlasor() const override { return QStringLiteral("_standart/dil/"); }
    void setDilFromJson(const QJsonObject& json) override;

    // The text of a kept key by name; "UNDEFINED" for an unknown key.
    QString metin(const QString& anahtar) const;

// The same key list drives these fields, the read-then-write in setDilFromJson and the lookup in
// metin, so a key added to the list is handled in all three.
#define DIL_GENEL_ALAN(ad) QString ad = QStringLiteral("UNDEFINED");
    DIL_GENEL_ANAHTARLARI(DIL_GENEL_ALAN)
#undef DIL_GENEL_ALAN

    // Builders: the template with every "_item" replaced.
    QString itemBulunmuyorMetni(const QString& item) const { return _doldur(itemBulunmuyor, item); }
    QString itemSecmedinizMetni(const QString& item) const { return _doldur(itemSecmediniz, item); }
    QString itemGecersizMetni(const QString& item) const { return _doldur(itemGecersiz, item); }
    QString itemBulunamadiMetni(const QString& item) const { return _doldur(itemBulunamadi, item); }
    QString itemAyarlariMetni(const QString& item) const { return _doldur(itemAyarlari, item); }
    QString itemSecMetni(const QString& item) const { return _doldur(itemSec, item); }
    QString itemBelirlemedinizMetni(const QString& item) const { return _doldur(itemBelirlemediniz, item); }
    QString itemTuruMetni(const QString& item) const { return _doldur(itemTuru, item); }
    QString itemOlusturulduMetni(const QString& item) const { return _doldur(itemOlusturuldu, item); }
    // Traced: the template "_item must be at least _miktar" with item "Name" and miktar "3" gives
    // "Name must be at least 3".
    QString itemEnAzMiktarOlabilirMetni(const QString& item, const QString& miktar) const {
        return _doldur(itemEnAzMiktarOlabilir, item).replace(QStringLiteral("_miktar"), miktar);
    }
    QString itemEnFazlaMiktarOlabilirMetni(const QString& item, const QString& miktar) const {
        return _doldur(itemEnFazlaMiktarOlabilir, item).replace(QStringLiteral("_miktar"), miktar);
    }

private:
    DilGenel() = default;
    // The template is taken by value, so the stored text keeps its placeholders, and every
    // occurrence of "_item" is replaced.
    static QString _doldur(QString sablon, const QString& item) { return sablon.replace(QStringLiteral("_item"), item); }
};
