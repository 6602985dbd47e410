// SPDX-License-Identifier: GPL-2.0-or-later
// random.h: the tools' own small generator, so that a seed gives the same
// runs and samples on every machine and library.
#pragma once
#include <cstdint>

namespace tools {

struct Random {
    uint64_t state;
    // Seeds that differ by one must not give the same sequence one step apart,
    // so the seed is mixed before it becomes the state.
    explicit Random(uint64_t seed) : state(0) {
        state = seed;
        state = next() ^ 0x6a09e667f3bcc908ull;
    }
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return (int)(next() % (uint64_t)n); }
};

}  // namespace tools
