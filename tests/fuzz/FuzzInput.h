#pragma once
// What every fuzz target shares: the input as bytes, and a check that stops
// the run with a message when an invariant does not hold.

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// libFuzzer takes the abort as a crash and keeps the input.
inline void FuzzCheck(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
