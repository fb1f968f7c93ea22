#pragma once
// A request, made on any thread, that the blocking network work under way on
// another thread stop at its next look. Every wait of that work is cut into
// slices short enough that the request is seen at once.

#include "platform/Errors.h"

#include <atomic>

class StopRequest {
public:
    void Request() { requested_.store(true); }
    void Clear() { requested_.store(false); }
    bool Requested() const { return requested_.load(); }
    // Throws EStopped when a stop was requested.
    void Check() const
    {
        if (Requested())
            throw EStopped();
    }

    // The longest a slice of a wait lasts.
    static constexpr int SliceMilliseconds = 50;

private:
    std::atomic<bool> requested_{false};
};
