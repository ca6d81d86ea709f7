/*
 * Holds the tiles in a vector and the back-to-front order of tiles and other canvas items in a
 * stack of keys, with position tables that find a key's slot without a search. Raising a key
 * leaves a noKey hole in its old slot, and sweepHoles closes the holes when they pile up. Changes
 * are announced one by one, or gathered into a single reset while a Hold exists. Slot 0 is the
 * template that new tiles are copied from.
 */
#include "canvas/tilestore.h"

#include "app/twips.h"

#include <algorithm>
#include <unordered_set>

const TileStore::Tile TileStore::s_missing;

TileStore::TileStore()
{
    m_elements.resize(1);
    m_elements[0].exists = true;
    m_elements[0].visible = true;
    pushFront(0);
}

// A tile's key is its slot; negative keys map to -key - 1, so -1 goes to slot 0 and -4 to slot 3.
// A key not seen before grows the table and reads -1, meaning not in the stack.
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

TileStore::Hold::Hold(TileStore &store)
    : m_store(store)
{
    ++m_store.m_holds;
}

TileStore::Hold::~Hold()
{
    // With nested holds only the last one to end emits reset. The flag is cleared first, so a slot
    // that opens a new Hold starts afresh.
    if (--m_store.m_holds == 0 && m_store.m_changedInHold) {
        m_store.m_changedInHold = false;
        emit m_store.reset();
    }
}

TileStore::Tile *TileStore::mutableElement(int index)
{
    return exists(index) ? &m_elements[size_t(index)] : nullptr;
}

QRectF TileStore::shownArea(int index) const
{
    const Tile &tile = element(index);
    if (!tile.visible || tile.picture.isNull())
        return {};
    return QRectF(tile.left, tile.top, tile.width, tile.height);
}

void TileStore::announce(int index, Change change, const QRectF &shownBefore)
{
    if (m_holds > 0)
        m_changedInHold = true;
    else
        emit elementChanged(index, change, shownBefore);
}

void TileStore::announceStacking(int key)
{
    if (m_holds > 0)
        m_changedInHold = true;
    else
        emit stackingChanged(key);
}

void TileStore::createElement(int n)
{
    if (n < 1 || n > maxTiles)
        return;
    // The vector grows before the reference to the tile is taken, as growth can move the elements.
    if (n >= int(m_elements.size()))
        m_elements.resize(size_t(n) + 1);
    const QRectF before = shownArea(n);
    Tile &tile = m_elements[size_t(n)];
    tile = m_elements[0];
    tile.visible = false;
    tile.exists = true;
    // Made anew in place of an element that was still there: one place in the stacking order.
    const int position = positionOf(n);
    if (position >= 0) {
        m_stack[size_t(position)] = noKey;
        ++m_holes;
    }
    pushFront(n);
    announce(n, Change::Created, before);
}

// Callers check canAddTile first: the count goes up before createElement turns away an index above
// maxTiles.
int TileStore::addTile()
{
    ++m_tileCount;
    createElement(m_tileCount);
    return m_tileCount;
}

void TileStore::setPosition(int index, float left, float top)
{
    Tile *tile = mutableElement(index);
    if (!tile)
        return;
    const QRectF before = shownArea(index);
    tile->left = left;
    tile->top = top;
    announce(index, Change::Place, before);
}

void TileStore::setVisible(int index, bool visible)
{
    Tile *tile = mutableElement(index);
    if (!tile || tile->visible == visible)
        return;
    const QRectF before = shownArea(index);
    tile->visible = visible;
    announce(index, Change::Visibility, before);
}

void TileStore::setPicture(int index, const QImage &picture)
{
    Tile *tile = mutableElement(index);
    if (!tile)
        return;
    const QRectF before = shownArea(index);
    tile->picture = picture;
    // A null picture leaves the old width and height standing.
    if (!picture.isNull()) {
        tile->width = twips::fromPixels(picture.width());
        tile->height = twips::fromPixels(picture.height());
    }
    announce(index, Change::Picture, before);
}

void TileStore::setTag(int index, const QString &tag)
{
    Tile *tile = mutableElement(index);
    if (!tile || tile->tag == tag)
        return;
    tile->tag = tag;
    announce(index, Change::Tag, shownArea(index));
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
    // Forgets the old tile positions, so that a tile made later under the same index reads -1 and
    // createElement does not punch a hole in another key's slot.
    m_tilePosition.resize(1);
    sweepHoles();
    m_tileCount = 0;
    m_orderCount = 0;
    emit cleared();
}

qint16 TileStore::orderEntry(int k) const
{
    return k >= 1 && k <= m_orderCount ? m_orderList[size_t(k)] : qint16(0);
}

void TileStore::setOrderCount(int count)
{
    m_orderCount = std::clamp(count, 0, historySize);
}

void TileStore::setOrderEntry(int k, qint16 index)
{
    if (k >= 1 && k <= historySize)
        m_orderList[size_t(k)] = index;
}

void TileStore::recordStackingChange(qint16 index)
{
    if (m_orderCount >= historySize) {
        // Keep the last naming of each index, in order: replaying that gives the same stacking.
        std::unordered_set<qint16> seen;
        std::vector<qint16> kept;
        // Walking back from the newest entry, the first meeting of an index is its last naming: 3,
        // 5, 3 is collected as 3, 5 and then reversed to 5, 3.
        for (int k = m_orderCount; k >= 1; --k) {
            if (seen.insert(m_orderList[size_t(k)]).second)
                kept.push_back(m_orderList[size_t(k)]);
        }
        std::reverse(kept.begin(), kept.end());
        // When too few entries repeat, the oldest are dropped until one slot is free for the new
        // one.
        if (kept.size() >= size_t(historySize))
            kept.erase(kept.begin(), kept.begin() + (kept.size() - historySize + 1));
        m_orderCount = int(kept.size());
        for (size_t k = 0; k < kept.size(); ++k)
            m_orderList[k + 1] = kept[k];
    }
    ++m_orderCount;
    m_orderList[size_t(m_orderCount)] = index;
}

// Expects a key that is not in the stack yet, since pushFront appends without looking for an
// earlier place.
void TileStore::addStackItem(int key)
{
    pushFront(key);
    announceStacking(key);
}

void TileStore::bringToFront(int key)
{
    if (key >= 0 && !exists(key))
        return;
    int &position = positionOf(key);
    if (position < 0 || position == int(m_stack.size()) - 1)
        return;
    m_stack[size_t(position)] = noKey;
    ++m_holes;
    pushFront(key);
    // Sweeping only when holes outnumber live keys spreads its cost over many raises: 65 holes in
    // 100 slots trigger it, 65 in 200 do not.
    if (m_holes > 64 && size_t(m_holes) * 2 > m_stack.size())
        sweepHoles();
    announceStacking(key);
}
