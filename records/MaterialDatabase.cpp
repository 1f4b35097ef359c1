/*
 * Stores a material record as a version tag followed by name, colour, density and tensile
 * strength, and reads it back in that order. Writing and reading use the same kVersion1 text and
 * key phrase, so a change to either affects records already stored.
 */
#include "MaterialDatabase.h"

#include "VersionTag.h"

VELMORA_IMPLEMENT_SERIAL(CMaterialDatabase, 1)

namespace {
const char* const kVersion1 = "Velmora Material Database version 1";
}

CMaterialDatabase::CMaterialDatabase(std::string name, uint32_t color, float density, float tensile)
    : m_strName(std::move(name)), m_clrMaterial(color), m_fDensity(density), m_fTensile(tensile) {}

void CMaterialDatabase::SetDefaults() {
    *this = CMaterialDatabase("NEW MATERIAL", 0, 1.0f, 1.0f);
}

std::string CMaterialDatabase::MakeVersionTag() const {
    return ::MakeVersionTag(kVersion1, RecordKeyPhrase());
}

void CMaterialDatabase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << MakeVersionTag() << m_strName << m_clrMaterial << m_fDensity << m_fTensile;
        return;
    }
    ReadVersionTag(ar, RecordKeyPhrase(), {kVersion1},
                   {"Invalid Material Database file version !",
                    "Please remove *** MaterialDatabase.dat *** file from the application folder"});
    // Fields are read into a temporary and moved over only after the last one, so an exception
    // midway leaves this record untouched.
    CMaterialDatabase loaded;
    ar >> loaded.m_strName >> loaded.m_clrMaterial >> loaded.m_fDensity >> loaded.m_fTensile;
    *this = std::move(loaded);
}
