#pragma once

#include "movie/swfbitreader.h"
#include "movie/swftypes.h"

// Turns the records of a DefineShape tag into ready-to-draw outlines. SWF stores
// each edge once with the fill on its left and on its right; the reader gives
// every fill style the edges that border it, turned so that the fill lies on the
// same side, and links them into closed contours, so the renderer only fills
// paths. Line styles keep their edges in drawing order.
class SwfShapeReader
{
public:
    // version: 1 to 4 for DefineShape to DefineShape4. Reads the tag's body after
    // its character id, and no more than maxEdges edges of it.
    static SwfShape read(SwfBitReader &reader, int version, qint64 maxEdges = 1 << 30);

    // The style arrays and one fill style, as DefineShape of the given version stores them.
    static QList<SwfFillStyle> readFillStyles(SwfBitReader &reader, int version);
    static QList<SwfLineStyle> readLineStyles(SwfBitReader &reader, int version);
    static SwfFillStyle readFillStyle(SwfBitReader &reader, int version);
};
