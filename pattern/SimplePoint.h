#pragma once
// A working point of the generators: a candidate centre, a cell of a random
// generator's background grid or a stippling particle. Coordinates are in the
// sheet's length unit.

#include <cstdint>
#include <string>

class CSimplePoint {
public:
    CSimplePoint() = default;
    CSimplePoint(float x, float y) : m_fX(x), m_fY(y) {}
    virtual ~CSimplePoint();
    CSimplePoint(const CSimplePoint&) = default;
    CSimplePoint& operator=(const CSimplePoint&) = default;

    float GetX() const { return m_fX; }
    void SetX(float x) { m_fX = x; }
    float GetY() const { return m_fY; }
    void SetY(float y) { m_fY = y; }
    int32_t GetState() const { return m_nState; }
    void SetState(int32_t state) { m_nState = state; }
    float GetToolSize() const { return m_fToolSize; }
    void SetToolSize(float size) { m_fToolSize = size; }
    std::string GetToolName() const { return m_strToolName; }
    void SetToolName(std::string name) { m_strToolName = std::move(name); }

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    int32_t m_nState = -1;        // -1 empty; 1 a grid cell that holds an accepted point
    float m_fToolSize = 0.0f;     // size (largest diameter) of the tool chosen here
    std::string m_strToolName;    // name of that tool
    float m_fVelocityX = 0.0f;    // particle motion of the stippling generators
    float m_fVelocityY = 0.0f;
    float m_fWeight = 1.0f;
    float m_fForceX = 0.0f;       // forces summed over one iteration
    float m_fForceY = 0.0f;
    float m_fForceSum = 0.0f;
};
