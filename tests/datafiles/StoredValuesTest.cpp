// A file holds what any editor of the program stores (the library grids'
// cells, the dialogs, the custom tool import, in this build or another) and
// what documents make of it when they convert between millimetres and
// inches: every such number reads back, in each kind of file that carries
// the record, and a number that none of them could store, or no finite
// number at all, makes the file unreadable as damaged data. Writers write
// nothing that reading would refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "ListArchives.h"
#include "StoreTestSupport.h"
#include "datafiles/DataFile.h"
#include "datafiles/DefaultTemplate.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/Preferences.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TemplateFile.h"
#include "datafiles/TemplateUnit.h"
#include "datafiles/ToolLibrary.h"
#include "pattern/TaldorPerf.h"
#include "records/MaterialDatabase.h"
#include "records/RenderData.h"
#include "records/ToolUnit.h"
#include "records/ValueRules.h"
#include "tests/records/RecordFixtures.h"

namespace {

// NaN answers false to each ordered comparison, so a check written as "too low or too high" would
// let it through. That is why it stands among the refused values of a range as a case of its own,
// and not just as something beyond the bounds.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// One float step down or up, so that a limit is tested exactly: Below(0.0f) is the smallest
// negative float and Above(360.0f) is about 360.00003. A fixed margin would be too coarse near 0
// and would vanish at large values.
float Below(float v) { return std::nextafter(v, -kInf); }
float Above(float v) { return std::nextafter(v, kInf); }
// As a template is converted between the units.
float Mm(float inches) { return static_cast<float>(inches * 25.4); }
// The division runs in double, since 25.4 is a double, and is rounded once, by the cast. 1 mm
// becomes about 0.03937 in, so converting there and back may miss the first value by a float step.
float In(float millimetres) { return static_cast<float>(millimetres / 25.4); }

// A range with its bounds: the values just inside are taken, those just
// outside refused, and so is every value that is no finite number.
struct Bounds {
    float lowest;
    float highest;
    // Most tables leave both flags at true and write just the two limits. The grid rows of
    // kToolEditorFields give them: {0, 360, true, false} takes 0 but stops one float step short of
    // 360.
    bool lowestIncluded = true;
    bool highestIncluded = true;

    // The outermost value that is still taken at each end, lowest first. For {0, 150, false,
    // false} these are the smallest positive float and the float just below 150.
    std::vector<float> Taken() const {
        return {lowestIncluded ? lowest : Above(lowest), highestIncluded ? highest : Below(highest)};
    }
    std::vector<float> Refused() const {
        // These three are refused whatever the limits are. For a limit at kMax or -kMax they are
        // also all that lies beyond it, as the next float step from there is infinity, so the two
        // lines below add nothing in that case.
        std::vector<float> refused = {kNaN, kInf, -kInf};
        // If the bound itself is taken, the nearest refused value is one step further out; if it
        // is excluded, it is the bound. {0, kMax} therefore adds only the float just below 0.
        if (lowest > -kMax) refused.push_back(lowestIncluded ? Below(lowest) : lowest);
        if (highest < kMax) refused.push_back(highestIncluded ? Above(highest) : highest);
        return refused;
    }
};

// A project archive needs an image, and its content plays no part in these tests. One pixel keeps
// each archive small, and the static is built at the first call and shared from then on.
const cv::Mat& OnePixel() {
    static const cv::Mat image(1, 1, CV_8UC3, cv::Scalar(10, 20, 30));
    return image;
}

// The starting point for the tool cases, which change one number of it each. It has to be
// acceptable as it stands in both units, or a refused read would say nothing about the number that
// was changed.
std::unique_ptr<CToolDatabase> RoundTool(int32_t metric) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 7, "T", 0u, 3.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f,
                                           metric);
}

// Helpers ending in Reads put the record into the bytes of each file directly, past the writers'
// checks, so that a bad number really reaches the reader. Those ending in RoundTrips go the way a
// save goes, checks first, and then compare what comes back. Both return one result per kind of
// file, labelled for ExpectReads, and both keep their messages in a recorder.
class StoredValuesTest : public StoreTest {
protected:
    // Whether each kind of file that carries a tool reads one holding `tool`.
    std::vector<std::pair<const char*, bool>> ToolReads(const CToolDatabase& tool) {
        ScopedMessageRecorder messages;
        std::vector<std::pair<const char*, bool>> reads;
        // The list is laid out and enciphered here and not by ToolLibrary, because
        // SaveToolDatabase refuses a bad value and would leave nothing to load.
        Write("ToolDatabase.d1t", Enciphered(ListArchive({&tool})));
        // The load at start-up is judged by its silence, as a damaged file is announced by a
        // message. Counting after the file is in place makes sure that only messages of the load
        // itself decide.
        size_t shown = messages.Texts().size();
        ToolLibrary startUp;
        startUp.LoadToolDatabase();
        reads.emplace_back("tool library at start-up", messages.Texts().size() == shown);

        Write("export.d1t", Enciphered(ListArchive({&tool})));
        // Unlike the load at start-up, an import tells its outcome by its return value. It runs on
        // a new library, so nothing from the load above can influence it.
        reads.emplace_back("tool library import", ToolLibrary().ImportToolDatabase(File("export.d1t")));

        ProjectContents project;
        // The template and the image are the plain ones used throughout, which leaves the tool as
        // the only part that can make the project fail.
        reads.emplace_back("project", project_file::ReadArchive(project_file::ArchiveBytes(
                                                                    {&tool}, CTemplateDatabase(), OnePixel()),
                                                                project) == ProjectFailure::none);
        NativePatternContents pattern;
        reads.emplace_back("native pattern file",
                           native_pattern::ReadArchive(native_pattern::ArchiveBytes({}, {&tool}, {}), pattern));
        return reads;
    }

