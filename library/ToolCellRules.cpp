/*
 * Checks the text typed into a tool's cell and carries numbers between cells and the tool.
 * CheckToolCell runs in stages: allowed characters, conversion to a number, the column's range,
 * then the rules against the tool's other sizes. A stage that fails adds its messages to the
 * verdict and the later ones are skipped. StoreToolCell checks nothing itself, so it is meant for
 * a verdict without messages. The diameter column is the special case throughout: the cell shows
 * twice the radius that the tool stores.
 */
#include "ToolCellRules.h"

#include <charconv>

#include "datafiles/ToolLibrary.h"
#include "platform/core/ShortNames.h"
#include "records/ToolDatabase.h"
#include "records/ValueRules.h"

namespace {

using C = ToolColumn;
using T = CToolDatabase;
namespace rules = value_rules;

// Shown for a minus sign after the first character of an offset, as in "1-5".
const char* const kMinusFirst = "Minus sign should be at first to define negative offset!";

// The message for a text that is no number in the column.
const char* NotANumberMessage(ToolColumn column) {
    // The angle and cluster centre texts serve a second time in RangeOf, as the messages for their
    // lower bounds.
    switch (column) {
    case C::diameter: return "Please enter numerical value for Tool Diameter(D)!";
    case C::width: return "Please enter numerical value for Tool Width(W)!";
    case C::height: return "Please enter numerical value for Tool Height(H)!";
    case C::offset: return "Please enter numerical value for Tool Offset(O)!";
    case C::angle:
        return "Please enter numerical value only for Rotation angle (A) and the value cannot be minus !";
    case C::clusterCenter: return "Please enter numerical value for Cluster Center Radius(CC)!";
    case C::station: return "Please enter numerical value for Tool station number!";
    default: return "";
    }
}

// Compares the character codes directly, so the result depends on no locale and the bytes of
// non-ASCII letters are simply no digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first character the column does not take, with its message; empty when
// every character is taken. The offset takes a minus sign in front only.
std::string CharacterMessage(ToolColumn column, const std::string& text) {
    // Stops at the first character refused, so an offset of "5-a" gets the message about the minus
    // sign and not the one about numbers.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) continue;
        // Points are not counted here: "1.2.3" passes this check and is refused by ReadNumber.
        if (c == '.' && column != C::station) continue;
        if (c == '-' && column == C::offset) {
            // A lone "-" passes as well and fails later, in the conversion.
            if (i == 0) continue;
            return kMinusFirst;
        }
        return NotANumberMessage(column);
    }
    return {};
}

// An empty text reads as 0 where the zero check refuses it anyway.
bool EmptyReadsAsZero(ToolColumn column) {
    // For the offset, angle and cluster centre 0 can be a real value, so an empty text there is
    // answered as no number instead of being taken for 0.
    return column == C::diameter || column == C::width || column == C::height || column == C::station;
}

bool ReadNumber(const std::string& text, float& value) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text has to be used up: "1.2.3" stops after 1.2 and is refused. On failure `value`
    // keeps what the caller put in.
    if (ec != std::errc() || ptr != end) return false;
    value = static_cast<float>(number);
    return true;
}

