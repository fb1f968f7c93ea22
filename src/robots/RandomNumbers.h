#pragma once
#include <optional>
#include <random>

// The program's pseudo-random whole numbers: one generator, seeded from the
// clock once, just before its first draw. Tests may seed it themselves.
class RandomNumbers {
public:
    void Seed(unsigned seed) { engine_.emplace(seed); }
    // A number drawn uniformly from 0 to bound - 1.
    int Below(int bound);

private:
    std::optional<std::mt19937> engine_;
};
