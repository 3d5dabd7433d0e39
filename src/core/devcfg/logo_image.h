#pragma once

#include <QByteArray>
#include <QImage>

// The instrument's start-screen logo: 256 × 256 pixels in RGB565, sent into
// its flash memory in frames of 512 bytes from block 512 (address 0x40000).
namespace quarin::devcfg {

inline constexpr int kLogoSize = 256;
inline constexpr int kLogoBlockBytes = 512;
inline constexpr int kLogoFirstBlock = 0x40000 / kLogoBlockBytes;

// Scaled down (smoothly, keeping the aspect ratio) to at most 256 wide, then
// at most 256 high, and placed in the middle of a white 256 × 256 canvas.
// `fitted` receives the picture's size before it is placed.
QImage FitLogo(const QImage& picture, QSize* fitted = nullptr);

// The transfer buffer of a logo: the header 16, 0, 0, 1, 256 (low byte
// first), then the pixels row by row, each low byte first, padded with zeros
// to whole blocks.
QByteArray LogoBuffer(const QImage& logo);
// The buffer that erases the logo: one block of 0xFF.
QByteArray EraseBuffer();

// One loader frame: 0x02 0x07, the block number high and low, 512 data bytes
// (zeros beyond `data`), 0x03.
QByteArray LogoFrame(int block, QByteArrayView data);

}  // namespace quarin::devcfg
