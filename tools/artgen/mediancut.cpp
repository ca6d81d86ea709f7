/*
 * Reduces a pixel list to a limited colour table and matches colours to it. The pixels become
 * distinct colours with counts, and boxes are consecutive runs of that one array, so cutting a box
 * only sorts its run and splits it in two. Each final box gives one averaged colour.
 */
#include "mediancut.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Entry
{
    QRgb colour = 0;
    quint64 count = 0;
};

int channel(QRgb c, int which)
{
    return which == 0 ? qRed(c) : which == 1 ? qGreen(c) : qBlue(c);
}

// A half-open run [begin, end) of the entries. The last three fields are derived by measure() and
// go stale when the run changes.
struct Box
{
    size_t begin = 0;
    size_t end = 0;
    quint64 population = 0;
    int widest = 0;
    int range = 0;
};

// Expects a run that is not empty; with no entries the lows would stay above the highs.
void measure(const std::vector<Entry> &entries, Box &box)
{
    int lo[3] = {255, 255, 255};
    int hi[3] = {0, 0, 0};
    box.population = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        box.population += entries[i].count;
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], channel(entries[i].colour, c));
            hi[c] = std::max(hi[c], channel(entries[i].colour, c));
        }
    }
    box.widest = 0;
    // Starts below zero so that a box of one colour, whose spreads are all 0, still sets widest
    // and range.
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
        // Green counts most for the eye, blue least.
        static const int weight[3] = {3, 4, 2};
        const int r = (hi[c] - lo[c]) * weight[c];
        if (r > box.range) {
            box.range = r;
            box.widest = c;
        }
    }
}

} // namespace

QList<QRgb> MedianCut::palette(const QList<QRgb> &pixels, int maxColours)
{
    std::vector<QRgb> sorted;
    sorted.reserve(pixels.size());
    for (QRgb p : pixels)
        sorted.push_back(p & 0xffffffu);
    // Sorting puts equal colours side by side, so one pass can count them.
    std::sort(sorted.begin(), sorted.end());

    std::vector<Entry> entries;
    for (QRgb p : sorted) {
        if (entries.empty() || entries.back().colour != p)
            entries.push_back({p, 0});
        ++entries.back().count;
    }

    QList<QRgb> result;
    // Also covers an empty input, which gives an empty table.
    if (int(entries.size()) <= maxColours) {
        for (const Entry &e : entries)
            result.append(qRgb(qRed(e.colour), qGreen(e.colour), qBlue(e.colour)));
        return result;
    }

    std::vector<Box> boxes(1);
    boxes[0].end = entries.size();
    measure(entries, boxes[0]);
    while (int(boxes.size()) < maxColours) {
        // Cut the box whose spread, weighted by how many pixels it holds, is largest.
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            // The root damps the population: range 120 with 100 pixels scores 1200 and loses to
            // range 40 with 1600 pixels, which scores 1600.
            const double score = boxes[i].range * std::sqrt(double(boxes[i].population));
            if (best < 0 || score > bestScore) {
                best = int(i);
                bestScore = score;
            }
        }
        if (best < 0)
            break;
        Box &box = boxes[size_t(best)];
        const int c = box.widest;
        // Equal channel values fall back to the whole colour, so the order, and with it the cut,
        // is fully determined.
        std::sort(entries.begin() + long(box.begin), entries.begin() + long(box.end),
            [c](const Entry &a, const Entry &b) {
                const int ca = channel(a.colour, c);
                const int cb = channel(b.colour, c);
                return ca != cb ? ca < cb : a.colour < b.colour;
            });
        quint64 seen = 0;
        size_t cut = box.begin + 1;
        // Stops one short of the end so that both halves keep an entry. Counts 1, 1, 8 never reach
        // half before the last one, so the cut falls at 2 and the heavy colour stands alone.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            seen += entries[i].count;
            cut = i + 1;
            if (seen * 2 >= box.population)
                break;
        }
        Box upper;
        upper.begin = cut;
        upper.end = box.end;
        box.end = cut;
        measure(entries, box);
        measure(entries, upper);
        // Must come last: growing the vector may move the boxes and leave the reference `box`
        // dangling.
        boxes.push_back(upper);
    }

    for (const Box &box : boxes) {
        double sum[3] = {0, 0, 0};
        for (size_t i = box.begin; i < box.end; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += double(channel(entries[i].colour, c)) * double(entries[i].count);
        // Never zero, since each box holds at least one entry and each entry at least one pixel.
        const double n = double(box.population);
        result.append(
            qRgb(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n))));
    }
    return result;
}

// Ties go to the lower index, and an empty palette yields 0, which is then no valid index.
int MedianCut::nearest(const QList<QRgb> &palette, QRgb colour)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - qRed(colour);
        const long dg = qGreen(palette[i]) - qGreen(colour);
        const long db = qBlue(palette[i]) - qBlue(colour);
        // Weighted squares: from black, a red of 10 is 300 away and a blue of 12 only 288, so the
        // blue is nearer.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}
