/*
 * Finds, reads and applies a language file. Candidate names come from the tag, each path is
 * resource root + store folder + candidate + ".json", and the first file that opens, parses as an
 * object and is accepted by setDilFromJson wins. Otherwise English is tried.
 */
#include "ayar/dil/DilBase.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <stdexcept>

namespace {
// The root lives in a function-local static, so it is initialised on first use whatever the static
// start-up order.
QString& kok() {
    static QString k = QStringLiteral(":/assets/");
    return k;
}
}  // namespace

// Empty parts are left out: {"pt", "", "PT"} gives "pt-PT".
QString DilEtiketi::etiket() const {
    QString t = dil;
    if (!yazi.isEmpty()) t += '-' + yazi;
    if (!ulke.isEmpty()) t += '-' + ulke;
    return t;
}

// A trailing slash is added when missing ("/tmp/x" becomes "/tmp/x/"), so the root joins the store
// folder with no doubled or lost separator.
void DilBase::setKokKlasor(const QString& k) { kok() = k.endsWith('/') ? k : k + '/'; }
QString DilBase::kokKlasor() { return kok(); }

// Traced: "zh-Hant-TW" gives "zh_Hant_TW", "zh_Hant", "zh", and "pt-PT" gives "pt_PT", "pt". "en"
// or a tag of four or more parts gives only the underscored tag. Only the fallbacks are
// case-normalised.
QStringList DilBase::adaylar(const QString& etiket) {
    QString ilk = etiket;
    ilk.replace('-', '_');
    QStringList sonuc{ilk};
    const QStringList parcalar = ilk.split('_');
    if (parcalar.size() == 2) {
        sonuc << parcalar[0].toLower();
    } else if (parcalar.size() == 3) {
        const QString& ikinci = parcalar[1];
        QString yazi = ikinci.isEmpty() ? QString() : ikinci.left(1).toUpper() + ikinci.mid(1).toLower();
        sonuc << parcalar[0].toLower() + '_' + yazi;
        sonuc << parcalar[0].toLower();
    }
    return sonuc;
}

QCoro::Task<bool> DilBase::diliYukleFromLocale(std::optional<DilEtiketi> locale) {
    const QString etiket = locale ? locale->etiket() : QStringLiteral("en");
    bool sonuc = co_await _diliYukle(etiket);
    // A tag whose candidates all fail falls back to English, so false means English failed too.
    if (!sonuc) sonuc = co_await _diliYukle(QStringLiteral("en"));
    co_return sonuc;
}

QCoro::Task<bool> DilBase::_diliYukle(const QString& etiket) {
    try {
        for (const QString& aday : adaylar(etiket)) {
            const QString yol = kok() + dilKlasor() + aday + QStringLiteral(".json");
            try {
                QFile f(yol);
                // A missing file, a file that is not JSON or not an object, or a throw from
                // setDilFromJson is logged, and then the next candidate is tried.
                if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("language file missing: " + yol.toStdString());
                QJsonParseError pe;
                const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
                if (pe.error != QJsonParseError::NoError) throw std::runtime_error("not JSON: " + yol.toStdString());
                if (!doc.isObject()) throw std::runtime_error("not a JSON object: " + yol.toStdString());
                setDilFromJson(doc.object());
                co_return true;
            } catch (const std::exception& e) {
                qDebug().noquote() << "DilBase:" << e.what();
            }
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "DilBase:" << e.what();
    }
    co_return false;
}

QString DilBase::metinAl(const QJsonObject& json, const char* anahtar) {
    const QJsonValue v = json.value(QLatin1String(anahtar));
    // A missing key does not fail the file. A non-text value throws, which rejects the whole file.
    if (v.isUndefined() || v.isNull()) return QStringLiteral("UNDEFINED");
    if (!v.isString()) throw std::runtime_error(std::string("language value is not text: ") + anahtar);
    return v.toString();
}