// Digits only; false beyond the range of an int, which the bound refuses anyway.
bool ReadStation(const std::string& text, int64_t& value) {
    // Read into 64 bits, so 3000000000 still reads as a number and is then refused by the upper
    // bound in CheckStation.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

void CheckStation(const std::string& text, ToolCellVerdict& verdict) {
    int64_t station = 0;
    // Not read: digits beyond the range of an int.
    const bool read = text.empty() || ReadStation(text, station);
    // An empty text leaves the station at 0 and is judged like a typed 0. Testing `read` first
    // keeps a number too long to read, which also leaves 0 behind, from getting the message about
    // zero.
    if (read && station < rules::kToolStation.lower) {
        verdict.messages.push_back("Tool Station number cannot be zero");
    } else if (!read || station > rules::kToolStation.upper) {
        verdict.messages.push_back("Tool station number cannot exceed 5 digits!");
    } else {
        // Narrowed only once both bounds have passed; after a refusal the verdict's station is
        // left untouched.
        verdict.station = static_cast<int32_t>(station);
    }
}

// The two bounds of the column's range, each with its message. No minus
// sign can be typed into the angle and cluster centre cells, so no text
// passes their lower bounds; a number that did would be refused with the
// message that says a minus is no value there.
struct ColumnRange {
    rules::FloatRange range;
    const char* belowLower;
    const char* aboveUpper;
};

// The entries are static, so the returned pointer stays valid after the call. Null means that the
// column has no range here; the station is one such column, as CheckStation handles it.
const ColumnRange* RangeOf(ToolColumn column) {
    static const ColumnRange width{rules::kToolWidth, "The Tool Width(W) cannot be zero or negative!",
                                   "The Tool Width(W) cannot exceed 150!"};
    static const ColumnRange height{rules::kToolHeight, "The Tool Height(H) cannot be zero",
                                    "The Tool Height(H) cannot exceed 150!"};
    static const ColumnRange offset{rules::kToolOffset, "The Tool Offset(O) cannot be less than -150!",
                                    "The Tool Offset(O) cannot exceed 150!"};
    static const ColumnRange angle{rules::kToolAngle, NotANumberMessage(C::angle),
                                   "The Tool Rotation cannot exceed 360 degree!"};
    static const ColumnRange clusterCenter{rules::kToolClusterCenter, NotANumberMessage(C::clusterCenter),
                                           "The Cluster Center Radius(CC) cannot exceed 75!"};
    // These bounds apply to the radius although the messages speak of the diameter; CheckRange
    // halves the value before comparing.
    static const ColumnRange radius{rules::kToolRadius, "The Tool Diameter (D) cannot be zero",
                                    "The Tool Diameter (D) cannot exceed 150!"};
    switch (column) {
    case C::width: return &width;
    case C::height: return &height;
    case C::offset: return &offset;
    case C::angle: return &angle;
    case C::clusterCenter: return &clusterCenter;
    case C::diameter: return &radius;
    default: return nullptr;
    }
}

// The diameter column holds twice the stored radius, whose range it checks.
void CheckRange(ToolColumn column, float v, std::vector<std::string>& messages) {
    const ColumnRange* r = RangeOf(column);
    if (!r) return;
    // A typed diameter of 12 is checked as radius 6.
    const float stored = column == C::diameter ? v / 2 : v;
    if (!r->range.AboveLower(stored)) messages.push_back(r->belowLower);
    if (!r->range.BelowUpper(stored)) messages.push_back(r->aboveUpper);
}

// Both ends are included. The shape rules use it on runs of cluster types, so they depend on the
// numeric order of the type constants.
bool InRange(int32_t shape, int32_t from, int32_t to) { return shape >= from && shape <= to; }

// The rules against the tool's other stored sizes; equal values pass.
void CheckShapeRules(ToolColumn column, int32_t shape, float v, const CToolDatabase& tool,
                     std::vector<std::string>& messages) {
    // The least width or height of the clusters that have the rule: with radius 3, a width of 5 is
    // refused and 6 passes.
    const float twoR = 2 * tool.GetRadius();
    const bool hasWidthRule = InRange(shape, T::toolCluster2x2, T::toolClusterVer2x3) || shape == T::toolClusterHor4x1;
    const bool hasHeightRule = InRange(shape, T::toolCluster2x2, T::toolClusterVer2x3) || shape == T::toolClusterVer4x1;
    switch (column) {
    case C::width:
        // Each edit is judged against the other size as it is stored now, so the order of edits
        // matters. A horizontal obround of 15 by 5 refuses width 4, but takes it once the height
        // has been set to 3.
        if (shape == T::toolObroundHorizontal && v < tool.GetHeight())
            messages.push_back("The Tool Width(W) cannot be smaller than its Height(H)");
        if (shape == T::toolObroundVertical && v > tool.GetHeight())
            messages.push_back("The Tool Width(W) cannot be larger than its Height(H)");
        if (hasWidthRule && v < twoR)
            messages.push_back("The Tool Width(W) cannot be smaller than its Cluster tool's diameter(2R)");
        break;
    case C::height:
        // The mirror of the width rules, so that the relation holds whichever of the two sizes is
        // edited.
        if (shape == T::toolObroundHorizontal && v > tool.GetWidth())
            messages.push_back("The Tool Height(H) cannot be larger than its Width(W)");
        if (shape == T::toolObroundVertical && v < tool.GetWidth())
            messages.push_back("The Tool Height(H) cannot be smaller than its Width(W)");
        if (hasHeightRule && v < twoR)
            messages.push_back("The Tool Height(H) cannot be smaller than its Cluster tool's diameter(2R)");
        break;
    case C::diameter: {
        // The radius is compared with half the width or height, so a diameter
        // equal to the width passes.
        const bool staggeredOrBlock = InRange(shape, T::toolCluster2x2, T::toolClusterStgVer2x3);
        // Halving both sides compares the full diameter with the full width. The height test below
        // is separate: with width 10 and height 8, a block cluster's diameter of 9 gets only the
        // height message, and 11 gets both.
        if ((staggeredOrBlock || shape == T::toolClusterHor4x1) && v / 2 > tool.GetWidth() / 2)
            messages.push_back(
                "The Cluster's Tool Diameter(D) cannot be bigger than half of its Cluster tool's Width(W)");
        if ((staggeredOrBlock || shape == T::toolClusterVer4x1) && v / 2 > tool.GetHeight() / 2)
            messages.push_back(
                "The Cluster's Tool Diameter(D) cannot be bigger than half of its Cluster tool's Height(H)");
        break;
    }
    default:
        break;
    }
}

// The column's range, then the shape rules against the row tool when there is one.
ToolCellVerdict CheckToolCellValue(ToolColumn column, int32_t shape, float value, const CToolDatabase* rowTool) {
    ToolCellVerdict verdict;
    CheckRange(column, value, verdict.messages);
    // The shape rules run only on a value within its range, so one mistake does not bring a second
    // message about the other sizes.
    if (verdict.messages.empty() && rowTool) CheckShapeRules(column, shape, value, *rowTool, verdict.messages);
    // Set even when the value is refused; only an empty message list marks it as accepted.
    verdict.value = value;
    return verdict;
}

}  // namespace

