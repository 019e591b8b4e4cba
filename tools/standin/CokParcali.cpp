/*
 * Splits a multipart/form-data body into parts. sinirBul takes the boundary from the content type,
 * cokParcaliOku walks the body from one delimiter to the next, and basliktanAl reads quoted
 * parameter values from each part's Content-Disposition line. A part's headers end at its first
 * blank line; its data runs up to the CRLF before the next delimiter.
 */
#include "CokParcali.h"

#include <QRegularExpression>

namespace standin {

namespace {
// The parameter name is matched without regard to case and surrounding quotes are removed:
// `multipart/form-data; boundary="xyz"` gives xyz; no boundary parameter gives an empty result.
QByteArray sinirBul(const QByteArray& icerikTuru) {
    const QList<QByteArray> parcalar = icerikTuru.split(';');
    for (QByteArray p : parcalar) {
        p = p.trimmed();
        if (p.toLower().startsWith("boundary=")) {
            QByteArray s = p.mid(9);
            if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"')) s = s.mid(1, s.size() - 2);
            return s;
        }
    }
    return {};
}

QString basliktanAl(const QByteArray& baslik, const char* anahtar) {
    // Only quoted values match, and the key must follow the start, a semicolon or whitespace, so
    // asking for name never matches inside filename="...".
    const QRegularExpression re(QStringLiteral("(?:^|[;\\s])%1=\"([^\"]*)\"").arg(QString::fromLatin1(anahtar)));
    const auto m = re.match(QString::fromUtf8(baslik));
    return m.hasMatch() ? m.captured(1) : QString();
}
}  // namespace

QList<Parca> cokParcaliOku(const QByteArray& icerikTuru, const QByteArray& govde) {
    QList<Parca> sonuc;
    const QByteArray sinir = sinirBul(icerikTuru);
    if (sinir.isEmpty()) return sonuc;
    const QByteArray ayrac = "--" + sinir;
    qsizetype konum = govde.indexOf(ayrac);
    while (konum >= 0) {
        qsizetype bas = konum + ayrac.size();
        if (govde.mid(bas, 2) == "--") break;  // closing boundary
        if (govde.mid(bas, 2) == "\r\n") bas += 2;
        const qsizetype son = govde.indexOf("\r\n" + ayrac, bas);
        if (son < 0) break;
        const QByteArray parca = govde.mid(bas, son - bas);
        const qsizetype baslikSonu = parca.indexOf("\r\n\r\n");
        // A part with no blank line after its headers ends the read, keeping the parts already
        // found.
        if (baslikSonu < 0) break;
        Parca p;
        for (const QByteArray& satir : parca.left(baslikSonu).split('\n')) {
            const QByteArray s = satir.trimmed();
            if (s.toLower().startsWith("content-disposition:")) {
                p.ad = basliktanAl(s, "name");
                p.dosyaAdi = basliktanAl(s, "filename");
            } else if (s.toLower().startsWith("content-type:")) {
                p.icerikTuru = s.mid(13).trimmed();
            }
        }
        p.veri = parca.mid(baslikSonu + 4);
        sonuc.append(p);
        // Skips the CRLF so the search resumes at the next delimiter.
        konum = son + 2;
    }
    return sonuc;
}

}  // namespace standin
