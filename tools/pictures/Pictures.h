#pragma once

#include "Canvas.h"

#include <QImage>

// The main window's pictures, each drawn to the geometry the views rely on.
QImage drawBackground(const PictureFonts& fonts);           // IMG, 450 x 550
QImage drawTitle(const PictureFonts& fonts);                // Image2, 130 x 26
QImage drawCommentaryButton(const PictureFonts& fonts, bool highlighted, bool stop);
QImage drawPiston();                                        // pist, 72 x 81
QImage drawRightArrow();                                    // sipkar, 20 x 10
QImage drawLeftArrow();                                     // sipkal, 20 x 10
QImage drawCloseBox();                                      // Image1, 10 x 10

// The application icon: high-rise buildings. The small one uses only the 16 standard
// colours and transparency; the large ones are smooth renderings of the same motif.
QImage drawIcon32();
QImage drawIconLarge(int size);
