#pragma once
// One row of the per-tool statistics of the last generation: what the
// statistics report shows of a working tool. Area and cutting length are those
// of one hit, in the generation's length unit (its square for the area).

#include <cstdint>
#include <string>
#include <utility>

class CToolDataPrint {
public:
    CToolDataPrint(int32_t toolType, std::string toolName, int32_t station, int32_t hits, float area,
                   float cutLength)
        : m_nToolType(toolType), m_strToolName(std::move(toolName)), m_nStation(station),
          m_nHits(hits), m_fArea(area), m_fCutLength(cutLength) {}

    // The report's name of m_nToolType: "ROUND" .. "OCTAGON" for 1 to 9, the
    // cluster layouts ("2X2" ..) for 10 to 18, "UNKNOWN" for 0 and
    // "CUSTOM SHAPE" for 19 and any other number.
    std::string GetToolTypeName() const;

    int32_t m_nToolType = 0;  // shape type, numbered as CToolDatabase::m_nToolType
    std::string m_strToolName;
    int32_t m_nStation = 0;
    int32_t m_nHits = 0;      // hits of the tool in the last generation
    float m_fArea = 0.0f;
    float m_fCutLength = 0.0f;
};
