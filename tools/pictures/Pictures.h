#pragma once

#include "Canvas.h"

#include <QImage>

// The main window's pictures, each drawn to the geometry the views rely on.
// The lettered ones are also drawn finer, `scale` device pixels to a pixel of the window, for
// screens of a higher density and the projector mode; at scale 1 they are the window's own.
QImage drawBackground(const PictureFonts& fonts, int scale = 1);           // IMG, 450 x 550
QImage drawTitle(const PictureFonts& fonts, int scale = 1);                // Image2, 130 x 26
QImage drawCommentaryButton(const PictureFonts& fonts, bool highlighted, bool stop, int scale = 1);
QImage drawPiston();                                        // pist, 72 x 81
QImage drawRightArrow();                                    // sipkar, 20 x 10
QImage drawLeftArrow();                                     // sipkal, 20 x 10
QImage drawCloseBox();                                      // Image1, 10 x 10

// The application icon: high-rise buildings. The small one uses only the 16 standard
// colours and transparency; the large ones are smooth renderings of the same motif.
QImage drawIcon32();
QImage drawIconLarge(int size);
