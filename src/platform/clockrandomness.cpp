/*
 * Seeds the engine from the steady clock and draws evenly spread numbers from 0 up to but
 * excluding 1.
 */
#include "platform/randomness.h"

#include <chrono>

void ClockRandomness::Randomize()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    m_engine.seed(static_cast<std::uint64_t>(now));
}

double ClockRandomness::Rnd()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}
