/*
 * Keeps the canvas stacking as a list of keys from back to front, plus a table that gives each
 * key's slot in that list, so a key is moved without a search. List and table must agree:
 * pushFront and sweepHoles write both together. The z-order history is separate: bringToFront does
 * not record anything in it, so a caller that wants both calls recordStackingChange as well.
 */
#include "canvas/tilestore.h"

#include "app/twips.h"

#include <algorithm>
#include <unordered_set>

TileStore::TileStore()
{
    m_elements.resize(1);
    m_elements[0].exists = true;
    m_elements[0].visible = true;
    pushFront(0);
}

// Key -1 uses slot 0 of the item table, key -3 slot 2. A slot asked for the first time starts as
// -1, not stacked. Growing the table can move it, which makes references returned earlier invalid.
int &TileStore::positionOf(int key)
{
    std::vector<int> &positions = key >= 0 ? m_tilePosition : m_itemPosition;
    const size_t slot = key >= 0 ? size_t(key) : size_t(-key - 1);
    if (slot >= positions.size())
        positions.resize(slot + 1, -1);
    return positions[slot];
}

void TileStore::pushFront(int key)
{
    positionOf(key) = int(m_stack.size());
    m_stack.push_back(key);
}

void TileStore::sweepHoles()
{
    size_t kept = 0;
    for (const int key : m_stack) {
        if (key == noKey)
            continue;
        positionOf(key) = int(kept);
        // Writing never overtakes reading, so compacting in place loses no key.
        m_stack[kept++] = key;
    }
    m_stack.resize(kept);
    m_holes = 0;
}

std::vector<int> TileStore::stack() const
{
    std::vector<int> keys;
    keys.reserve(m_stack.size());
    for (const int key : m_stack) {
        if (key != noKey)
            keys.push_back(key);
    }
    return keys;
}

void TileStore::reserve(int elements)
{
    m_elements.reserve(size_t(elements));
    m_tilePosition.reserve(size_t(elements));
    m_stack.reserve(size_t(elements) + 16);
}

bool TileStore::exists(int index) const
{
    return index >= 0 && index < int(m_elements.size()) && m_elements[size_t(index)].exists;
}

void TileStore::createElement(int n)
{
    if (n >= int(m_elements.size()))
        m_elements.resize(size_t(n) + 1);
    Tile &tile = m_elements[size_t(n)];
    tile = m_elements[0];
    tile.visible = false;
    tile.exists = true;
    pushFront(n);
}

int TileStore::addTile()
{
    ++m_tileCount;
    createElement(m_tileCount);
    return m_tileCount;
}

void TileStore::clear()
{
    m_elements.resize(1);
    for (int &key : m_stack) {
        if (key > 0) {
            key = noKey;
            ++m_holes;
        }
    }
    m_tilePosition.resize(1);
    sweepHoles();
    m_tileCount = 0;
    m_orderCount = 0;
}

void TileStore::recordStackingChange(qint16 index)
{
    if (m_orderCount >= historySize) {
        // Keep the last naming of each index, in order: replaying that gives the same stacking.
        std::unordered_set<qint16> seen;
        std::vector<qint16> kept;
        for (int k = m_orderCount; k >= 1; --k) {
            if (seen.insert(m_orderList[size_t(k)]).second)
                kept.push_back(m_orderList[size_t(k)]);
        }
        // Collected from the newest back: a history 1 2 1 3 gives 3 1 2, and reversed 2 1 3.
        std::reverse(kept.begin(), kept.end());
        // If all 1000 entries differ, nothing was dropped above; the oldest goes, leaving 999 and
        // room for the new one.
        if (kept.size() >= size_t(historySize))
            kept.erase(kept.begin(), kept.begin() + (kept.size() - historySize + 1));
        m_orderCount = int(kept.size());
        for (size_t k = 0; k < kept.size(); ++k)
            m_orderList[k + 1] = kept[k];
    }
    ++m_orderCount;
    m_orderList[size_t(m_orderCount)] = index;
}

void TileStore::addStackItem(int key)
{
    pushFront(key);
}

void TileStore::bringToFront(int key)
{
    if (key >= 0 && !exists(key))
        return;
    int &position = positionOf(key);
    if (position < 0 || position == int(m_stack.size()) - 1)
        return;
    // The hole comes first: position is a reference into the table, and pushFront overwrites it
    // with the new slot.
    m_stack[size_t(position)] = noKey;
    ++m_holes;
    pushFront(key);
    if (m_holes > 64 && size_t(m_holes) * 2 > m_stack.size())
        sweepHoles();
}

void TileStore::setPicture(Tile &tile, const QImage &picture)
{
    tile.picture = picture;
    // A null picture clears the image but leaves the tile its former size.
    if (!picture.isNull()) {
        tile.width = twips::fromPixels(picture.width());
        tile.height = twips::fromPixels(picture.height());
    }
}
