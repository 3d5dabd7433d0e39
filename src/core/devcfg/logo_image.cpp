/*
 * Turns a picture into the bytes that the instrument's loader takes. FitLogo brings any size onto
 * the fixed square canvas, LogoBuffer packs that canvas into whole blocks, and LogoFrame wraps a
 * single block for the line.
 */
#include "devcfg/logo_image.h"

#include <QPainter>

namespace quarin::devcfg {
namespace {

constexpr int kHeaderBytes = 6;

// Keeps the top 5, 6 and 5 bits of red, green and blue: pure red gives 31 << 11 = 0xF800, white
// 0xFFFF.
quint16 Rgb565(QRgb pixel) {
    return static_cast<quint16>(((qRed(pixel) >> 3) << 11) | ((qGreen(pixel) >> 2) << 5) |
                                (qBlue(pixel) >> 3));
}

}  // namespace

QImage FitLogo(const QImage& picture, QSize* fitted) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The height is tested on the result of the first step: 1024 × 2048 becomes 256 × 512, then
    // 128 × 256. Smaller pictures are not enlarged.
    if (image.width() > kLogoSize)
        image = image.scaledToWidth(kLogoSize, Qt::SmoothTransformation);
    if (image.height() > kLogoSize)
        image = image.scaledToHeight(kLogoSize, Qt::SmoothTransformation);
    if (fitted != nullptr)
        *fitted = image.size();
    QImage canvas(kLogoSize, kLogoSize, QImage::Format_RGB32);
    // Transparent parts of the picture show this white, because the painter blends the ARGB image
    // over it.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage((kLogoSize - image.width()) / 2, (kLogoSize - image.height()) / 2, image);
    return canvas;
}

QByteArray LogoBuffer(const QImage& logo) {
    const QImage image = logo.convertToFormat(QImage::Format_RGB32);
    QByteArray buffer;
    const int data = kHeaderBytes + kLogoSize * kLogoSize * 2;
    // Rounds up: 6 + 131072 = 131078 bytes need 257 blocks, or 131584 bytes, so 506 zeros follow
    // the pixels.
    const int blocks = (data + kLogoBlockBytes - 1) / kLogoBlockBytes;
    buffer.reserve(blocks * kLogoBlockBytes);
    buffer.append(char(16)).append(char(0)).append(char(0)).append(char(1));
    buffer.append(char(kLogoSize & 0xFF)).append(char(kLogoSize >> 8));
    for (int y = 0; y < kLogoSize; ++y) {
        for (int x = 0; x < kLogoSize; ++x) {
            // An image smaller than the canvas is filled up with white at the right and below; a
            // larger one is cut.
            const quint16 value = x < image.width() && y < image.height()
                                      ? Rgb565(image.pixel(x, y))
                                      : quint16{0xFFFF};
            buffer.append(char(value & 0xFF)).append(char(value >> 8));
        }
    }
    buffer.append(QByteArray(blocks * kLogoBlockBytes - buffer.size(), '\0'));
    return buffer;
}

QByteArray EraseBuffer() {
    return QByteArray(kLogoBlockBytes, char(0xFF));
}

QByteArray LogoFrame(int block, QByteArrayView data) {
    QByteArray frame;
    frame.reserve(4 + kLogoBlockBytes + 1);
    frame.append(char(0x02)).append(char(0x07));
    frame.append(char((block >> 8) & 0xFF)).append(char(block & 0xFF));
    // Data beyond one block is ignored, so a frame has 2 + 2 + 512 + 1 = 517 bytes whatever the
    // input.
    const qsizetype used = std::min<qsizetype>(data.size(), kLogoBlockBytes);
    frame.append(data.first(used));
    frame.append(QByteArray(kLogoBlockBytes - used, '\0'));
    frame.append(char(0x03));
    return frame;
}

}  // namespace quarin::devcfg
