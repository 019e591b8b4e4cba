#pragma once
// Loads one language file into a text store: the candidate files of a language
// tag are tried in order, then English.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// A language choice as plain codes; tags are built from these, never guessed.
struct DilEtiketi {
    QString dil;     // language code, e.g. "zh"
    QString yazi;    // script code or empty, e.g. "Hant"
    QString ulke;    // country code or empty, e.g. "TW"
    // "zh-Hant-TW"
    QString etiket() const;
    bool operator==(const DilEtiketi&) const = default;
};

class DilBase {
public:
    virtual ~DilBase() = default;

    // Folder of this store's files inside "assets/".
    virtual QString dilKlasor() const { return QStringLiteral("dil/"); }
    // Fills the texts from one decoded file; throws on a value that is not text.
    virtual void setDilFromJson(const QJsonObject& json) = 0;

    // True when a file was loaded; no locale means "en".
    QCoro::Task<bool> diliYukleFromLocale(std::optional<DilEtiketi> locale);
    QCoro::Task<bool> _diliYukle(const QString& etiket);

    // The candidate file names of a tag, in the order they are tried.
    static QStringList adaylar(const QString& etiket);
    // The resource folder the asset paths are resolved in (tests point it elsewhere).
    static void setKokKlasor(const QString& kok);
    static QString kokKlasor();

protected:
    // Missing or null gives "UNDEFINED", text is taken, anything else throws.
    static QString metinAl(const QJsonObject& json, const char* anahtar);
};
