#pragma once
// One entry of the material library: a sheet material with its display colour
// (0x00BBGGRR), density in g/cc and tensile strength in MPa.

#include <cstdint>
#include <string>

#include "platform/core/Archive.h"

class CMaterialDatabase : public CObject {
    VELMORA_DECLARE_SERIAL(CMaterialDatabase)

public:
    CMaterialDatabase() = default;
    CMaterialDatabase(std::string name, uint32_t color, float density, float tensile);

    void SetDefaults();

    // A read that fails leaves the record as it was.
    void Serialize(CArchive& ar) override;
    std::string MakeVersionTag() const;

    std::string GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    uint32_t GetColor() const { return m_clrMaterial; }
    void SetColor(uint32_t color) { m_clrMaterial = color; }
    float GetDensity() const { return m_fDensity; }
    void SetDensity(float density) { m_fDensity = density; }
    float GetTensile() const { return m_fTensile; }
    void SetTensile(float tensile) { m_fTensile = tensile; }

    std::string m_strName;        // unique within the material library
    uint32_t m_clrMaterial = 0;   // background of the material pattern view
    float m_fDensity = 0.0f;      // g/cc
    float m_fTensile = 0.0f;      // MPa
};
