#pragma once
// "image://qr/<percent-encoded text>": the QR code of the text, black on white
// with a quiet zone of four modules. "image://qr/<percent-encoded text>?bosluk=0"
// leaves the quiet zone to the white around the image, so the code fills it.

#include <QImage>
#include <QQuickImageProvider>

class QQmlEngine;

class QrResimSaglayici : public QQuickImageProvider {
public:
    QrResimSaglayici() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Empty image for a text that cannot be encoded.
    static QImage qrResmi(const QString& metin, int kenar, int bosluk = 4);
    static void kaydet(QQmlEngine& engine);
};
