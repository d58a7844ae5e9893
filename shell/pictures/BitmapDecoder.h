#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace teplobeh {

// True when the data starts like a bitmap file ("BM").
bool looksLikeBitmap(const QByteArray& data);

// Reads a device-independent bitmap file: 40-byte (or later) header, uncompressed 24 bits
// per pixel, or 16 bits per pixel with bit fields (5-5-5 when none are given). Every header
// field is checked against the data before a pixel is read. Channels narrower than 8 bits
// are widened by repeating their top bits, so 5-bit 30 becomes (30 << 3) | (30 >> 2) = 247.
// Returns Format_RGB32; throws ResourceError naming `name` when the file cannot be read.
QImage decodeBitmap(const QByteArray& data, const QString& name);

} // namespace teplobeh
