#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <climits>
#include <vector>

// The picture-control array of the main window and its z-order history: element
// 0 is the template tile, elements 1..tileCount the placed tiles. The store also
// keeps the one stacking order that the tiles share with the other lightweight
// items of the canvas (labels, sidebar), which it knows only by negative keys.
// It draws nothing; the canvas view paints from it.
class TileStore
{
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

    TileStore();

    bool exists(int index) const;
    Tile &element(int index) { return m_elements[size_t(index)]; }
    const Tile &element(int index) const { return m_elements[size_t(index)]; }
    Tile &templateTile() { return m_elements[0]; }

    int tileCount() const { return m_tileCount; }
    void setTileCount(int count) { m_tileCount = count; }

    // Makes element n as a hidden copy of the template tile, in front of the stacking order.
    void createElement(int n);

    // tileCount + 1 and its element; the caller checks canAddTile() first.
    bool canAddTile() const { return m_tileCount < maxTiles; }
    int addTile();

    // Destroys every element above the template that exists and empties the history.
    void clear();

    // Appends a tile index to the z-order history. A full history is first
    // compacted to the last naming of each index, which stacks exactly the same;
    // only when it still has no room are the oldest entries let go.
    void recordStackingChange(qint16 index);
    int orderCount() const { return m_orderCount; }
    qint16 orderEntry(int k) const { return m_orderList[size_t(k)]; }
    void setOrderCount(int count) { m_orderCount = count; }
    void setOrderEntry(int k, qint16 index) { m_orderList[size_t(k)] = index; }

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

    // Sets a picture; a picture control that does not stretch takes its size.
    static void setPicture(Tile &tile, const QImage &picture);

private:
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
};