    // Whether each writer that carries a tool writes `tool`, and whether what
    // it wrote reads back as it was.
    std::vector<std::pair<const char*, bool>> ToolRoundTrips(const CToolDatabase& tool) {
        ScopedMessageRecorder messages;
        std::vector<std::pair<const char*, bool>> trips;
        ToolLibrary library;
        // The library takes ownership through the unique_ptr, so it gets a copy and the caller's
        // tool stays untouched for the two kinds of file that follow.
        library.AddTool(std::make_unique<CToolDatabase>(tool, false));
        bool read = library.SaveToolDatabase();
        // After a refused save there is nothing new to load. The cases of one test share a data
        // folder, so loading anyway could pick up the file of an earlier case and report a success
        // that was never written.
        if (read) {
            ToolLibrary startUp;
            startUp.LoadToolDatabase();
            // GetNextTool moves the position it is given, so each library needs a variable of its
            // own for it.
            auto saved = library.GetToolHeadPosition();
            auto head = startUp.GetToolHeadPosition();
            // The order matters: the count is checked before the first tool is fetched and
            // dereferenced, which an empty list could not provide. The comparison is with the tool
            // the library holds, since that is what was saved.
            read = messages.Texts().empty() && startUp.GetToolCount() == 1 &&
                   Stored(*startUp.GetNextTool(head)) == Stored(*library.GetNextTool(saved));
        }
        trips.emplace_back("tool library", read);

        const std::vector<const CToolDatabase*> tools = {&tool};
        ProjectContents project;
        // ArchiveBytes writes whatever it is given, so the two checks come first, as a save has to
        // ask them. The chain stops at the first failure, and the first tool of the project is
        // looked at only after the archive was read without one.
        read = ToolsFitOneFile(tools) && project_file::ValuesAccepted(tools, CTemplateDatabase()) &&
               project_file::ReadArchive(project_file::ArchiveBytes(tools, CTemplateDatabase(), OnePixel()), project) ==
                   ProjectFailure::none &&
               Stored(**project.tools.begin()) == Stored(tool);
        trips.emplace_back("project", read);

        // The same chain as for the project, with an empty sheet header and no hits, so that the
        // tool alone decides.
        NativePatternContents pattern;
        read = ToolsFitOneFile(tools) && native_pattern::ValuesAccepted({}, tools, {}) &&
               native_pattern::ReadArchive(native_pattern::ArchiveBytes({}, tools, {}), pattern) &&
               Stored(**pattern.tools.begin()) == Stored(tool);
        trips.emplace_back("native pattern file", read);
        return trips;
    }

    // Whether each kind of file that carries a template reads `templ`.
    std::vector<std::pair<const char*, bool>> TemplateReads(const CTemplateDatabase& templ) {
        ScopedMessageRecorder messages;
        std::vector<std::pair<const char*, bool>> reads;
        Write("InitTemplate.d1t", template_file::Bytes(templ));
        DefaultTemplate startUp;
        startUp.LoadInitTemplate();
        // Taken at once, before the template file and the project are read below, because the
        // recorder is shared and a message of theirs would be counted against the load at
        // start-up.
        reads.emplace_back("default template at start-up", messages.Texts().empty());

        CTemplateDatabase read;
        reads.emplace_back("template file", template_file::ReadBytes(template_file::Bytes(templ), read));

        ProjectContents project;
        reads.emplace_back("project", project_file::ReadArchive(project_file::ArchiveBytes({}, templ, OnePixel()),
                                                                project) == ProjectFailure::none);
        return reads;
    }

    // Whether each writer that carries a template writes `templ`, and whether
    // what it wrote reads back as it was.
    std::vector<std::pair<const char*, bool>> TemplateRoundTrips(const CTemplateDatabase& templ) {
        ScopedMessageRecorder messages;
        std::vector<std::pair<const char*, bool>> trips;
        CTemplateDatabase read;
        // Written to disk, read back and compared field by field through Stored, in that order. If
        // WriteFile refuses, the chain ends there and an older t.d1t from an earlier case is not
        // read by mistake.
        trips.emplace_back("template file", template_file::WriteFile(File("t.d1t"), templ) &&
                                                template_file::ReadFile(File("t.d1t"), read) &&
                                                Stored(read) == Stored(templ));

        DefaultTemplate made;
        // ReplaceAndSave returns false for a template it will not store. Only after a success does
        // a second, new object load the file, as the next start of the program would, so the
        // comparison is with the disk and not with memory.
        bool taken = made.ReplaceAndSave(templ);
        if (taken) {
            DefaultTemplate nextStart;
            nextStart.LoadInitTemplate();
            taken = messages.Texts().empty() && Stored(nextStart.GetTemplate()) == Stored(templ);
        }
        trips.emplace_back("default template", taken);

        ProjectContents project;
        trips.emplace_back("project", project_file::ValuesAccepted({}, templ) &&
                                          project_file::ReadArchive(project_file::ArchiveBytes({}, templ, OnePixel()),
                                                                    project) == ProjectFailure::none &&
                                          Stored(project.settings) == Stored(templ));
        return trips;
    }

    std::vector<std::pair<const char*, bool>> MaterialReads(const CMaterialDatabase& material) {
        ScopedMessageRecorder messages;
        // A material list goes to disk as the bare archive, whereas a tool list is enciphered
        // first.
        Write("MaterialDatabase.d1t", ListArchive({&material}));
        MaterialLibrary startUp;
        startUp.LoadMaterialDatabase();
        // Fixed before the import runs, since a message of the import would otherwise look like
        // one of the start-up load.
        const bool startUpRead = messages.Texts().empty();
        Write("export.d1t", ListArchive({&material}));
        return {{"material library at start-up", startUpRead},
                {"material library import", MaterialLibrary().ImportMaterialDatabase(File("export.d1t"))}};
    }

    // All kinds of file must agree on the one expected answer. EXPECT is used and not ASSERT, so a
    // single failing run names each kind that differs.
    static void ExpectReads(const std::vector<std::pair<const char*, bool>>& reads, bool expected) {
        for (const auto& [kind, read] : reads) EXPECT_EQ(read, expected) << kind;
    }
};

// ---- Tools ------------------------------------------------------------------

struct ToolFloat {
    const char* name;
    // A pointer to the setter lets one loop drive all the fields. The row for A, {-kMax, 360},
    // takes any finite negative angle and 360 itself, but refuses the next float above 360.
    void (CToolDatabase::*set)(float);
    Bounds bounds;
};

// What a file may hold of a tool, whatever its unit flag: what any editor
// stores, converted into a document's unit any number of times.
const ToolFloat kStoredToolFloats[] = {
    {"W", &CToolDatabase::SetWidth, {0, kMax}},
    {"H", &CToolDatabase::SetHeight, {0, kMax}},
    {"R", &CToolDatabase::SetRadius, {0, kMax}},
    {"O", &CToolDatabase::SetOffset, {-kMax, kMax}},
    {"A", &CToolDatabase::SetAngle, {-kMax, 360}},
    {"CC", &CToolDatabase::SetClusterCenterRadius, {-kMax, kMax}},
};

