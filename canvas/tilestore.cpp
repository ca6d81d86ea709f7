#include "canvas/tilestore.h"

#include "app/twips.h"

#include <algorithm>
#include <unordered_set>

TileStore::TileStore()
{
    m_elements.resize(1);
    m_elements[0].exists = true;
    m_elements[0].visible = true;
    m_stack.push_back(0);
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
    m_stack.push_back(n);
}

void TileStore::destroyElement(int n)
{
    if (n <= 0 || !exists(n))
        return;
    m_elements[size_t(n)] = Tile();
    m_stack.erase(std::find(m_stack.begin(), m_stack.end(), n));
    while (m_elements.size() > 1 && !m_elements.back().exists)
        m_elements.pop_back();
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
    m_stack.erase(std::remove_if(m_stack.begin(), m_stack.end(), [](int key) { return key > 0; }),
                  m_stack.end());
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
        std::reverse(kept.begin(), kept.end());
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
    m_stack.push_back(key);
}

void TileStore::bringToFront(int key)
{
    if (!m_stack.empty() && m_stack.back() == key)
        return;
    auto it = std::find(m_stack.begin(), m_stack.end(), key);
    if (it == m_stack.end())
        return;
    m_stack.erase(it);
    m_stack.push_back(key);
}

void TileStore::setPicture(Tile &tile, const QImage &picture)
{
    tile.picture = picture;
    if (!picture.isNull()) {
        tile.width = twips::fromPixels(picture.width());
        tile.height = twips::fromPixels(picture.height());
    }
}
