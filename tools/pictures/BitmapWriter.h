#pragma once

#include <QByteArray>
#include <QImage>

// Device-independent bitmap files with the 40-byte header, rows stored bottom-up.

// 24 bits per pixel, uncompressed.
QByteArray encodeBitmap24(const QImage& picture);

// 16 bits per pixel with the bit fields 0x7C00 / 0x03E0 / 0x001F: each channel is
// stored as 5 bits, rounded to the nearest level.
QByteArray encodeBitmap555(const QImage& picture);

// The 5-bit level a 0..255 channel value is stored as, and the value a reader gets back
// by repeating the top bits, (v << 3) | (v >> 2).
int toFiveBits(int channel);
int fromFiveBits(int level);
