/*
 * Writes and reads a template record in a versioned archive layout. Store puts a version tag
 * first, then the field groups, with the tool names between the first group and the second. Load
 * turns the tag into a version number and takes only the groups which that version holds. Both
 * directions hand a small lambda to the same Exchange templates, so the order of the fields is
 * stated once. Serialize loads into a copy and assigns it at the end; the reset and the copying
 * methods go through whole-record assignment too.
 */
#include "TemplateDatabase.h"

#include "VersionTag.h"
#include "platform/core/MessageSink.h"

VELMORA_IMPLEMENT_SERIAL(CTemplateDatabase, 1)

namespace {

// Format texts in the order they are tried; a version number is its index + 1.
const char* const kVersion1 = "Velmora Template Database version 1";
const char* const kVersion2 = "Velmora Template Database version 2";
const char* const kVersion3 = "Velmora Template Database version 3";
const char* const kVersion4 = "Velmora Template Database version 4";
// MakeVersionTag writes this text, so it has to name the layout that Store produces. A newer
// layout needs its own text, a place at the end of the list in Load and a version test there.
const char* const kVersion5 = "Velmora Template Database version 5";

}  // namespace

CTemplateDatabase::CTemplateDatabase(std::string templateName)
    : m_strTemplateName(std::move(templateName)) {}

void CTemplateDatabase::SetDefaults() {
    // The names are set aside because the assignment below replaces the whole record, the template
    // name included, and would empty the list.
    std::vector<std::string> names = std::move(m_ToolSelectedNameList);
    *this = CTemplateDatabase();
    m_ToolSelectedNameList = std::move(names);
}

void CTemplateDatabase::Assign(const CTemplateDatabase& source) { *this = source; }

void CTemplateDatabase::CopyFrom(const CTemplateDatabase& source) { Assign(source); }

std::string CTemplateDatabase::MakeVersionTag() const {
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::MakeVersionTag(kVersion5, RecordKeyPhrase());
}

// The groups below list the fields in their file order. A group is written or
// read as a whole: `field` either stores or loads each value it is given.

template <class Field>
void CTemplateDatabase::ExchangeSettings(Field&& field) {
    // Load reads this group for every version, so a field added, moved or retyped here would also
    // change how files already written are read.
    field(m_strTemplateName);
    field(m_fThickness);
    field(m_fSheetWidth);
    field(m_fSheetHeight);
    field(m_strMaterialName);
    field(m_fMinClearance);
    field(m_nToolOrder);
    field(m_nMappingMode);
    field(m_nToolingMode);
    field(m_bClusterRecognition);
    field(m_strClusterToolName);
    field(m_nPatternType);
    field(m_nPixelSampling);
    field(m_nDataRangeType);
    field(m_fNonPunchPercent);  // first copy; the second one below wins on reading
    field(m_nCircularAngleDirection);
    field(m_fRectangleRatio);
    field(m_nCircularCoverage);
    field(m_fSpiralAngleFactor);
    field(m_nPatternAngle);
    field(m_nUnit);
    field(m_fNonPunchPercent);
    field(m_nLaserToolShape);
    field(m_fLaserMinWidth);
    field(m_fLaserMinHeight);
    field(m_fLaserMinRadius);
    field(m_fLaserMaxWidth);
    field(m_fLaserMaxHeight);
    field(m_fLaserMaxRadius);
    field(m_nLaserToolCount);
    field(m_nGroupToolShape);
    field(m_fGroupMinWidth);
    field(m_fGroupMinHeight);
    field(m_fGroupMinRadius);
    field(m_fGroupMaxWidth);
    field(m_fGroupMaxHeight);
    field(m_fGroupMaxRadius);
    field(m_nGroupToolCount);
    field(m_fLaserToolAngle);
    field(m_nClusterSegmentsV);
    field(m_nClusterSegmentsH);
}

template <class Field>
void CTemplateDatabase::ExchangeInclinationsAndBorders(Field&& field) {
    field(m_nRectInclination);
    field(m_nAngleInclination);
    field(m_nGapCalculation);
    field(m_nRectToolRotation);
    field(m_nAngleToolRotation);
    field(m_nRandom1Candidates);
    field(m_nRandom2Candidates);
    field(m_nSpiralAngleDirection);
    field(m_nSpiralCoverage);
    field(m_fBorderTop);
    field(m_fBorderBottom);
    field(m_fBorderLeft);
    field(m_fBorderRight);
}

