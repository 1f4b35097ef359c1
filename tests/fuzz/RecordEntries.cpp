// The typed read of single records, as every file of records reads them.

#include <memory>
#include <new>

#include "FuzzWorkspace.h"
#include "ReaderEntries.h"
#include "platform/core/Archive.h"
#include "outlines/BasicGeo.h"
#include "records/MaterialDatabase.h"
#include "records/RenderData.h"
#include "records/ToolDatabase.h"
#include "records/VersionTag.h"

namespace fuzz {

void AddSlotOutline(CToolDatabase& tool) {
    // Each element starts where the one before it ended: along y = -3 to (2, -3), round (2, 0) to
    // (2, 3), back along y = 3 to (-2, 3), and round (-2, 0) to the start. With radius 3 the
    // closed slot is 10 wide and 6 high.
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, -2.0f, -3.0f, 2.0f, -3.0f, 0.0f, 0.0f, 0.0f,
                                            0.0f, 360.0f, 1));
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 2.0f, -3.0f, 2.0f, 3.0f, 2.0f, 0.0f, 3.0f,
                                            270.0f, 90.0f, 1));
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, 2.0f, 3.0f, -2.0f, 3.0f, 0.0f, 0.0f, 0.0f,
                                            0.0f, 360.0f, 1));
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, -2.0f, 3.0f, -2.0f, -3.0f, -2.0f, 0.0f, 3.0f,
                                            90.0f, 270.0f, 1));
}

// A working copy with its outline rebuilt, nesting checks included, and
// measured, as the library editor's preview and the generation make of it.
void UseTool(const CToolDatabase& tool) {
    CToolDatabase regenerated(tool, true);
    regenerated.ComputeDiameterMax();
}

namespace {

template <class T>
Bytes Stored(const T& record) {
    // A fresh archive for each record, so that two results can be compared byte for byte with
    // nothing written earlier in them.
    CArchive ar;
    ar.WriteObject(&record);
    return ar.TakeBuffer();
}

// Null when the archive refuses the bytes (its callers treat running out of
// memory as a damaged file as well).
template <class T>
std::unique_ptr<T> ReadTyped(const Bytes& bytes) {
    CArchive ar(bytes);
    try {
        return ar.ReadObjectAs<T>();
    } catch (const CArchiveException&) {
        // Only this exception and std::bad_alloc count as a refusal. Anything else leaves the
        // entry and ends the run.
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A record that was read stores into bytes that read back, and store the same.
template <class T>
void ExpectStableRoundTrip(const T& record) {
    // The comparison starts from the record's own stored form, not from the input, because an
    // accepted input may be in an older layout, as FirstVersionTool's is, and need not match what
    // this build writes.
    const Bytes once = Stored(record);
    const std::unique_ptr<T> again = ReadTyped<T>(once);
    Expect(again != nullptr, "a record that was read cannot be read back once stored");
    Expect(Stored(*again) == once, "a record that was read is stored differently once read back");
}

template <class T>
ReadOutcome ReadRecord(const Bytes& input) {
    Workspace::Get().Reset();
    MessageLog log;
    const std::unique_ptr<T> record = ReadTyped<T>(input);
    if (!record) return ReadOutcome::refused;
    ExpectStableRoundTrip(*record);
    return ReadOutcome::read;
}

std::unique_ptr<CToolDatabase> CustomTool() {
    auto tool = std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 333, "CUSTOM 01", 0x0000FFu, 3.0f,
                                                1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
    // The circle of radius 1 about the origin lies inside the slot, whose straight sides are at y
    // = -3 and y = 3, so this seed has one outline nested in another.
    tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                             0.0f, 360.0f, 1));
    AddSlotOutline(*tool);
    tool->BuildPolygons();
    return tool;
}

// A tool of the first version: no colour index, angle, cluster radius,
// unit or outline.
Bytes FirstVersionTool() {
    CArchive ar;
    const std::string name = "ROUND R4.00";
    // The class header, put together by hand: the tag, the schema, the length of the name and then
    // its characters. sizeof counts the terminating zero, so the length is 14 - 1 = 13 and the
    // zero is not written.
    ar << static_cast<uint16_t>(0xFFFF) << CToolDatabase::classInfo.m_wSchema
       << static_cast<uint16_t>(sizeof "CToolDatabase" - 1);
    ar.Write("CToolDatabase", sizeof "CToolDatabase" - 1);
    ar << MakeVersionTag("Velmora Database version 1", RecordKeyPhrase());
    ar << int32_t{CToolDatabase::toolRound} << int32_t{104} << name << uint32_t{0x00FF00};
    // The figures fit the R4.00 in the name: 16 pi is about 50.27, 8 pi about 25.13, and twice the
    // radius is 8. Nothing in the bytes names a field, so the order and the width of each value
    // must stay as they are.
    for (float value : {1.0f, 1.0f, 4.0f, 0.0f, 50.27f, 25.13f, 8.0f, 0.0f, 0.0f}) ar << value;
    ar << int32_t{0};
    return ar.TakeBuffer();
}

}  // namespace

// Takes the same steps as ReadRecord but keeps the record, since UseTool has to run on it after
// the round trip has held.
ReadOutcome ReadToolRecord(const Bytes& input) {
    Workspace::Get().Reset();
    MessageLog log;
    const std::unique_ptr<CToolDatabase> tool = ReadTyped<CToolDatabase>(input);
    if (!tool) return ReadOutcome::refused;
    ExpectStableRoundTrip(*tool);
    UseTool(*tool);
    return ReadOutcome::read;
}

ReadOutcome ReadMaterialRecord(const Bytes& input) { return ReadRecord<CMaterialDatabase>(input); }

ReadOutcome ReadHitRecord(const Bytes& input) { return ReadRecord<CRenderData>(input); }

std::vector<Bytes> ToolRecordSeeds() {
    Workspace::Get().Reset();
    MessageLog log;
    std::vector<Bytes> seeds;
    seeds.push_back(Stored(CToolDatabase(CToolDatabase::toolRound, 101, "ROUND R3.00", 0u, 3.0f, 1.0f, 1.0f,
                                         0.0, 0.0f, 0.75f, 1)));
    seeds.push_back(Stored(CToolDatabase(CToolDatabase::toolObroundHorizontal, 401, "OBROUNDH 8.00 X 5.00",
                                         0xFF0000u, 1.0f, 8.0f, 5.0f, 1.0, 30.0f, 0.75f, 1)));
    seeds.push_back(Stored(CToolDatabase(CToolDatabase::toolCluster3x3, 1003, "CLUSTER 3X3 1", 0x00FFFFu, 0.5f,
                                         1.0f, 1.0f, 0.0, 0.0f, 2.0f, 0)));
    seeds.push_back(Stored(*CustomTool()));
    // Stored gives only what this build writes, so the old layout gets into the corpus through
    // this seed alone.
    seeds.push_back(FirstVersionTool());
    return seeds;
}

std::vector<Bytes> MaterialRecordSeeds() {
    return {Stored(CMaterialDatabase("Stainless Steel 304/316", 0xCCCCCCu, 8.01f, 625.0f)),
            Stored(CMaterialDatabase("", 0u, 0.0f, 0.0f))};
}

std::vector<Bytes> HitRecordSeeds() {
    // One hit is hidden before it is stored, so the seeds are not made of freshly constructed
    // records only.
    CRenderData hidden(7, -12.5f, 250.0f, 45.0f, 3);
    hidden.SetVisible(false);
    return {Stored(CRenderData(0, 1.0f, 2.0f, 0.0f, 1)), Stored(hidden)};
}

}  // namespace fuzz