// Both limits are inclusive and belong to the taken values. A limit at the end of the int32_t
// range means that there is no refused value on that side.
struct ToolInt {
    const char* name;
    void (CToolDatabase::*set)(int32_t);
    int32_t lowest;
    int32_t highest;
};

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The unit flag refuses -1 and 2 and the colour index -1 and 256. The hit count refuses only -1,
// and the station nothing at all, as its range is the whole type.
const ToolInt kToolInts[] = {
    {"station", &CToolDatabase::SetStation, kIntMin, kIntMax},
    {"unit flag", &CToolDatabase::SetMetric, 0, 1},
    {"colour index", &CToolDatabase::SetColorIndex, 0, 255},
    {"hit count", &CToolDatabase::SetHitCount, 0, kIntMax},
};

// Each case takes a new RoundTool, changes a single number and asks all four readers. For A that
// means -kMax and 360 are read, while NaN, both infinities and the float just above 360 are not.
// The limits are the same for both unit flags.
TEST_F(StoredValuesTest, EveryToolNumberThatNoEditorStoresMakesEveryToolFileUnreadable) {
    for (int32_t metric : {1, 0}) {
        for (const ToolFloat& field : kStoredToolFloats) {
            for (const auto& [values, taken] :
                 {std::pair{field.bounds.Taken(), true}, std::pair{field.bounds.Refused(), false}})
                for (float value : values) {
                    // std::to_string prints six decimals, so a value one step below 0 shows up as
                    // -0.000000 in a failure, and a value just above 360 as 360.000031.
                    SCOPED_TRACE(std::string(field.name) + " " + std::to_string(value) + " unit " +
                                 std::to_string(metric));
                    auto tool = RoundTool(metric);
                    ((*tool).*field.set)(value);
                    ExpectReads(ToolReads(*tool), taken);
                }
        }
        for (const ToolInt& field : kToolInts) {
            SCOPED_TRACE(std::string(field.name) + " unit " + std::to_string(metric));
            for (int32_t value : {field.lowest, field.highest}) {
                auto tool = RoundTool(metric);
                ((*tool).*field.set)(value);
                ExpectReads(ToolReads(*tool), true);
            }
            std::vector<int32_t> refused;
            // The guards are needed for the arithmetic as well: kIntMin - 1 and kIntMax + 1
            // overflow a signed integer, which is undefined behaviour.
            if (field.lowest > kIntMin) refused.push_back(field.lowest - 1);
            if (field.highest < kIntMax) refused.push_back(field.highest + 1);
            for (int32_t value : refused) {
                auto tool = RoundTool(metric);
                ((*tool).*field.set)(value);
                ExpectReads(ToolReads(*tool), false);
            }
        }
    }
}

// What the issue found loading silently, and the other numbers of a tool.
TEST_F(StoredValuesTest, ToolColoursAndOutlineNumbersAreCheckedToo) {
    auto colour = RoundTool(1);
    colour->SetToolColor(0x00FFFFFF);
    ExpectReads(ToolReads(*colour), true);
    // The first value past the largest colour of three bytes, 0x00FFFFFF. Anything set in the top
    // byte is refused.
    colour->SetToolColor(0x01000000);
    ExpectReads(ToolReads(*colour), false);

    // Each entry spoils one number of a new tool. 1.5e7 is a finite angle but far above 360, and
    // the radius of -5.0f / 2 is what a diameter of -5 turns into when it is halved for storing.
    for (const auto& spoil : std::vector<std::function<void(CToolDatabase&)>>{
             [](CToolDatabase& t) { t.SetAngle(kNaN); },
             [](CToolDatabase& t) { t.SetAngle(1.5e7f); },
             [](CToolDatabase& t) { t.SetWidth(-5); },
             [](CToolDatabase& t) { t.SetRadius(-5.0f / 2); },
         }) {
        auto tool = RoundTool(1);
        spoil(*tool);
        ExpectReads(ToolReads(*tool), false);
    }

    // An arc whose angle is no number, in a custom shape.
    auto custom = std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 1901, "C", 0u, 6.0f, 1.0f, 1.0f, 0.0,
                                                  0.0f, 0.75f, 1);
    // The shape with only its circle has to be read first. That shows that the custom tool as such
    // is accepted, so the refusal further down can come only from the arc added to it.
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f,
                                               360.0f, 1));
    custom->BuildPolygons();
    ExpectReads(ToolReads(*custom), true);
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, kNaN,
                                               90.0f, 1));
    ExpectReads(ToolReads(*custom), false);
}

// ---- Templates --------------------------------------------------------------

struct TemplateFloat {
    const char* name;
    float CTemplateDatabase::*field;
    // The limits are those of the dialogs, which is narrower than what a file may hold. Stored
    // widens them for lengths.
    Bounds typed;  // the widest range a dialog of any build takes, in the document's unit
    bool length;   // converted with the template's unit

    // What a template of `unit` holds: a length may be typed in the other
    // unit and converted, as long as it stays a finite number.
    Bounds Stored(int32_t unit) const {
        // Angles, shares, factors and weights keep their number when the unit changes, so the
        // typed range holds in both units.
        if (!length) return typed;
        const float lowest = unit == 1 ? Mm(typed.lowest) : In(typed.lowest);
        const float highest = unit == 1 ? Mm(typed.highest) : In(typed.highest);
        // The range covers both the typed limits and their converted values. A thickness typed
        // from 0.001 to 10 may be 0.001 to 254 in a millimetre template and about 0.0000394 to 10
        // in an inch template. Limits that a conversion takes past the largest float are cut back
        // to kMax, since an infinite number is never accepted.
        return {std::max(std::min(typed.lowest, lowest), -kMax), std::min(std::max(typed.highest, highest), kMax),
                typed.lowestIncluded, typed.highestIncluded};
    }
};

