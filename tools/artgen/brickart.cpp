#include "brickart.h"

#include "valuenoise.h"
#include "xorshift.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

struct Kind
{
    QColor face; // the fired colour of the brick's face
    QColor mortar; // the joint
    double mottle = 0; // how strongly the colour wanders across the face
    double grain = 0; // per-pixel roughness
    double speckles = 0; // share of dark burnt grains
    double pits = 0; // share of small holes in a rough face
    bool rim = false; // a joint on all four sides instead of two
};

Kind kindOf(int kind)
{
    switch (kind) {
    case 2:
        return {QColor(222, 124, 52), QColor(206, 198, 184), 0.10, 0.035, 0.0, 0.0, false};
    case 3:
        return {QColor(178, 48, 38), QColor(196, 190, 180), 0.08, 0.04, 0.07, 0.0, false};
    case 4:
        return {QColor(236, 232, 220), QColor(168, 164, 156), 0.035, 0.02, 0.0, 0.0, false};
    case 6:
        return {QColor(120, 74, 44), QColor(132, 146, 122), 0.16, 0.09, 0.02, 0.05, true};
    default:
        return {QColor(160, 66, 44), QColor(200, 194, 182), 0.12, 0.04, 0.0, 0.0, false};
    }
}

int clampByte(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

} // namespace

QImage BrickArt::brick(int kind, int width)
{
    const int height = 23;
    const Kind k = kindOf(kind);
    const uint32_t seed = uint32_t(kind * 7919 + width * 104729);
    const ValueNoise noise(seed);
    const ValueNoise streaks(seed ^ 0x5bd1e995u);
    Xorshift random(seed);

    QImage image(width, height, QImage::Format_ARGB32);
    // The face: everything but the joints, with its own light and shade.
    const int faceLeft = k.rim ? 1 : 0;
    const int faceTop = k.rim ? 1 : 0;
    const int faceRight = width - 2; // last column of the face
    const int faceBottom = height - 2;

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool joint = x > faceRight || y > faceBottom || x < faceLeft || y < faceTop;
            if (joint) {
                const double n = 1.0 + 0.06 * noise.at(x * 0.9 + 40, y * 0.9) + random.range(-0.04, 0.04);
                // The joint lies in shadow just under and beside the face.
                const double shade = (y == faceBottom + 1 || x == faceRight + 1) ? 0.86 : 1.0;
                image.setPixel(x, y,
                    qRgb(clampByte(k.mortar.red() * n * shade), clampByte(k.mortar.green() * n * shade),
                        clampByte(k.mortar.blue() * n * shade)));
                continue;
            }
            // Clay colour drifts slowly across the face and in horizontal streaks.
            double f = 1.0 + k.mottle * noise.fractal(x / 9.0, y / 6.0, 3)
                + 0.4 * k.mottle * streaks.at(x / 20.0, y / 2.0) + random.range(-k.grain, k.grain);
            // Arrises catch the light above and on the left, fall into shade below and right.
            if (y == faceTop)
                f += 0.16;
            else if (y == faceTop + 1)
                f += 0.06;
            if (x == faceLeft)
                f += 0.10;
            else if (x == faceLeft + 1)
                f += 0.03;
            if (y == faceBottom)
                f -= 0.22;
            else if (y == faceBottom - 1)
                f -= 0.08;
            if (x == faceRight)
                f -= 0.16;
            else if (x == faceRight - 1)
                f -= 0.05;
            // A shallow dip in the middle of the face, as left by the mould.
            const double cx = (x - (faceLeft + faceRight) / 2.0) / (width / 2.0);
            const double cy = (y - (faceTop + faceBottom) / 2.0) / (height / 2.0);
            f += 0.03 * (1.0 - std::min(1.0, cx * cx + cy * cy));
            // One end of the brick lay nearer the fire in the kiln.
            f -= 0.07 * k.mottle / 0.1 * double(x) / width;

            double r = k.face.red() * f;
            double g = k.face.green() * f;
            double b = k.face.blue() * f;
            const bool inner = x > faceLeft + 1 && x < faceRight - 1 && y > faceTop + 1 && y < faceBottom - 1;
            if (inner && random.uniform() < k.speckles) {
                const double d = random.range(0.15, 0.45);
                r = r * d + 10;
                g = g * d + 6;
                b = b * d + 6;
            } else if (inner && random.uniform() < k.pits) {
                r *= 0.62;
                g *= 0.6;
                b *= 0.6;
            }
            image.setPixel(x, y, qRgb(clampByte(r), clampByte(g), clampByte(b)));
        }
    }

    // Burnt grains of the speckled kind come in pairs of pixels as well as single ones.
    if (k.speckles > 0.03) {
        for (int i = 0; i < width / 6; ++i) {
            const int x = faceLeft + 2 + random.below(faceRight - faceLeft - 4);
            const int y = faceTop + 2 + random.below(faceBottom - faceTop - 4);
            image.setPixel(x, y, qRgb(28, 18, 16));
            image.setPixel(x + 1, y, qRgb(48, 26, 22));
        }
    }
    // The rough kind has chipped arrises where the mortar shows through the face.
    if (k.rim) {
        for (int i = 0; i < width / 10; ++i) {
            const int x = faceLeft + random.below(faceRight - faceLeft);
            const int y = random.below(2) ? faceTop : faceBottom;
            const QColor m = k.mortar.darker(110);
            image.setPixel(x, y, m.rgb());
        }
    }
    return image;
}
