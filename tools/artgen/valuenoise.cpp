/*
 * Hashes whole-number points to values, blends the four around a position and layers the result at
 * doubling frequencies.
 */
#include "valuenoise.h"

#include <cmath>

double ValueNoise::lattice(int x, int y) const
{
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ m_seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffffff) / double(0x7fffff) - 1.0;
}

double ValueNoise::at(double x, double y) const
{
    // Floor, not truncation, keeps the fraction in [0, 1) below zero: -0.3 gives cell -1 and 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    double tx = x - fx;
    double ty = y - fy;
    // Smoothstep hides the lattice's grid.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy);
    const double b = lattice(ix + 1, iy);
    const double c = lattice(ix, iy + 1);
    const double d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double ValueNoise::fractal(double x, double y, int octaves) const
{
    double sum = 0;
    double amplitude = 1;
    double norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * at(x, y);
        // Dividing by the summed weights, 1.75 for three octaves, keeps the range. `octaves` must
        // be at least 1, or this is 0 / 0.
        norm += amplitude;
        amplitude *= 0.5;
        x = x * 2 + 17.3;
        y = y * 2 + 5.1;
    }
    return sum / norm;
}