// The sheet dialog keeps a sheet of 0 and takes any finite size (a negative
// one as its size) and border.
const TemplateFloat kTemplateFloats[] = {
    {"sheet width", &CTemplateDatabase::m_fSheetWidth, {0, kMax}, true},
    {"sheet height", &CTemplateDatabase::m_fSheetHeight, {0, kMax}, true},
    {"thickness", &CTemplateDatabase::m_fThickness, {0.001f, 10}, true},
    {"minimum clearance", &CTemplateDatabase::m_fMinClearance, {0, 100}, true},
    {"border top", &CTemplateDatabase::m_fBorderTop, {-kMax, kMax}, true},
    {"border bottom", &CTemplateDatabase::m_fBorderBottom, {-kMax, kMax}, true},
    {"border left", &CTemplateDatabase::m_fBorderLeft, {-kMax, kMax}, true},
    {"border right", &CTemplateDatabase::m_fBorderRight, {-kMax, kMax}, true},
    {"laser smallest width", &CTemplateDatabase::m_fLaserMinWidth, {0.001f, 10000}, true},
    {"laser largest width", &CTemplateDatabase::m_fLaserMaxWidth, {0.001f, 1000}, true},
    {"laser smallest height", &CTemplateDatabase::m_fLaserMinHeight, {0.001f, 1000}, true},
    {"laser largest height", &CTemplateDatabase::m_fLaserMaxHeight, {0.001f, 10000}, true},
    {"laser smallest radius", &CTemplateDatabase::m_fLaserMinRadius, {0.0005f, 500}, true},
    {"laser largest radius", &CTemplateDatabase::m_fLaserMaxRadius, {0.0005f, 500}, true},
    {"group smallest width", &CTemplateDatabase::m_fGroupMinWidth, {0.001f, 10000}, true},
    {"group largest width", &CTemplateDatabase::m_fGroupMaxWidth, {0.001f, 1000}, true},
    {"group smallest height", &CTemplateDatabase::m_fGroupMinHeight, {0.001f, 1000}, true},
    {"group largest height", &CTemplateDatabase::m_fGroupMaxHeight, {0.001f, 10000}, true},
    {"group smallest radius", &CTemplateDatabase::m_fGroupMinRadius, {0.0005f, 500}, true},
    {"group largest radius", &CTemplateDatabase::m_fGroupMaxRadius, {0.0005f, 500}, true},
    {"laser tool angle", &CTemplateDatabase::m_fLaserToolAngle, {0, 360}, false},
    {"non-punch share", &CTemplateDatabase::m_fNonPunchPercent, {0, 100}, false},
    {"rectangle ratio", &CTemplateDatabase::m_fRectangleRatio, {0.001f, kMax}, false},
    {"spiral angle factor", &CTemplateDatabase::m_fSpiralAngleFactor, {-kMax, 100}, false},
    {"stippling damping", &CTemplateDatabase::m_fStipple1Damping, {0.1f, 1}, false},
    {"stippling velocity", &CTemplateDatabase::m_fStipple1Velocity, {1, 10}, false},
    {"stippling minimum force", &CTemplateDatabase::m_fStipple1MinForce, {1, 10}, false},
    {"custom red", &CTemplateDatabase::m_fCustomRed, {-kMax, kMax}, false},
    {"custom green", &CTemplateDatabase::m_fCustomGreen, {-kMax, kMax}, false},
    {"custom blue", &CTemplateDatabase::m_fCustomBlue, {-kMax, kMax}, false},
};

// There is no length flag here: whole numbers are not converted, and the same limits apply in
// either unit.
struct TemplateInt {
    const char* name;
    int32_t CTemplateDatabase::*field;
    int32_t lowest;
    int32_t highest;
};

// No limit lies at the end of the int32_t range, so the test may step one below and one above each
// row without a guard. The pattern angle, for example, takes 15 and 75 and refuses 14 and 76.
const TemplateInt kTemplateInts[] = {
    {"unit", &CTemplateDatabase::m_nUnit, 0, 1},
    {"colour tolerance", &CTemplateDatabase::m_nColorTolerance, 1, 10},
    {"pattern angle", &CTemplateDatabase::m_nPatternAngle, 15, 75},
    {"rectangular inclination", &CTemplateDatabase::m_nRectInclination, -60, 60},
    {"angled inclination", &CTemplateDatabase::m_nAngleInclination, -60, 60},
    {"random 1 candidates", &CTemplateDatabase::m_nRandom1Candidates, 10, 60},
    {"random 2 candidates", &CTemplateDatabase::m_nRandom2Candidates, 10, 60},
    {"circular seeding factor", &CTemplateDatabase::m_nCircularSeedingFactor, 3, 9},
    {"laser tool shape", &CTemplateDatabase::m_nLaserToolShape, 1, 9},
    {"laser tool count", &CTemplateDatabase::m_nLaserToolCount, 2, 250},
    {"group tool shape", &CTemplateDatabase::m_nGroupToolShape, 1, 9},
    {"group tool count", &CTemplateDatabase::m_nGroupToolCount, 2, 250},
    {"stippling samples", &CTemplateDatabase::m_nStipple1Samples, 2, 100000},
    {"stippling iterations", &CTemplateDatabase::m_nStipple1Iterations, 1, 1000},
    {"stippling seeding", &CTemplateDatabase::m_nStipple1Seeding, 1, 3},
    {"stippling 2 samples", &CTemplateDatabase::m_nStipple2Samples, 10, 50000},
    {"stippling 2 iterations", &CTemplateDatabase::m_nStipple2Iterations, 2, 1000},
    {"stippling 2 rotation offset", &CTemplateDatabase::m_nStipple2RotationOffset, 0, 90},
    {"stippling 2 seeding", &CTemplateDatabase::m_nStipple2Seeding, 1, 3},
};

// The default template expressed in the given unit. Its numbers pass the rules in both units,
// which TheBuiltInDefaultsPassInMillimetresAndInInches checks, so the tests can change one field
// and put a refusal down to that field.
CTemplateDatabase TemplateIn(int32_t unit) {
    CTemplateDatabase t;
    ConvertTemplateUnit(t, unit);
    return t;
}

