#pragma once

#include <QByteArray>
#include <optional>
#include <qcoro/qcorotask.h>

class ResimHelper {
public:
    static constexpr int hedefGenislik = 400;
    // Images wider than 400 pixels become 400 wide (nearest neighbour, turned upright by
    // their orientation tag) as PNG; narrower ones come back byte for byte. None when the
    // bytes are not an image or the resize fails (logged).
    static QCoro::Task<std::optional<QByteArray>> boyutlandir(QByteArray bytes);
};
