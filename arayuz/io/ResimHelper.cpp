#include "io/ResimHelper.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <stdexcept>

#include "io/LogHelper.h"

namespace {

// Each target pixel takes the source pixel at the proportional position, fractions cut off.
QImage enYakinKomsu(const QImage& kaynak, int genislik, int yukseklik) {
    const QImage src = kaynak.convertToFormat(QImage::Format_ARGB32);
    QImage hedef(genislik, yukseklik, QImage::Format_ARGB32);
    if (hedef.isNull()) throw std::runtime_error("image could not be allocated");
    const qint64 w = src.width(), h = src.height();
    for (int y = 0; y < yukseklik; ++y) {
        const auto* satir = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(y * h / yukseklik)));
        auto* out = reinterpret_cast<QRgb*>(hedef.scanLine(y));
        for (int x = 0; x < genislik; ++x) out[x] = satir[x * w / genislik];
    }
    return hedef;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> ResimHelper::boyutlandir(QByteArray bytes) {
    try {
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader okuyucu(&buf);
        // Upright first, so the width compared is the width the user sees.
        okuyucu.setAutoTransform(true);
        const QImage resim = okuyucu.read();
        if (resim.isNull()) co_return std::nullopt;
        if (resim.width() <= hedefGenislik) co_return bytes;

        // At least one row, so a very wide strip still gives an image.
        const int yukseklik =
            std::max<qint64>(1, static_cast<qint64>(resim.height()) * hedefGenislik / resim.width());
        const QImage kucuk = enYakinKomsu(resim, hedefGenislik, static_cast<int>(yukseklik));
        QByteArray png;
        QBuffer cikis(&png);
        cikis.open(QIODevice::WriteOnly);
        QImageWriter yazici(&cikis, "png");
        if (!yazici.write(kucuk)) throw std::runtime_error(yazici.errorString().toStdString());
        co_return png;
    } catch (const std::exception& e) {
        LogHelper::inst().ekle(QString::fromStdString(e.what()), QStringLiteral("ResimHelper"));
    }
    co_return std::nullopt;
}