TEST_F(StoredValuesTest, EveryTemplateNumberOutsideItsDialogsRangeMakesEveryTemplateFileUnreadable) {
    for (int32_t unit : {1, 0}) {
        for (const TemplateFloat& field : kTemplateFloats) {
            const Bounds bounds = field.Stored(unit);
            for (const auto& [values, taken] : {std::pair{bounds.Taken(), true}, std::pair{bounds.Refused(), false}})
                for (float value : values) {
                    SCOPED_TRACE(std::string(field.name) + " " + std::to_string(value) + (unit == 1 ? " mm" : " in"));
                    CTemplateDatabase t = TemplateIn(unit);
                    // Set after the conversion, so the number reaches the file exactly as listed.
                    // Each number is judged by itself: a smallest laser width of 254000 mm is read
                    // although the largest width of the same template cannot exceed 25400 mm.
                    t.*field.field = value;
                    ExpectReads(TemplateReads(t), taken);
                }
        }
        for (const TemplateInt& field : kTemplateInts) {
            SCOPED_TRACE(std::string(field.name) + (unit == 1 ? " mm" : " in"));
            for (const auto& [values, taken] : {std::pair{std::vector<int32_t>{field.lowest, field.highest}, true},
                                                std::pair{std::vector<int32_t>{field.lowest - 1, field.highest + 1},
                                                          false}})
                for (int32_t value : values) {
                    CTemplateDatabase t = TemplateIn(unit);
                    // The unit names the unit of the lengths, which are taken in either.
                    t.*field.field = value;
                    ExpectReads(TemplateReads(t), taken);
                }
        }
    }
}

// The two templates the issue found: Random 1 and 2 laid out nothing for the
// one, and the pixel calculation dialog could not be closed for the other.
TEST_F(StoredValuesTest, AClearanceOrARedWeightThatIsNoNumberMakesTheTemplateUnreadable) {
    CTemplateDatabase clearance;
    clearance.m_fMinClearance = kNaN;
    ExpectReads(TemplateReads(clearance), false);
    CTemplateDatabase red;
    red.m_nPixelCalculation = 1;
    red.m_fCustomRed = kNaN;
    ExpectReads(TemplateReads(red), false);
}

// ---- Materials, preferences, native pattern files ----------------------------

TEST_F(StoredValuesTest, MaterialNumbersAreDigitsOfAFloat) {
    // Each value goes into one of the two numbers while the other stays at 1, so both are checked
    // separately. 0 and kMax are read; the float just below 0, NaN and the infinities are not.
    const Bounds bounds{0, kMax};
    for (float value : bounds.Taken()) {
        ExpectReads(MaterialReads(CMaterialDatabase("M", 0x00FFFFFF, value, 1.0f)), true);
        ExpectReads(MaterialReads(CMaterialDatabase("M", 0, 1.0f, value)), true);
    }
    for (float value : bounds.Refused()) {
        SCOPED_TRACE(value);
        ExpectReads(MaterialReads(CMaterialDatabase("M", 0, value, 1.0f)), false);
        ExpectReads(MaterialReads(CMaterialDatabase("M", 0, 1.0f, value)), false);
    }
    ExpectReads(MaterialReads(CMaterialDatabase("M", 0x01000000, 1.0f, 1.0f)), false);
}

TEST_F(StoredValuesTest, APixelsPerUnitThatIsNoNumberMakesThePreferencesUnreadable) {
    // This number has no range, it only has to be finite: 0, kMax and -kMax are read as well, and
    // just the first three values make the file unreadable.
    for (float value : {kNaN, kInf, -kInf, kMax, -kMax, 0.0f}) {
        SCOPED_TRACE(value);
        Preferences written;
        {
            // A good file is saved first and then changed on disk, because SaveInitGUI refuses to
            // write a number that is not finite.
            ScopedMessageRecorder quiet;
            written.SaveInitGUI();
        }
        // The float follows the first seven values, each of four bytes.
        std::vector<uint8_t> bytes = Read("InitGUI.d1t");
        // Seven values of four bytes end at offset 28, where the float begins. The copy uses the
        // float's bytes as they lie in memory, so it depends on the file having the byte order of
        // the machine. A value added before this one in the file would shift the offset, here and
        // in the start-up test below.
        std::memcpy(bytes.data() + 28, &value, sizeof value);
        Write("InitGUI.d1t", bytes);
        ScopedMessageRecorder messages;
        Preferences read;
        read.LoadInitGUI();
        EXPECT_EQ(messages.Texts().empty(), std::isfinite(value));
    }
}

TEST_F(StoredValuesTest, NativePatternFilesHoldASheetAndHitsOfTheirTools) {
    // Builds the archive without asking ValuesAccepted, so that a bad header or hit gets as far as
    // the reader.
    const auto reads = [](const NativePatternHeader& header, const CToolDatabase& tool, const CRenderData& hit) {
        NativePatternContents contents;
        return native_pattern::ReadArchive(native_pattern::ArchiveBytes(header, {&tool}, {hit}), contents);
    };
    const NativePatternHeader sheet{1250.0f, 2500.0f};
    const CRenderData hit(0, 1.0f, 2.0f, 45.0f, 7);
    auto tool = RoundTool(1);
    EXPECT_TRUE(reads(sheet, *tool, hit));

    // The width just below 0 is the nearest refused neighbour of the empty sheet accepted at the
    // end of this test. The other two show that height and border are checked for being finite
    // too.
    for (const auto& spoil : std::vector<std::function<void(NativePatternHeader&)>>{
             [](NativePatternHeader& h) { h.m_fSheetWidth = Below(0.0f); },
             [](NativePatternHeader& h) { h.m_fSheetHeight = kNaN; },
             [](NativePatternHeader& h) { h.m_fBorderLeft = kInf; },
         }) {
        NativePatternHeader header = sheet;
        spoil(header);
        EXPECT_FALSE(reads(header, *tool, hit));
    }
    // The archive holds one tool, so 0 is the only valid tool index: 1 is the first past the end
    // and -1 lies before the start. 256 is one above the largest colour index, as for tools.
    for (const auto& spoil : std::vector<std::function<void(CRenderData&)>>{
             [](CRenderData& h) { h.SetX(kNaN); },
             [](CRenderData& h) { h.SetAngle(-kInf); },
             [](CRenderData& h) { h.SetToolIndex(1); },
             [](CRenderData& h) { h.SetToolIndex(-1); },
             [](CRenderData& h) { h.SetColorIndex(256); },
         }) {
        CRenderData spoilt = hit;
        spoil(spoilt);
        EXPECT_FALSE(reads(sheet, *tool, spoilt));
    }
    // A sheet of 0 is what its template held.
    EXPECT_TRUE(reads(NativePatternHeader{0.0f, 0.0f}, *tool, hit));
}

