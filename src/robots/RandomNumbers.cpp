#include "robots/RandomNumbers.h"

#include <chrono>

int RandomNumbers::Below(int bound)
{
    if (!given_.empty()) {
        const int draw = given_.front();
        given_.pop_front();
        return draw % bound;
    }
    if (!engine_)
        Seed(static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int>(0, bound - 1)(*engine_);
}
