/*
 * Drives a CTaldorPerf engine through its tool lists, its hit record and its two static angle
 * functions. The four tool lists go through one table of callables, so the same loops check each
 * of them, and tools that log their own destruction make ownership and deletion order visible. The
 * move tests fill the selected list with named tools and compare the order of the names
 * afterwards. Every test builds its own engines, so no engine state passes from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pattern/TaldorPerf.h"
#include "support/TestSupport.h"

namespace {

// A tool that notes its deletion.
class LoggedTool : public CToolDatabase {
public:
    // The log is kept by reference, so it has to outlive the tool. The tests declare the log
    // before the engine that owns the tools, because locals are destroyed in reverse order.
    LoggedTool(const std::string& name, std::vector<std::string>& log) : m_log(log) { SetToolName(name); }
    // The base part is still whole while this body runs, so the name can be read here.
    ~LoggedTool() override { m_log.push_back(GetToolName()); }

private:
    std::vector<std::string>& m_log;
};

std::unique_ptr<CToolDatabase> Tool(const std::string& name) {
    auto tool = std::make_unique<CToolDatabase>();
    tool->SetToolName(name);
    return tool;
}

// The four tool lists share their operations under different names.
struct ToolListOps {
    const char* name;
    // Each callable wraps a member function, so the engine is passed as the first argument. The
    // tool is handed over by unique_ptr and belongs to the engine afterwards.
    std::function<void(CTaldorPerf&, std::unique_ptr<CToolDatabase>)> add;
    std::function<int(const CTaldorPerf&)> count;
    std::function<CTaldorPerf::ToolPosition(const CTaldorPerf&)> head;
    // Returns the tool at the position and moves the position on, which is why it is taken by
    // reference. The pointer does not own the tool.
    std::function<CToolDatabase*(const CTaldorPerf&, CTaldorPerf::ToolPosition&)> next;
    std::function<void(CTaldorPerf&)> deleteAll;
};

// The "selected" row has to stay first, since SelectedNames picks it by index 0.
const ToolListOps kToolLists[] = {
    {"selected", &CTaldorPerf::AddSelectedTool, &CTaldorPerf::GetSelectedToolCount,
     &CTaldorPerf::GetSelectedToolHeadPosition, &CTaldorPerf::GetNextSelectedTool,
     &CTaldorPerf::DeleteSelectedTools},
    {"parked", &CTaldorPerf::AddSavedPunchTool, &CTaldorPerf::GetSavedPunchToolCount,
     &CTaldorPerf::GetSavedPunchToolHeadPosition, &CTaldorPerf::GetNextSavedPunchTool,
     &CTaldorPerf::DeleteSavedPunchTools},
    {"project", &CTaldorPerf::AddProjectTool, &CTaldorPerf::GetProjectToolCount,
     &CTaldorPerf::GetProjectToolHeadPosition, &CTaldorPerf::GetNextProjectTool,
     &CTaldorPerf::DeleteAllProjectTools},
    {"working", &CTaldorPerf::AddWorkingTool, &CTaldorPerf::GetWorkingToolCount,
     &CTaldorPerf::GetWorkingToolHeadPosition, &CTaldorPerf::GetNextWorkingTool,
     &CTaldorPerf::ClearWorkingTools},
};

std::vector<std::string> Names(const CTaldorPerf& engine, const ToolListOps& list) {
    std::vector<std::string> names;
    // The loop has no step of its own: next() advances pos, which turns false after the last tool.
    // For an empty list the head is false already and no name is collected.
    for (CTaldorPerf::ToolPosition pos = list.head(engine); pos;)
        names.push_back(list.next(engine, pos)->GetToolName());
    return names;
}

std::vector<std::string> SelectedNames(const CTaldorPerf& engine) { return Names(engine, kToolLists[0]); }

}  // namespace

TEST(TaldorPerf, StartsEmptyWithItsLimitsAndDefaultSettings) {
    // The engine is const, so counts and head positions must be readable without changing it.
    const CTaldorPerf engine;
    for (const ToolListOps& list : kToolLists) {
        EXPECT_EQ(list.count(engine), 0) << list.name;
        EXPECT_FALSE(list.head(engine)) << list.name;
    }
    EXPECT_TRUE(engine.m_listHits.empty());
    EXPECT_TRUE(engine.m_vecWorkingTools.empty());
    EXPECT_TRUE(engine.m_arrRangeUpper.empty() && engine.m_arrRangeLower.empty());
    // The hit limit test below depends on this default: its 50010 attempts must run past it.
    EXPECT_EQ(engine.m_nHitLimit, 50000);
    EXPECT_EQ(engine.m_nHitCount, 0);
    EXPECT_EQ(engine.m_fPitch, 1.0f);
    EXPECT_EQ(engine.m_fPitchX, 1.0f);
    EXPECT_EQ(engine.m_fPitchY, 1.0f);
    EXPECT_EQ(engine.m_fMaxToolSize, 0.0f);
    EXPECT_EQ(engine.m_nClusterEliminatedA + engine.m_nClusterEliminatedB, 0);
    EXPECT_EQ(engine.m_tsRegionTime.count(), 0);
    EXPECT_EQ(engine.m_pClusterTool, nullptr);
    EXPECT_EQ(engine.m_template.GetTemplateName(), "SYSTEM DEFAULT TEMPLATE");
    EXPECT_EQ(engine.m_template.GetPatternType(), 2);
}

TEST(TaldorPerf, ToolListsKeepOrderAndDeleteAllFromTheTail) {
    for (const ToolListOps& list : kToolLists) {
        SCOPED_TRACE(list.name);
        // Declared before the engine because tools still in a list when the engine goes would
        // write to it.
        std::vector<std::string> deleted;
        CTaldorPerf engine;
        for (const char* name : {"A", "B", "C"}) list.add(engine, std::make_unique<LoggedTool>(name, deleted));
        EXPECT_EQ(list.count(engine), 3);
        EXPECT_EQ(Names(engine, list), (std::vector<std::string>{"A", "B", "C"}));
        list.deleteAll(engine);
        // Added as A, B, C and deleted from the tail, so the log reads C, B, A.
        EXPECT_EQ(deleted, (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_EQ(list.count(engine), 0);
        // A second call on the now empty list must do nothing; a tool deleted twice would bring
        // the log beyond three entries.
        list.deleteAll(engine);
        EXPECT_EQ(deleted.size(), 3u);
    }
}

TEST(TaldorPerf, OwnsItsToolsAndDeletesThemWithItself) {
    std::vector<std::string> deleted;
    {
        // The inner block ends the engine's life, so the log outside it is complete when it is
        // compared.
        CTaldorPerf engine;
        engine.AddProjectTool(std::make_unique<LoggedTool>("project", deleted));
        engine.AddSelectedTool(std::make_unique<LoggedTool>("selected", deleted));
        engine.AddWorkingTool(std::make_unique<LoggedTool>("working", deleted));
        engine.AddSavedPunchTool(std::make_unique<LoggedTool>("parked", deleted));
        engine.m_pClusterTool = std::make_unique<LoggedTool>("cluster", deleted);
    }
    // The tools were added as project, selected, working, parked, so the expected order is that of
    // the engine's teardown and not of insertion. The cluster tool, held outside the lists, goes
    // last.
    EXPECT_EQ(deleted, (std::vector<std::string>{"selected", "working", "parked", "project", "cluster"}));
}

TEST(TaldorPerf, ClearingTheWorkingToolsForgetsTheirIndex) {
    CTaldorPerf engine;
    engine.AddWorkingTool(Tool("A"));
    CTaldorPerf::ToolPosition pos = engine.GetWorkingToolHeadPosition();
    // The index gets a plain pointer to a tool that the working list owns. Once the list is
    // cleared that pointer would dangle, so both must be emptied together.
    engine.m_vecWorkingTools.push_back(engine.GetNextWorkingTool(pos));
    engine.ClearWorkingTools();
    EXPECT_TRUE(engine.m_vecWorkingTools.empty());
}

TEST(TaldorPerf, MovesASelectedTool) {
    // The target is the index the tool has after the move. For 0 to 2, taking out A leaves B, C,
    // D, and inserting it at index 2 gives B, C, A, D. For 3 to 1, taking out D leaves A, B, C,
    // and index 1 gives A, D, B, C.
    struct Case { int from, to; std::vector<std::string> order; };
    const Case cases[] = {
        {0, 2, {"B", "C", "A", "D"}},
        {3, 1, {"A", "D", "B", "C"}},
        {1, 0, {"B", "A", "C", "D"}},
        {1, 3, {"A", "C", "D", "B"}},
        {0, 3, {"B", "C", "D", "A"}},
        {3, 0, {"D", "A", "B", "C"}},
        {2, 1, {"A", "C", "B", "D"}},
        {2, 2, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that every move starts from A, B, C, D.
        CTaldorPerf engine;
        for (const char* name : {"A", "B", "C", "D"}) engine.AddSelectedTool(Tool(name));
        engine.MoveSelectedTool(c.from, c.to);
        EXPECT_EQ(SelectedNames(engine), c.order) << c.from << " to " << c.to;
    }
}

TEST(TaldorPerf, RefusesAMoveOutsideTheSelection) {
    // With four tools the valid indices are 0 to 3. One index outside is enough for a refusal, and
    // 4 to 4 is refused although nothing would move.
    for (auto [from, to] : {std::pair{4, 4}, {0, 4}, {4, 0}, {-1, 2}, {2, -1}}) {
        CTaldorPerf engine;
        for (const char* name : {"A", "B", "C", "D"}) engine.AddSelectedTool(Tool(name));
        ScopedMessageRecorder recorder;
        engine.MoveSelectedTool(from, to);
        EXPECT_EQ(recorder.Texts(),
                  std::vector<std::string>{"The Selection/Movement is Invalid !\nNothing is changed !"});
        EXPECT_EQ(SelectedNames(engine), (std::vector<std::string>{"A", "B", "C", "D"}));
    }
    // Without tools even index 0 is out of range, so a move from 0 to 0 gives the message too.
    CTaldorPerf empty;
    ScopedMessageRecorder recorder;
    empty.MoveSelectedTool(0, 0);
    EXPECT_EQ(recorder.Texts().size(), 1u);
}

TEST(TaldorPerf, HitLimitLetsOneHitPastIt) {
    CTaldorPerf engine;
    CToolDatabase tool;
    tool.SetColorIndex(30);
    // A hit is taken while the count is not above the limit: the attempt made at count 50000 still
    // succeeds, and the last nine of the 50010 are refused. A refused hit must change neither the
    // list nor the engine's or the tool's count.
    for (int i = 0; i < 50010; ++i) engine.AppendHit(tool, 2, 1.5f, -2.5f, 45.0f);
    EXPECT_EQ(engine.m_listHits.size(), 50001u);
    EXPECT_EQ(engine.m_nHitCount, 50001);
    EXPECT_EQ(tool.GetHitCount(), 50001);
    EXPECT_FALSE(engine.AppendHit(tool, 0, 0, 0, 0));

    // This reference is valid only until the list is cleared further down.
    const CRenderData& hit = engine.m_listHits.back();
    EXPECT_EQ(hit.GetToolIndex(), 2);
    EXPECT_EQ(hit.GetX(), 1.5f);
    EXPECT_EQ(hit.GetY(), -2.5f);
    EXPECT_EQ(hit.GetAngle(), 45.0f);
    EXPECT_EQ(hit.GetColorIndex(), 30);
    EXPECT_TRUE(hit.IsVisible());

    // The count is a field apart from the list, so both are reset. With limit 2 the attempts at
    // counts 0, 1 and 2 succeed and the one at 3 fails, which makes three hits.
    engine.m_nHitLimit = 2;
    engine.m_nHitCount = 0;
    engine.m_listHits.clear();
    int made = 0;
    while (engine.AppendHit(tool, 0, 0, 0, 0)) ++made;
    EXPECT_EQ(made, 3);
}

TEST(TaldorPerf, VectorAngleCountsYDownward) {
    struct Case { float x1, y1, x2, y2, degrees; };
    // Going from (0, 0) to (0, -1) is 90 degrees, since a smaller y counts as up. An offset of
    // (1.7320508, -1) gives atan(1 / 1.7320508) = 30. Two equal points have no direction and yield
    // 270.
    const Case cases[] = {
        {0, 0, 1, 0, 0},      {0, 0, 0, -1, 90},    {0, 0, -1, 0, 180},   {0, 0, 0, 1, 270},
        {0, 0, 1, -1, 45},    {0, 0, -1, -1, 135},  {0, 0, -1, 1, 225},   {0, 0, 1, 1, 315},
        {5, 5, 5, 5, 270},    {2, 3, 2 + 1.7320508f, 2, 30}, {10, 10, 9, 10 - 1.7320508f, 120},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CTaldorPerf::GetVectorAngle(c.x1, c.y1, c.x2, c.y2), c.degrees, 1e-4)
            << c.x1 << ", " << c.y1 << " to " << c.x2 << ", " << c.y2;
    // Exact on the axes.
    EXPECT_EQ(CTaldorPerf::GetVectorAngle(0, 0, 0, -1), 90.0f);
    EXPECT_EQ(CTaldorPerf::GetVectorAngle(0, 0, 0, 1), 270.0f);
}

TEST(TaldorPerf, RotatePointMirrorsThenTurnsWithYUpward) {
    struct Case { float cx, cy, px, py, angle, x, y; };
    // The y offset from the centre changes sign first, then the turn runs counterclockwise. Only
    // the two rows with a vertical offset can show the mirroring; in the others the offset is
    // horizontal or zero.
    const Case cases[] = {
        {0, 0, 1, 0, 90, 0, 1},
        {0, 0, 0, -1, 0, 0, 1},     // mirrored, not unchanged
        {0, 0, 0, 1, 0, 0, -1},
        {5, 5, 5, 5, 30, 5, 5},     // radius 0
        {0, 0, 1, 0, 720, 1, 0},    // 720 wraps to 360
        {0, 0, 1, 0, -90, 0, -1},   // -90 wraps to 270
        {1, 1, 3, 1, 45, 1 + 1.4142136f, 1 + 1.4142136f},
        {1, 1, 3, 1, 135, 1 - 1.4142136f, 1 + 1.4142136f},
        {1, 1, 3, 1, 225, 1 - 1.4142136f, 1 - 1.4142136f},
        {1, 1, 3, 1, 315, 1 + 1.4142136f, 1 - 1.4142136f},
        {0, 0, 2, 0, 180, -2, 0},
    };
    for (const Case& c : cases) {
        const cv::Point2f p = CTaldorPerf::RotatePoint(c.cx, c.cy, c.px, c.py, c.angle);
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.px << ", " << c.py << " by " << c.angle;
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.px << ", " << c.py << " by " << c.angle;
    }
    // An angle far off the circle still gives a point on it.
    const cv::Point2f far = CTaldorPerf::RotatePoint(0, 0, 2, 0, 1.0e30f);
    // Neighbouring floats near 1e30 lie far more than a full turn apart, so the direction means
    // nothing here and only the radius of 2 is checked.
    EXPECT_NEAR(std::hypot(far.x, far.y), 2.0, 1e-5);
}
