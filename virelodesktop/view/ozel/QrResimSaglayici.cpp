/*
 * Serves QR codes to QML as images under the "qr" provider. The id is the percent-encoded text,
 * optionally followed by "?bosluk=0" to drop the quiet zone. requestImage decodes the id, takes
 * the requested width or 300 as the side, and draws the code with qrResmi. Text that cannot be
 * encoded yields a blank white square of that size.
 */
#include "view/ozel/QrResimSaglayici.h"

#include <QPainter>
#include <QQmlEngine>
#include <QUrl>
#include <qrencode.h>

QImage QrResimSaglayici::qrResmi(const QString& metin, int kenar, int bosluk) {
    const QByteArray bayt = metin.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits at medium error correction.
    QRcode* qr = QRcode_encodeString8bit(bayt.constData(), 0, QR_ECLEVEL_M);
    if (!qr) return {};
    const int n = qr->width + 2 * bosluk;
    // The scale per module is a whole number. For example, a 25-module code with a 4-module margin
    // is 33 modules wide; at 300 pixels the scale is 9, giving a 297-pixel image. Below one pixel
    // per module it falls back to 1, so the image can be larger than the requested side.
    const int olcek = std::max(1, kenar / n);
    QImage img(n * olcek, n * olcek, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1) p.drawRect((x + bosluk) * olcek, (y + bosluk) * olcek, olcek, olcek);
    p.end();
    QRcode_free(qr);
    return img;
}

QImage QrResimSaglayici::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // The text is percent-encoded, so a "?" can only start the options.
    const qsizetype soru = id.lastIndexOf(QLatin1Char('?'));
    // Any other option text keeps the default four-module margin.
    const bool bosluksuz = soru >= 0 && id.mid(soru + 1) == QLatin1String("bosluk=0");
    const QString metin = QUrl::fromPercentEncoding((soru >= 0 ? id.left(soru) : id).toUtf8());
    const int kenar = requestedSize.width() > 0 ? requestedSize.width() : 300;
    QImage img = qrResmi(metin, kenar, bosluksuz ? 0 : 4);
    if (img.isNull()) {
        img = QImage(kenar, kenar, QImage::Format_RGB32);
        img.fill(Qt::white);
    }
    if (size) *size = img.size();
    return img;
}

void QrResimSaglayici::kaydet(QQmlEngine& engine) {
    // Registers only once; a later call finds the existing provider and does nothing. The engine
    // takes ownership of the provider.
    if (!engine.imageProvider(QStringLiteral("qr"))) engine.addImageProvider(QStringLiteral("qr"), new QrResimSaglayici);
}
