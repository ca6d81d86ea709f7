#pragma once

#include <cstdint>

// The pictures' only source of chance. A fixed seed gives the same sequence on
// every run, so artgen writes the same bytes each time it is run.
class Xorshift
{
public:
    explicit Xorshift(uint32_t seed)
        : m_state(seed ? seed : 0x9e3779b9u)
    { }

    uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

    // In [0, 1).
    double uniform() { return next() / 4294967296.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n > 0 ? int(next() % uint32_t(n)) : 0; }

private:
    uint32_t m_state = 1;
};