template <class Field>
void CTemplateDatabase::ExchangeStipple1(Field&& field) {
    field(m_fStipple1Damping);
    field(m_fStipple1Velocity);
    field(m_fStipple1MinForce);
    field(m_nStipple1Samples);
    field(m_nStipple1Seeding);
    field(m_bStipple1Adaptive);
    field(m_nStipple1Iterations);
}

template <class Field>
void CTemplateDatabase::ExchangeReuseAndStipple2(Field&& field) {
    field(m_nRandom3Candidates);
    field(m_bRandom1Reuse);
    field(m_bRandom2Reuse);
    field(m_bStipple1Reuse);
    field(m_bStipple2Reuse);
    field(m_nStipple2Samples);
    field(m_nStipple2Iterations);
    field(m_bStipple2ToolRotation);
    field(m_nStipple2RotationOffset);
}

template <class Field>
void CTemplateDatabase::ExchangeSeeding(Field&& field) {
    field(m_nStipple2Seeding);
    field(m_nCircularSeedingFactor);
    field(m_bStipple1Reverse);
    field(m_bStipple2Reverse);
}

template <class Field>
void CTemplateDatabase::ExchangePixelCalculation(Field&& field) {
    field(m_nColorTolerance);
    field(m_nPixelCalculation);
    field(m_fCustomRed);
    field(m_fCustomGreen);
    field(m_fCustomBlue);
}

void CTemplateDatabase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    // The copy starts from the current values, which is how fields that an older version lacks
    // survive the assignment below. When Load throws, that assignment is not reached.
    CTemplateDatabase loaded(*this);
    loaded.Load(ar);
    *this = std::move(loaded);
}

void CTemplateDatabase::Store(CArchive& ar) {
    auto store = [&ar](const auto& value) { ar << value; };
    ar << MakeVersionTag();
    ExchangeSettings(store);
    ar << static_cast<int32_t>(m_ToolSelectedNameList.size());
    for (const std::string& name : m_ToolSelectedNameList) ar << name;
    ExchangeInclinationsAndBorders(store);
    ExchangeStipple1(store);
    ExchangeReuseAndStipple2(store);
    ExchangeSeeding(store);
    ExchangePixelCalculation(store);
}

void CTemplateDatabase::Load(CArchive& ar) {
    auto load = [&ar](auto& value) { ar >> value; };
    // The call gives the index of the matching text: kVersion3 stands at index 2, so version
    // becomes 3.
    const int version =
        1 + ReadVersionTag(ar, RecordKeyPhrase(), {kVersion1, kVersion2, kVersion3, kVersion4, kVersion5},
                           {"Invalid Template Database File file version !",
                            "Please remove or delete the Template Database File from the application folder"});
    ExchangeSettings(load);
    LoadToolNames(ar);
    if (version >= 2) ExchangeInclinationsAndBorders(load);
    if (version == 3) {
        // Stippling values of an early layout, in other types than today's: skipped.
        float f;
        int32_t n;
        // These seven values must still be consumed, or the reuse group that follows them in a
        // version 3 file would start at the wrong place.
        ar >> f >> f >> n >> n >> f >> n >> n;
    }
    if (version >= 4) ExchangeStipple1(load);
    if (version >= 3) ExchangeReuseAndStipple2(load);
    if (version >= 4) ExchangeSeeding(load);
    if (version >= 5) ExchangePixelCalculation(load);
}

void CTemplateDatabase::LoadToolNames(CArchive& ar) {
    // The record being loaded is a copy that still carries the old names; without this the names
    // read would be added after them.
    m_ToolSelectedNameList.clear();
    int32_t count = 0;
    ar >> count;
    try {
        // A count of zero or below leaves the list empty. The list grows name by name, and count
        // is not used to reserve memory.
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            ar >> name;
            m_ToolSelectedNameList.push_back(std::move(name));
        }
    } catch (const CArchiveException&) {
        ShowMessage("Something goes wrong with m_ToolSelectedNameList");
        // Rethrown so that Serialize does not assign the half-read copy.
        throw;
    }
}
