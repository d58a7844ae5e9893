#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The 16 colours of the standard Windows palette, in index order.
const QList<QRgb>& standardSixteenColours();

// A one-image icon file: 4 bits per pixel with the standard palette and a 1-bit AND mask.
// Fully transparent pixels go to the mask; every other pixel must already be one of the
// sixteen colours (std::runtime_error otherwise), so nothing is dithered by surprise.
QByteArray encodeIcon16Colours(const QImage& picture);
