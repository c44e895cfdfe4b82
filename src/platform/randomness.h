#pragma once

#include <random>

// The platform's random numbers: reseeding from the clock and uniform draws in [0, 1).
class Randomness {
public:
    virtual ~Randomness() = default;
    virtual void Randomize() = 0;
    virtual double Rnd() = 0;
};

class ClockRandomness : public Randomness {
public:
    void Randomize() override;
    double Rnd() override;

private:
    std::mt19937_64 m_engine{0x5eed};
};
