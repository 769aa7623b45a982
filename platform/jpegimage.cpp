/*
 * Decodes a JPEG held in memory into an RGB888 QImage through libjpeg, turning its fatal errors
 * into a long jump back into decodeInto instead of an exit. decodeJpeg rejects empty input, hands
 * the bytes to decodeInto and turns its failure message into the error text; every failure yields
 * a null image.
 */
#include "jpegimage.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace platform {

namespace {

// The jpeg_error_mgr is the first member, so the err pointer libjpeg hands back can be cast to the
// whole struct in onFatalError.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void onFatalError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->escape, 1);
}

void onMessage(j_common_ptr, int)
{
    // Warnings about damaged data are not failures; the picture is shown as decoded.
}

// Only plain C data lives in this frame, so the long jump out of libjpeg skips no destructor.
bool decodeInto(const unsigned char *data, unsigned long size, QImage &image, char *message)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.emit_message = onMessage;
    errors.message[0] = '\0';
    // setjmp returns nonzero when onFatalError jumps back here; the decoder is then destroyed and
    // the formatted message copied out.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // RGB output makes each decoded row three bytes per pixel, the layout of Format_RGB888, so
    // rows are read straight into the image's scan lines.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "picture too large");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray &data, QString *error)
{
    QImage image;
    char message[JMSG_LENGTH_MAX];
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("Not a JPEG picture: no data");
        return QImage();
    }
    if (!decodeInto(reinterpret_cast<const unsigned char *>(data.constData()),
                    static_cast<unsigned long>(data.size()), image, message)) {
        if (error)
            *error = QStringLiteral("Not a JPEG picture: %1").arg(QString::fromLocal8Bit(message));
        return QImage();
    }
    return image;
}

} // namespace platform
