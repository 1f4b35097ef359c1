#pragma once
// One hit of a generated pattern. x and y locate the hit centre from the
// centre of the sheet, in the template's unit, x to the right and y upward (a
// generator that counts y downward, as image rows do, stores its negation).

#include <cstdint>
#include <string>

#include "platform/core/Archive.h"

class CRenderData : public CObject {
    VELMORA_DECLARE_SERIAL(CRenderData)

public:
    CRenderData() = default;
    // The hit is visible.
    CRenderData(int32_t toolIndex, float x, float y, float angle, int32_t colorIndex);

    // A read that fails leaves the record as it was.
    void Serialize(CArchive& ar) override;
    std::string MakeVersionTag() const;

    int32_t GetToolIndex() const { return m_nToolIndex; }
    void SetToolIndex(int32_t index) { m_nToolIndex = index; }
    float GetX() const { return m_fX; }
    void SetX(float x) { m_fX = x; }
    float GetY() const { return m_fY; }
    void SetY(float y) { m_fY = y; }
    float GetAngle() const { return m_fAngle; }
    void SetAngle(float angle) { m_fAngle = angle; }
    int32_t GetColorIndex() const { return m_nColorIndex; }
    void SetColorIndex(int32_t index) { m_nColorIndex = index; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    int32_t m_nToolIndex = 0;   // position of the hit's tool in the engine's working list
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fAngle = 0.0f;      // tool rotation at the hit, degrees
    int32_t m_nColorIndex = 0;  // AutoCAD Color Index of the tool
    bool m_bVisible = true;     // one byte in files
};
