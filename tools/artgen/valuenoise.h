#pragma once

#include <cstdint>
#include <vector>

// Smooth lattice noise for stone, brick and wood surfaces. A hash of the
// lattice point stands in for a table, so the noise covers any size without
// repeating visibly and depends only on the seed.
class ValueNoise
{
public:
    explicit ValueNoise(uint32_t seed)
        : m_seed(seed)
    { }

    // In [-1, 1]; features are about one unit across.
    double at(double x, double y) const;
    // Several octaves summed, the finer ones weaker; roughly in [-1, 1].
    double fractal(double x, double y, int octaves) const;

private:
    double lattice(int x, int y) const;

    uint32_t m_seed = 0;
};
