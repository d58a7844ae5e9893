#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace teplobeh {

// What a JPEG file's header says about its coding.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    // Sampling factors of the first (luma) component and of the other components;
    // 2 x 2 over 1 x 1 is 2 x 2 chroma subsampling.
    int lumaSamplingH = 0, lumaSamplingV = 0;
    int chromaSamplingH = 0, chromaSamplingV = 0;
};

// True when the data starts like a JPEG file (FF D8 FF).
bool looksLikeJpeg(const QByteArray& data);

// Both throw ResourceError naming `name` when libjpeg cannot read the data; libjpeg never
// prints, exits, or leaves a picture half grey: a warning about corrupt data is an error.
JpegHeader readJpegHeader(const QByteArray& data, const QString& name);
QImage decodeJpeg(const QByteArray& data, const QString& name); // Format_RGB32

} // namespace teplobeh
