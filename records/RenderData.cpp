/*
 * Writes and reads one hit as a version tag, five numeric fields and a visibility byte; the two
 * branches of Serialize must keep the same order and types.
 */
#include "RenderData.h"

#include "VersionTag.h"

VELMORA_IMPLEMENT_SERIAL(CRenderData, 1)

namespace {
const char* const kVersion1 = "Velmora CRender version 1";
}

CRenderData::CRenderData(int32_t toolIndex, float x, float y, float angle, int32_t colorIndex)
    : m_nToolIndex(toolIndex), m_fX(x), m_fY(y), m_fAngle(angle), m_nColorIndex(colorIndex) {}

// Without the leading :: the member's own name would hide the free function.
std::string CRenderData::MakeVersionTag() const {
    return ::MakeVersionTag(kVersion1, HitKeyPhrase());
}

void CRenderData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << MakeVersionTag() << m_nToolIndex << m_fX << m_fY << m_fAngle << m_nColorIndex
           << static_cast<uint8_t>(m_bVisible ? 1 : 0);
        return;
    }
    ReadVersionTag(ar, HitKeyPhrase(), {kVersion1}, {"Invalid CRender Data file version !"});
    // Fields land in a local object first, so an exception part way leaves this one unchanged.
    CRenderData loaded;
    uint8_t visible = 0;
    ar >> loaded.m_nToolIndex >> loaded.m_fX >> loaded.m_fY >> loaded.m_fAngle >> loaded.m_nColorIndex
        >> visible;
    loaded.m_bVisible = visible != 0;
    *this = std::move(loaded);
}
