#pragma once

#include "support/swfwriter/swfactionwriter.h"
#include "support/swfwriter/swfshapebuilder.h"
#include "support/swfwriter/swftimelinewriter.h"

#include "movie/swftypes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

// Writes a whole SWF movie: the header, the character definitions in the order
// they are made, and the main timeline. Character ids are handed out from 1.
// The output depends only on the calls made, so a movie written twice is the
// same byte for byte.
class SwfWriter
{
public:
    SwfWriter(const QSize &stagePixels, float frameRate, int version = 8);

    void setBackgroundColor(const QColor &color);

    quint16 defineShape(const SwfShapeBuilder &shape, int shapeVersion = 3, bool windingRule = false);
    quint16 defineSprite(const SwfTimelineWriter &timeline);
    quint16 defineButton2(const QList<SwfButtonRecord> &records, const QList<SwfButtonAction> &actions,
        bool trackAsMenu = false);
    quint16 defineBitsLossless(const QImage &image); // DefineBitsLossless2, 32-bit with alpha
    quint16 defineBitsJpeg2(const QByteArray &jpeg);
    // Any tag at all, for fixtures of damaged or unusual files.
    void rawTag(SwfTag code, const QByteArray &body);

    SwfTimelineWriter &timeline() { return m_timeline; }

    QByteArray toSwf(bool compressed = true) const;

private:
    quint16 nextId() { return m_nextId++; }

    QSize m_stage;
    float m_frameRate = 12;
    int m_version = 8;
    QByteArray m_definitions;
    SwfTimelineWriter m_timeline;
    quint16 m_nextId = 1;
};
