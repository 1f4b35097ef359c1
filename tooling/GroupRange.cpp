#include "GroupRange.h"

#include <cmath>
#include <memory>

#include "BasicShapes.h"
#include "datafiles/ToolLibrary.h"
#include "pattern/TaldorPerf.h"
#include "records/ToolUnit.h"

namespace {

// A library tool and its copy in the document unit, which the range and the
// targets are measured on.
struct Candidate {
    const CToolDatabase* library;
    std::unique_ptr<CToolDatabase> converted;
};
using Candidates = std::vector<Candidate>;

float KeyOf(int32_t groupShape, const CToolDatabase& tool) {
    return GroupSizeKey(groupShape, tool.GetRadius(), tool.GetWidth(), tool.GetHeight());
}

bool InRange(const CTemplateDatabase& t, const CToolDatabase& tool) {
    const auto within = [](float value, float low, float high) { return low <= value && value <= high; };
    const BasicShape* shape = FindBasicShape(t.m_nGroupToolShape);
    switch (shape ? shape->sizes : ShapeSizes::widthsAndHeights) {
    case ShapeSizes::diameters: return within(tool.GetRadius(), t.m_fGroupMinRadius, t.m_fGroupMaxRadius);
    case ShapeSizes::widths: return within(tool.GetWidth(), t.m_fGroupMinWidth, t.m_fGroupMaxWidth);
    case ShapeSizes::widthsAndHeights: break;
    }
    return within(tool.GetWidth(), t.m_fGroupMinWidth, t.m_fGroupMaxWidth) &&
           within(tool.GetHeight(), t.m_fGroupMinHeight, t.m_fGroupMaxHeight);
}

bool IsSelected(const CTaldorPerf& perf, const std::string& name) {
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
        if (perf.GetNextSelectedTool(pos)->GetToolName() == name) return true;
    return false;
}

Candidates CollectCandidates(const CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit) {
    const CTemplateDatabase& t = perf.m_template;
    Candidates candidates;
    for (auto pos = library.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = library.GetNextTool(pos);
        if (tool->GetToolType() != t.m_nGroupToolShape || IsSelected(perf, tool->GetToolName())) continue;
        auto copy = std::make_unique<CToolDatabase>(*tool, false);
        ConvertToSystemUnit(*copy, systemUnit);
        copy->SetTaken(0);
        if (InRange(t, *copy)) candidates.push_back({tool, std::move(copy)});
    }
    return candidates;
}

// The untaken candidate nearest to `target`; of equally near ones the later. Null when all are taken.
const Candidate* Nearest(const Candidates& candidates, int32_t groupShape, float target) {
    const Candidate* best = nullptr;
    float bestDifference = 1e16f;
    for (const Candidate& candidate : candidates) {
        if (candidate.converted->GetTaken() != 0) continue;
        const float difference = std::fabs(KeyOf(groupShape, *candidate.converted) - target);
        if (difference <= bestDifference) {
            bestDifference = difference;
            best = &candidate;
        }
    }
    return best;
}

}  // namespace

float GroupSizeKey(int32_t groupShape, float radius, float width, float height) {
    const BasicShape* shape = FindBasicShape(groupShape);
    switch (shape ? shape->sizes : ShapeSizes::widthsAndHeights) {
    case ShapeSizes::diameters: return radius;
    case ShapeSizes::widths: return width;
    case ShapeSizes::widthsAndHeights: break;
    }
    return std::sqrt(width * width + height * height);
}

std::vector<std::string> FillGroupRange(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit) {
    perf.m_nSelectedToolIndex = -1;
    const CTemplateDatabase& t = perf.m_template;
    const int32_t shape = t.m_nGroupToolShape;
    Candidates candidates = CollectCandidates(perf, library, systemUnit);

    // Targets from the smallest to the largest size, in single precision. The
    // dialog and the template's readers take 2 to 250 tools; a count of 1
    // would have no step, and takes the smallest size alone.
    const float smallest = GroupSizeKey(shape, t.m_fGroupMinRadius, t.m_fGroupMinWidth, t.m_fGroupMinHeight);
    const float largest = GroupSizeKey(shape, t.m_fGroupMaxRadius, t.m_fGroupMaxWidth, t.m_fGroupMaxHeight);
    const int32_t count = t.m_nGroupToolCount;
    const float step = count > 1 ? (largest - smallest) / static_cast<float>(count - 1) : 0.0f;

    std::vector<std::string> added;
    for (int32_t m = 0; m < count && added.size() < candidates.size(); ++m) {
        const float target = smallest + static_cast<float>(m) * step;
        const Candidate* picked = Nearest(candidates, shape, target);
        if (!picked) break;  // only sizes that compare with nothing (not a number) are left
        picked->converted->SetTaken(1);
        // The selection takes the library's tool in its own unit, as every
        // other way of selecting does.
        perf.AddSelectedTool(std::make_unique<CToolDatabase>(*picked->library, false));
        added.push_back(picked->library->GetToolName());
    }
    return added;
}
