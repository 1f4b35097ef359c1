#include "CrtRandom.h"

#include <cstdint>
#include <ctime>

namespace {
uint32_t g_state = 1;  // the run time's sequence before any seeding
crt::SeedClock g_seedClock = nullptr;
unsigned int g_fixedSeed = 0;  // what the clock of the innermost FixedSeed reads
unsigned int FixedClock() { return g_fixedSeed; }
}  // namespace

namespace crt {

int rand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void srand(unsigned int seed) { g_state = seed; }

void srandFromTime() {
    srand(g_seedClock ? g_seedClock() : static_cast<unsigned int>(std::time(nullptr)));
}

void SetSeedClock(SeedClock clock) { g_seedClock = clock; }

FixedSeed::FixedSeed(unsigned int seed) : m_state(g_state), m_clock(g_seedClock), m_outerSeed(g_fixedSeed) {
    g_fixedSeed = seed;
    g_seedClock = &FixedClock;
}

FixedSeed::~FixedSeed() {
    g_state = m_state;
    g_seedClock = m_clock;
    g_fixedSeed = m_outerSeed;
}

}  // namespace crt
