#pragma once

#include "core/failure.h"

#include <functional>

// Runs `step` and returns the number of the failure it raised, 0 when it returned.
inline int failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const quelt::Failure &failure) {
        return failure.number();
    }
    return 0;
}