// ---- Start-up and writing -----------------------------------------------------

// A data file holding a value its rules refuse is set aside as ".bad" with the
// message of a damaged file, and the defaults take its place in a new file.
TEST_F(StoredValuesTest, DataFilesWithARefusedValueAreKeptAsideAndRebuiltAtStartUp) {
    // One value is spoilt per file. The thickness of reasons is deliberate in effect: NaN, an
    // infinity and a finite number out of range, the material's -5, all have to lead to the same
    // handling of a damaged file.
    auto tool = RoundTool(1);
    tool->SetAngle(kNaN);
    CTemplateDatabase templ;
    templ.m_fMinClearance = kNaN;
    const CMaterialDatabase material("M", 0, -5.0f, 1.0f);
    Preferences good;
    {
        ScopedMessageRecorder quiet;
        good.SaveInitGUI();
    }
    std::vector<uint8_t> preferences = Read("InitGUI.d1t");
    std::memcpy(preferences.data() + 28, &kInf, sizeof kInf);

    // Each load runs on a new temporary object, so nothing carries over from one start to the next
    // except the files. The tool and material libraries show two messages, the second once their
    // defaults are loaded; the preferences and the template show one.
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        std::function<void()> load;
        std::vector<std::string> messages;
    } cases[] = {
        {"ToolDatabase.d1t", Enciphered(ListArchive({tool.get()})), [] { ToolLibrary().LoadToolDatabase(); },
         {"The tool database format is incorrect!\nThe default tool database will be loaded.",
          "The Default Tool Database has been loaded."}},
        {"MaterialDatabase.d1t", ListArchive({&material}), [] { MaterialLibrary().LoadMaterialDatabase(); },
         {"The Material database format is incorrect!\nThe default Material database will be loaded.",
          "The Default Material Database has been loaded."}},
        {"InitGUI.d1t", preferences, [] { Preferences().LoadInitGUI(); },
         {"The Initial Setting Preference is incorrect!\nThe default Setting Preference will be loaded."}},
        {"InitTemplate.d1t", template_file::Bytes(templ), [] { DefaultTemplate().LoadInitTemplate(); },
         {"The Initial Template is incorrect or corrupt !\nThe Default Application Template will be loaded."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        {
            ScopedMessageRecorder messages;
            c.load();
            // The whole list is compared, which fixes the number of messages and their order as
            // well as their wording.
            EXPECT_EQ(messages.Texts(), c.messages);
        }
        // The file set aside must hold the very bytes that were refused, so that nothing of the
        // user's data is lost when the defaults take its name.
        EXPECT_EQ(Read(std::string(c.file) + ".bad"), c.bytes);
        // The defaults written in its place read at the next start without a word.
        c.load();
    }
}

// A writer writes nothing that reading would refuse, and says so, with the
// reason, once.
TEST_F(StoredValuesTest, WritersWriteNothingThatReadingWouldRefuse) {
    CTemplateDatabase templ;
    templ.m_fCustomRed = kNaN;
    ToolLibrary tools;
    tools.AddTool(RoundTool(1));
    auto head = tools.GetToolHeadPosition();
    // The tool is spoilt inside the library, through the pointer to the object it still owns, so
    // the bad width is found at the time of saving.
    tools.GetNextTool(head)->SetWidth(-5);
    MaterialLibrary materials;
    materials.AddMaterial(std::make_unique<CMaterialDatabase>("M", 0, kNaN, 1.0f));
    Preferences preferences;
    preferences.m_fPixelPerUnit = kInf;
    // Builds the expected text from the program's own message function and reason, so the test
    // checks which reason is given for which file and does not repeat the wording.
    const auto refused = [&](const char* name) { return CannotWriteMessage(File(name), value_rules::kOutOfRange); };
    const std::string toolsNotSaved = "The tool database cannot be encrypted!/nThe file is not found!\n\n";

    // Libraries are tried both ways, saving to the data folder and exporting to a chosen file.
    // Each case has a file name of its own, so the check that no file exists cannot be disturbed
    // by another case.
    const struct {
        const char* file;
        std::function<bool()> write;
        std::string message;
    } cases[] = {
        {"t.d1t", [&] { return template_file::WriteFile(File("t.d1t"), templ); }, refused("t.d1t")},
        {"ToolDatabase.d1t", [&] { return tools.SaveToolDatabase(); }, toolsNotSaved + refused("ToolDatabase.d1t")},
        {"tools.d1t", [&] { return tools.ExportToolDatabase(File("tools.d1t")); }, toolsNotSaved + refused("tools.d1t")},
        {"MaterialDatabase.d1t", [&] { return materials.SaveMaterialDatabase(); }, refused("MaterialDatabase.d1t")},
        {"m.d1t", [&] { return materials.ExportMaterialDatabase(File("m.d1t")); }, refused("m.d1t")},
        {"InitGUI.d1t", [&] { return preferences.SaveInitGUI(); }, refused("InitGUI.d1t")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScopedMessageRecorder messages;
        EXPECT_FALSE(c.write());
        // Exactly one message is allowed. The tool library puts its own sentence and the reason
        // into the same message, which is why the two texts are joined in the table.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(data_file::Exists(File(c.file)));
    }

    // Projects and native pattern files are covered through ValuesAccepted, the question to ask
    // before their archive is built. A bad tool beside a good template and a bad template without
    // tools are each enough for a no.
    auto tool = RoundTool(1);
    tool->SetAngle(kNaN);
    EXPECT_FALSE(project_file::ValuesAccepted({tool.get()}, CTemplateDatabase()));
    EXPECT_FALSE(project_file::ValuesAccepted({}, templ));
    EXPECT_FALSE(native_pattern::ValuesAccepted(NativePatternHeader{1.0f, 1.0f}, {tool.get()}, {}));
}

// ---- What the program makes ---------------------------------------------------

TEST_F(StoredValuesTest, TheBuiltInDefaultsPassInMillimetresAndInInches) {
    ToolLibrary tools;
    tools.BuildDefaultToolList();
    for (auto pos = tools.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = tools.GetNextTool(pos);
        EXPECT_TRUE(value_rules::ToolAccepted(*tool)) << tool->GetToolName();
        for (int32_t unit : {1, 0}) {
            // Each unit starts from a new copy of the default tool, so the second conversion does
            // not build on the result of the first.
            CToolDatabase working(*tool, true);
            ConvertToSystemUnit(working, unit);
            EXPECT_TRUE(value_rules::ToolAccepted(working)) << tool->GetToolName();
        }
    }
    MaterialLibrary materials;
    materials.BuildDefaultMaterialList();
    for (auto pos = materials.GetMaterialHeadPosition(); pos;)
        EXPECT_TRUE(value_rules::MaterialAccepted(*materials.GetNextMaterial(pos)));
    for (int32_t unit : {1, 0, 1}) {
        CTemplateDatabase templ = TemplateIn(unit);
        EXPECT_TRUE(value_rules::TemplateAccepted(templ)) << unit;
        // The automatic laser tools of the default template.
        CTaldorPerf perf;
        // The template has to be in place before CreateAutoTools runs, as the tools are made from
        // its laser settings. The default asks for three of them.
        perf.m_template = templ;
        perf.CreateAutoTools();
        ASSERT_EQ(perf.GetSelectedToolCount(), 3);
        for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
            EXPECT_TRUE(value_rules::ToolAccepted(*perf.GetNextSelectedTool(pos)));
    }
    Preferences preferences;
    ScopedMessageRecorder quiet;
    EXPECT_TRUE(preferences.SaveInitGUI());
}

// ---- What the editors store, converted as documents convert it ---------------

// Values drawn from a range: its extremes and three between them.
std::vector<float> Drawn(const Bounds& b) {
    std::vector<float> values = b.Taken();
    // Weighting the two ends avoids the difference highest - lowest, which would overflow to
    // infinity for a range from -kMax to kMax. {0, 150} gives about 15, 75 and 135 besides its two
    // extremes.
    for (float share : {0.1f, 0.5f, 0.9f}) values.push_back(b.lowest * (1 - share) + b.highest * share);
    return values;
}

// A tool of the shape in the unit `metric` names; a custom one holds a circle.
std::unique_ptr<CToolDatabase> ToolOfShape(int32_t shape, int32_t metric) {
    auto tool = std::make_unique<CToolDatabase>(shape, 7, "T", 0u, 3.0f, 4.0f, 6.0f, 1.0, 0.0f, 0.75f, metric);
    if (shape == CToolDatabase::toolCustom) {
        tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f,
                                                 0.0f, 360.0f, 1));
        ScopedMessageRecorder quiet;
        // The outline is built from the geometry, so this has to follow AddGeo. Messages it may
        // show are kept out of the recorders of the tests.
        tool->BuildPolygons();
    }
    return tool;
}

