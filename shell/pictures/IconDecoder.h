#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace teplobeh {

// Reads the images of an icon file (.ico) whose images are uncompressed device-independent
// bitmaps of 1, 4 or 8 bits a pixel with a palette, each with its 1-bit mask, as Qt's own
// reader reads them: a pixel whose mask bit is set is transparent. Every field is checked
// against the data before a pixel is read. Returns Format_ARGB32 images, or none where the
// file holds anything else (images of more colours, compressed ones) or cannot be read; the
// caller then leaves the file to Qt.
//
// The program's icon is read with it at every start instead of through Qt's image reader,
// which looks through its image-format plugins and loads one for .ico files.
QList<QImage> decodeIcon(const QByteArray& data);

} // namespace teplobeh