ToolCellVerdict CheckToolCell(ToolColumn column, int32_t shape, const std::string& text, const CToolDatabase* rowTool,
                              std::optional<float> stored) {
    ToolCellVerdict verdict;
    if (const std::string message = CharacterMessage(column, text); !message.empty()) {
        verdict.messages.push_back(message);
        return verdict;
    }
    // Stations are whole numbers with their own reader and bounds, so they leave before the float
    // path, and `stored` has no effect on them.
    if (column == C::station) {
        CheckStation(text, verdict);
        return verdict;
    }
    float value = 0.0f;
    // An empty text in a column where it counts as zero keeps the 0 set above, which the range
    // check then judges.
    const bool read = text.empty() ? EmptyReadsAsZero(column) : ReadNumber(text, value);
    if (!read) {
        verdict.messages.push_back(NotANumberMessage(column));
        return verdict;
    }
    // `stored`, when given, replaces the number read from the text, both in the checks and in the
    // verdict. The text must still have read as a number to get this far.
    return CheckToolCellValue(column, shape, stored.value_or(value), rowTool);
}

// The diameter is halved back into a radius, the reverse of ToolCellNumber. A column without a
// case leaves the tool unchanged, among them diameterMax, which can be read but not stored.
void StoreToolCell(ToolColumn column, const ToolCellVerdict& verdict, CToolDatabase& tool) {
    switch (column) {
    case C::diameter: tool.SetRadius(verdict.value / 2); break;
    case C::width: tool.SetWidth(verdict.value); break;
    case C::height: tool.SetHeight(verdict.value); break;
    case C::offset: tool.SetOffset(verdict.value); break;
    case C::angle: tool.SetAngle(verdict.value); break;
    case C::clusterCenter: tool.SetClusterCenterRadius(verdict.value); break;
    case C::station: tool.SetStation(verdict.station); break;
    default: break;
    }
}

float ToolCellNumber(ToolColumn column, const CToolDatabase& tool) {
    switch (column) {
    case C::diameter: return 2 * tool.GetRadius();
    case C::width: return tool.GetWidth();
    case C::height: return tool.GetHeight();
    case C::offset: return tool.GetOffset();
    case C::angle: return tool.GetAngle();
    case C::clusterCenter: return tool.GetClusterCenterRadius();
    case C::diameterMax: return tool.GetDiameterMax();
    // A float holds whole numbers of up to 16777216 exactly, so a five-digit station loses
    // nothing.
    case C::station: return static_cast<float>(tool.GetStation());
    default: return 0.0f;
    }
}

std::string CheckToolName(const ToolLibrary& library, const CToolDatabase* rowTool, const std::string& name) {
    const CToolDatabase* holder = library.FindTool(name);
    // The row's own tool may keep its name. Without a row tool, any tool that bears the name
    // causes a refusal.
    if (!holder || holder == rowTool) return {};
    return "<< " + QuotedText(name) + " >> has been used for other tool name!\nPlease select other name.";
}
