#pragma once

#include "movie/swfcodes.h"
#include "movie/swftypes.h"

#include <QByteArray>
#include <QString>

// Writes the control tags of a timeline (the movie's own or a sprite's): place,
// move, remove, actions, labels and frame ends.
class SwfTimelineWriter
{
public:
    void place(const SwfPlaceObject &place); // PlaceObject2
    void placeObject(int depth, quint16 characterId, const QTransform &matrix = QTransform(),
        const QString &name = QString());
    void moveObject(int depth, const QTransform &matrix);
    void moveObject(int depth, const QTransform &matrix, const SwfColorTransform &colorTransform);
    void removeObject(int depth); // RemoveObject2
    void doAction(const QByteArray &actions);
    void frameLabel(const QString &label);
    void showFrame();

    int frameCount() const { return m_frames; }
    // The tags so far followed by End.
    QByteArray tags() const;

    static QByteArray tag(SwfTag code, const QByteArray &body);

private:
    QByteArray m_tags;
    int m_frames = 0;
};