// Tells whether the writers can be expected to take a converted tool, since they refuse a number
// that is not finite. The angle is no length and is left out.
bool LengthsFinite(const CToolDatabase& t) {
    return std::isfinite(t.GetWidth()) && std::isfinite(t.GetHeight()) && std::isfinite(t.GetRadius()) &&
           std::isfinite(t.GetOffset()) && std::isfinite(t.GetClusterCenterRadius());
}

struct ToolEditorField {
    const char* editor;
    const char* name;
    int32_t shape;
    // These ranges lie within those of kStoredToolFloats, which must hold for every row: an editor
    // that stored more than a file may hold would lose the user's tool.
    Bounds typed;  // what the editor takes, in the tool's unit
    // Does what the editor does with the number typed. For D that is halving it, so a diameter
    // just below 150 is stored as a radius just below 75.
    void (*store)(CToolDatabase&, float);
};

const ToolEditorField kToolEditorFields[] = {
    {"grid", "D", CToolDatabase::toolRound, {0, 150, false, false},
     [](CToolDatabase& t, float d) { t.SetRadius(d / 2); }},
    {"grid", "W", CToolDatabase::toolSquare, {0, 150, false, false}, [](CToolDatabase& t, float v) { t.SetWidth(v); }},
    {"grid", "H", CToolDatabase::toolRectangle, {0, 150, false, false},
     [](CToolDatabase& t, float v) { t.SetHeight(v); }},
    {"grid", "O", CToolDatabase::toolRectangle, {-150, 150, false, false},
     [](CToolDatabase& t, float v) { t.SetOffset(v); }},
    {"grid", "A", CToolDatabase::toolSquare, {0, 360, true, false}, [](CToolDatabase& t, float v) { t.SetAngle(v); }},
    {"grid", "CC", CToolDatabase::toolRound, {0, 75, true, false},
     [](CToolDatabase& t, float v) { t.SetClusterCenterRadius(v); }},
    // Whole turns come off a larger angle.
    {"custom tool import", "A", CToolDatabase::toolCustom, {-kMax, 360},
     [](CToolDatabase& t, float v) { t.SetAngle(v); }},
    {"custom tool import", "CC", CToolDatabase::toolCustom, {-kMax, kMax},
     [](CToolDatabase& t, float v) { t.SetClusterCenterRadius(v); }},
};

// A tool as an editor left it goes into the library; converted into a
// document of the other unit, its flag kept, into a selection, a project and
// a native pattern file; converted again once that project's tool joined the
// library. Whatever a conversion keeps, every file takes back as it was;
// a tool a conversion refuses (beyond the largest tool), or whose lengths it
// made infinite, none writes.
TEST_F(StoredValuesTest, WhatEveryToolEditorStoresIsReadBackThroughEveryConversion) {
    for (const ToolEditorField& field : kToolEditorFields)
        for (float value : Drawn(field.typed))
            for (int32_t metric : {1, 0}) {
                auto edited = ToolOfShape(field.shape, metric);
                field.store(*edited, value);
                // Drawn again from its values, as every copy of it is.
                CToolDatabase tool(*edited, true);
                // The same tool runs through all three rounds: as edited, converted once,
                // converted twice. Rounding and overflow from one round are therefore carried into
                // the next.
                for (int conversions = 0; conversions <= 2; ++conversions) {
                    SCOPED_TRACE(std::string(field.editor) + " " + field.name + " " + std::to_string(value) +
                                 (metric == 1 ? " mm" : " inch") + ", converted " + std::to_string(conversions));
                    if (conversions > 0) {
                        ScopedMessageRecorder refusal;
                        // The target is the same both times. Because the flag is kept, the second
                        // call scales in the same direction again and does not undo the first:
                        // 25.4 mm becomes 1 and then about 0.03937.
                        ConvertToSystemUnit(tool, 1 - metric);
                    }
                    // The expected answer is worked out from the tool as it is after this round. A
                    // nesting refusal or an infinite length means that none of the three writers
                    // may take it; otherwise each must give it back unchanged.
                    ExpectReads(ToolRoundTrips(tool), tool.NestingRefusal().empty() && LengthsFinite(tool));
                }
            }
    // The custom tool import takes any station.
    for (int32_t station : {kIntMin, -7, 0, 99999, 100000, kIntMax}) {
        // Both ends of the type, a negative number, 0, and the step from five digits to six.
        SCOPED_TRACE(station);
        auto tool = ToolOfShape(CToolDatabase::toolCustom, 1);
        tool->SetStation(station);
        ExpectReads(ToolRoundTrips(*tool), true);
    }
}

