#pragma once
// The parameters of the two stippling generators as the pattern type dialog
// carries them. The dialog holds both pages but never shows them, so their
// values pass through it unchanged: here they are values only. The tooling
// page keeps them within the ranges their labels name.

#include <cstdint>

// "Stippling 1 (Force Repulsion)".
struct CDialogPerfpatternRandom3 {
    float m_fDamping = 0.5f;       // 0.1 .. 1.0
    float m_fVelocity = 2.5f;      // 1.0 .. 10.0
    float m_fMinForce = 2.0f;      // 1.0 .. 10.0
    int32_t m_nSamples = 1000;     // 2 .. 100000
    int32_t m_nIterations = 35;    // 1 .. 1000
    int32_t m_nSeeding = 3;        // 1 square, 2 circular, 3 importance sampling
    int32_t m_bAdaptive = 0;
    int32_t m_bReuse = 0;
    int32_t m_bReverse = 0;
};

// "Stippling 2 (Voronoi Iteration)".
struct CDialogPerfpatternRandomStippling {
    int32_t m_nSamples = 2000;       // 10 .. 100000
    int32_t m_nIterations = 50;      // 1 .. 1000
    int32_t m_bToolRotation = 0;
    int32_t m_nRotationOffset = 0;   // 0 .. 90 degrees
    int32_t m_nSeeding = 3;          // 1 square, 2 circular, 3 importance sampling
    int32_t m_bReuse = 0;
    int32_t m_bReverse = 0;
};
