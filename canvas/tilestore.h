#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <array>
#include <climits>
#include <vector>

// The picture-control array of the main window and its z-order history: element
// 0 is the template tile, elements 1..tileCount the placed tiles. The store also
// keeps the one stacking order that the tiles share with the other lightweight
// items of the canvas (labels, sidebar), which it knows only by negative keys.
//
// It draws nothing. Every change goes through its own methods, and each one is
// announced with what it touched, so that the canvas view repaints from the
// announcements and no caller can leave stale pixels behind. An index that
// names no element is refused: reading it gives an empty, non-existent tile,
// and changing it changes nothing.
class TileStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxTiles = 32767;
    static constexpr int historySize = 1000;

    struct Tile
    {
        float left = 0;
        float top = 0;
        float width = 0;
        float height = 0;
        QImage picture;
        QString tag;
        bool visible = false;
        bool exists = false;
    };

    // What a change of one element touched.
    enum class Change { Created, Place, Visibility, Picture, Tag };
    Q_ENUM(Change)

    // Holds back the announcements of a batch of changes (such as revealing a
    // whole design) and makes them one reset() when the last hold ends.
    class Hold
    {
    public:
        explicit Hold(TileStore &store);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        TileStore &m_store;
    };

    TileStore();

    // Inline: the canvas asks for every tile at each paint and hit test.
    bool exists(int index) const
    {
        return index >= 0 && size_t(index) < m_elements.size() && m_elements[size_t(index)].exists;
    }
    const Tile &element(int index) const { return exists(index) ? m_elements[size_t(index)] : s_missing; }
    const Tile &templateTile() const { return m_elements[0]; }

    int tileCount() const { return m_tileCount; }
    void setTileCount(int count) { m_tileCount = count; }

    // Makes element n (1..maxTiles) as a hidden copy of the template tile, in
    // front of the stacking order.
    void createElement(int n);

    // tileCount + 1 and its element; the caller checks canAddTile() first.
    bool canAddTile() const { return m_tileCount < maxTiles; }
    int addTile();

    void setPosition(int index, float left, float top);
    void setVisible(int index, bool visible);
    // A picture control that does not stretch takes the size of its picture.
    void setPicture(int index, const QImage &picture);
    void setTag(int index, const QString &tag);

    // Destroys every element above the template and empties the history.
    void clear();

    // Appends a tile index to the z-order history. A full history is first
    // compacted to the last naming of each index, which stacks exactly the same;
    // only when it still has no room are the oldest entries let go.
    void recordStackingChange(qint16 index);
    int orderCount() const { return m_orderCount; }
    qint16 orderEntry(int k) const;
    void setOrderCount(int count);
    void setOrderEntry(int k, qint16 index);

    // Stacking: keys >= 0 are elements of the array, keys < 0 other canvas items.
    void addStackItem(int key); // at the front
    void bringToFront(int key);
    // Back to front. Bringing to the front leaves a hole (noKey) where the key
    // stood, so it costs the same with a hundred tiles or thirty thousand;
    // the holes are swept out now and then.
    static constexpr int noKey = INT_MIN;
    const std::vector<int> &stackSlots() const { return m_stack; }
    std::vector<int> stack() const; // without the holes
    void reserve(int elements);

    // The part of the canvas, in twips, where an element shows; empty when it
    // is hidden, has no picture or does not exist.
    QRectF shownArea(int index) const;

signals:
    // One element changed; shownBefore is where it showed before the change.
    void elementChanged(int index, TileStore::Change change, const QRectF &shownBefore);
    // A tile or another canvas item came to the front.
    void stackingChanged(int key);
    // Every tile is gone and the history is empty. Sent at once, even in a hold,
    // since the indices that listeners hold no longer name anything.
    void cleared();
    // The end of a hold in which something changed: anything may be different.
    void reset();

private:
    static const Tile s_missing; // what an index that names nothing reads as
    Tile *mutableElement(int index);
    void announce(int index, Change change, const QRectF &shownBefore);
    void announceStacking(int key);
    int &positionOf(int key);
    void pushFront(int key);
    void sweepHoles();

    std::vector<Tile> m_elements;
    std::vector<int> m_stack;
    std::vector<int> m_tilePosition; // by element index; -1 when not stacked
    std::vector<int> m_itemPosition; // by -key - 1
    int m_holes = 0;
    int m_tileCount = 0;
    int m_orderCount = 0;
    std::array<qint16, historySize + 1> m_orderList {};
    int m_holds = 0;
    bool m_changedInHold = false;
};
