#pragma once
// The pseudo-random generator of the C run time that the pattern and image
// code were designed against: 15-bit results, one sequence for the process.
// Seeding it makes random patterns and noise reproducible.

namespace crt {

inline constexpr int RAND_MAX_15 = 0x7FFF;

// Next value in 0..32767: x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF.
int rand();
void srand(unsigned int seed);

// Seeds the sequence with the current time in whole seconds, as the random
// patterns do at every run: two runs within one second give the same layout.
void srandFromTime();

// The clock srandFromTime reads, in seconds. Tests install a fixed one to make
// those runs reproducible; null restores the system clock.
using SeedClock = unsigned int (*)();
void SetSeedClock(SeedClock clock);

// While it lives, srandFromTime seeds the sequence with `seed`, so that a
// random pattern comes out the same at every run; when it ends, the
// sequence goes on from where it stood and the clock is the one before.
// Neither outlives it: what the process draws afterwards does not depend
// on whether one was made.
class FixedSeed {
public:
    explicit FixedSeed(unsigned int seed);
    ~FixedSeed();
    FixedSeed(const FixedSeed&) = delete;
    FixedSeed& operator=(const FixedSeed&) = delete;

private:
    unsigned int m_state;
    SeedClock m_clock;
    unsigned int m_outerSeed;
};

}  // namespace crt
