#pragma once

#include <QByteArray>
#include <QImage>

// How a picture is coded as JPEG. The window's pictures use three codings, and the
// program's decoder has to handle every one of them.
struct JpegCoding {
    bool progressive = false;
    int lumaSamplingH = 1; // 2 with 2 x 2 chroma subsampling
    int lumaSamplingV = 1;
    int quality = 92;
};

// Encodes an RGB picture as a JFIF file (8-bit YCbCr, three components).
// Throws std::runtime_error with libjpeg's message when encoding fails.
QByteArray encodeJpeg(const QImage& picture, const JpegCoding& coding);