// The automatic laser tools step their sizes in floats: 76 heights from 1 to
// 10000, the most the laser tooling dialog takes, end at 10000.001. The
// native pattern file of such tools is written and reads back.
TEST_F(StoredValuesTest, TheLaserToolsFloatStepsAreWrittenAndReadBack) {
    for (int32_t unit : {1, 0}) {
        SCOPED_TRACE(unit);
        CTaldorPerf perf;
        perf.m_template = TemplateIn(unit);
        CTemplateDatabase& t = perf.m_template;
        t.m_nLaserToolShape = CToolDatabase::toolRectangle;
        // 76 heights make 75 steps of 9999 / 75 = 133.32, a number that a float holds only
        // approximately. The error is what carries the last height past 10000.
        t.m_nLaserToolCount = 76;
        t.m_fLaserMinWidth = t.m_fLaserMinHeight = 1.0f;
        t.m_fLaserMaxWidth = 1000.0f;
        t.m_fLaserMaxHeight = 10000.0f;
        ASSERT_TRUE(value_rules::TemplateAccepted(t));
        perf.CreateAutoTools();
        std::vector<const CToolDatabase*> tools;
        // The pointers still belong to perf, so the list may be used only as long as perf lives
        // and its selection is left alone.
        for (auto pos = perf.GetSelectedToolHeadPosition(); pos;) tools.push_back(perf.GetNextSelectedTool(pos));
        ASSERT_EQ(tools.size(), 76u);
        const CToolDatabase& largest = *tools.back();
        // 10000.001f is the next float above 10000. A tool height limited to the 10000 of the
        // dialog would refuse this tool, which is why the file rules for tools go beyond what the
        // dialog takes.
        EXPECT_EQ(largest.GetHeight(), 10000.001f);
        EXPECT_TRUE(largest.NestingRefusal().empty());
        ExpectReads(ToolRoundTrips(largest), true);

        // ToolRoundTrips tried the largest tool alone. From here on all 76 go into one file, so
        // their number is put to the test as well.
        ASSERT_TRUE(ToolsFitOneFile(tools));
        const NativePatternHeader sheet{1220.0f, 2440.0f};
        ASSERT_TRUE(native_pattern::ValuesAccepted(sheet, tools, {}));
        NativePatternContents read;
        ASSERT_TRUE(native_pattern::ReadArchive(native_pattern::ArchiveBytes(sheet, tools, {}), read));
        ASSERT_EQ(read.tools.GetCount(), 76);
        EXPECT_EQ((*std::prev(read.tools.end()))->GetHeight(), 10000.001f);
    }
}

// A template as its editors left it, in either unit, is read back by every
// kind of file after every conversion between the units that documents
// make; a length that a conversion made infinite is written by none.
TEST_F(StoredValuesTest, WhatEveryTemplateEditorStoresIsReadBackThroughEveryConversion) {
    for (int32_t typedUnit : {1, 0}) {
        for (const TemplateFloat& field : kTemplateFloats)
            for (float value : Drawn(field.typed)) {
                CTemplateDatabase t = TemplateIn(typedUnit);
                t.*field.field = value;
                // The first entry is the unit the template already has, the second converts it and
                // the third converts it back. A thickness of 10 in goes to 254 mm and returns to
                // 10. A sheet width of kMax inches becomes infinite in millimetres and stays so on
                // the way back, so it is refused in both later rounds.
                for (int32_t unit : {typedUnit, 1 - typedUnit, typedUnit}) {
                    SCOPED_TRACE(std::string(field.name) + " " + std::to_string(value) + " typed in unit " +
                                 std::to_string(typedUnit) + ", now " + std::to_string(unit));
                    ConvertTemplateUnit(t, unit);
                    ExpectReads(TemplateRoundTrips(t), std::isfinite(t.*field.field));
                }
            }
        for (bool lowest : {true, false}) {
            SCOPED_TRACE(std::string(lowest ? "lowest" : "highest") + " whole numbers in unit " +
                         std::to_string(typedUnit));
            CTemplateDatabase t = TemplateIn(typedUnit);
            // The unit is left out because setting it directly would rename the unit of the
            // lengths without converting them. The other whole numbers are all put to the same end
            // of their ranges at once, and the template must still be taken.
            for (const TemplateInt& field : kTemplateInts)
                if (field.field != &CTemplateDatabase::m_nUnit) t.*field.field = lowest ? field.lowest : field.highest;
            ExpectReads(TemplateRoundTrips(t), true);
        }
    }
}

TEST_F(StoredValuesTest, MaterialsAtTheCellsExtremesAreSavedAndReadBack) {
    MaterialLibrary materials;
    materials.AddMaterial(std::make_unique<CMaterialDatabase>("LOW", 0, 0.0f, 0.0f));
    materials.AddMaterial(std::make_unique<CMaterialDatabase>("HIGH", 0x00FFFFFF, kMax, kMax));
    // Covers the save and the load, so a message from either fails the test. A refused file would
    // show one and be replaced by the default materials, and the count below would hardly be the
    // two that were saved.
    ScopedMessageRecorder messages;
    ASSERT_TRUE(materials.SaveMaterialDatabase());
    MaterialLibrary read;
    read.LoadMaterialDatabase();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(read.GetMaterialCount(), 2);
}

}  // namespace
