#pragma once
// JPEG pictures decoded through libjpeg (decompression only).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The picture held in `data`; a null image, with the reason in `error`, when libjpeg refuses it.
QImage decodeJpeg(const QByteArray &data, QString *error = nullptr);

} // namespace platform
