#pragma once
#include <deque>
#include <initializer_list>
#include <optional>
#include <random>

// The program's pseudo-random whole numbers: one generator, seeded from the
// clock once, just before its first draw. Tests may seed it themselves, or
// name the next draws outright.
class RandomNumbers {
public:
    void Seed(unsigned seed) { engine_.emplace(seed); }
    // The next draws, in order, before any from the generator; each is taken
    // modulo the bound it is drawn for.
    void Give(std::initializer_list<int> draws) { given_.insert(given_.end(), draws); }
    // A number drawn uniformly from 0 to bound - 1.
    int Below(int bound);

private:
    std::optional<std::mt19937> engine_;
    std::deque<int> given_;
};
