// The data ranges: one stretch of the grey scale per working tool, and the
// blank (non-punch) stretch in which no hit is made.
//
// Grey values are hundredths of a grey level, 0 black to 25500 white; both
// bounds of a range are inclusive. Bounds and shares are unsigned 32-bit and
// the steps between neighbouring ranges (plus or minus 1, minus a share) wrap
// as unsigned arithmetic does. The blank width f, the equal width w, the
// one-tool boundary b and the measure sums are floats; the expressions that
// use them are evaluated in double.

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <vector>

#include "TaldorPerf.h"
#include "platform/core/MessageSink.h"

namespace {

constexpr uint32_t kWhite = 25500;

enum class Measure { none, diameter, area };

struct Classification {
    Measure measure;
    int order;  // 0 working-list order, 1 ascending, -1 descending
};

// 1 equal, 2 and 3 proportional in list order, 4 to 7 sorted first; any
// value without a meaning of its own is treated as 7.
Classification Classify(int32_t type) {
    switch (type) {
    case 1: return {Measure::none, 0};
    case 2: return {Measure::diameter, 0};
    case 3: return {Measure::area, 0};
    case 4: return {Measure::diameter, 1};
    case 5: return {Measure::diameter, -1};
    case 6: return {Measure::area, 1};
    default: return {Measure::area, -1};
    }
}

float MeasureOf(const CToolDatabase& tool, Measure measure) {
    return measure == Measure::diameter ? tool.GetDiameterMax() : tool.GetArea();
}

// x truncated toward zero, as an unsigned 32-bit value that wraps below 0
// like the integer conversion it stands for. Not a number gives 0.
uint32_t Trunc(double x) {
    if (!(x > -9.0e18 && x < 9.0e18)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(x));
}

// Sizes `arrays` to `count` zero-filled elements; false after the message
// when memory runs out.
bool SizeArrays(std::initializer_list<std::vector<uint32_t>*> arrays, size_t count) {
    try {
        for (std::vector<uint32_t>* array : arrays) array->assign(count, 0);
        return true;
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!");
        return false;
    }
}

struct ToolMeasures {
    float maxSize = 0.0f;
    float maxWidth = 0.0f;
    float maxHeight = 0.0f;
    float sumDiameter = 0.0f;  // summed in single precision, in list order
    float sumArea = 0.0f;
};

// Measures every working tool afresh and takes the maxima and sums.
ToolMeasures MeasureTools(const OwnedList<CToolDatabase>& tools, bool recomputeArea) {
    ToolMeasures m;
    for (const auto& tool : tools) {
        tool->ComputeDiameterMax();
        if (recomputeArea) tool->ComputeArea();
        m.maxSize = CToolDatabase::MaxValue(m.maxSize, tool->GetDiameterMax());
        m.maxWidth = CToolDatabase::MaxValue(m.maxWidth, tool->GetWidthMax());
        m.maxHeight = CToolDatabase::MaxValue(m.maxHeight, tool->GetHeightMax());
        m.sumDiameter += tool->GetDiameterMax();
        m.sumArea += tool->GetArea();
    }
    return m;
}

// Restart exchange sort by the stored measure. The records stay at their
// list positions and exchange contents; equal values are never exchanged.
void SortTools(const OwnedList<CToolDatabase>& tools, Measure measure, bool ascending) {
    CToolDatabase scratch;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (auto it = tools.begin(); it != tools.end() && std::next(it) != tools.end(); ++it) {
            CToolDatabase& a = **it;
            CToolDatabase& b = **std::next(it);
            const float va = MeasureOf(a, measure);
            const float vb = MeasureOf(b, measure);
            if (ascending ? va > vb : va < vb) {
                scratch.CopyFrom(a, false);
                a.CopyFrom(b, false);
                b.CopyFrom(scratch, false);
                exchanged = true;
                break;
            }
        }
    }
}

// Blank width in hundredths for the non-punch percentage: P = 100 blanks half the scale.
float BlankWidth(float percent) {
    float f = static_cast<float>(static_cast<double>(percent) * 25500 * 0.5 / 100);
    if (f >= kWhite) f = kWhite;
    if (!(f > 0.0f)) f = 0.0f;
    return f;
}

struct Ranges {
    std::vector<uint32_t>& lower;
    std::vector<uint32_t>& upper;
};

// The blank range, element n: from `edge` to white in normal order, from
// black to `edge` in reverse order, pulled back off the first tool's range.
void LayBlankRange(Ranges r, int n, uint32_t edge, bool reverse) {
    if (!reverse) {
        r.lower[n] = edge;
        r.upper[n] = kWhite;
        if (n > 0 && r.lower[n] <= r.upper[0]) r.lower[n] = r.upper[0] + 1;
    } else {
        r.lower[n] = 0;
        r.upper[n] = edge;
        if (n > 0 && r.lower[0] <= r.upper[n]) r.upper[n] = r.lower[0] - 1;
    }
}

// One tool: its range and the blank one meet at B, 127 grey levels (255
// halved as an integer) less a quarter of the non-punch share. B belongs to both.
void LayOneToolRanges(Ranges r, float percent, bool reverse) {
    float b = static_cast<float>(100 * (127 - static_cast<double>(percent) * 127 * 0.25 / 100));
    if (b >= kWhite) b = kWhite;
    if (!(b > 0.0f)) b = 0.0f;
    const uint32_t boundary = Trunc(b);
    if (!reverse) {
        r.lower[0] = 0, r.upper[0] = boundary;
        r.lower[1] = boundary, r.upper[1] = kWhite;
    } else {
        r.lower[0] = boundary, r.upper[0] = kWhite;
        r.lower[1] = 0, r.upper[1] = boundary;
    }
}

// n ranges of width w, each pulled back off its predecessor. Without a blank
// range the last one reaches the end of the scale.
void LayEqualRanges(Ranges r, int n, float f, bool reverse) {
    const double w = n > 0 ? static_cast<float>((kWhite - static_cast<double>(f)) / n) : 0.0;
    for (int i = 0; i < n; ++i) {
        if (!reverse) {
            r.upper[i] = Trunc((kWhite - static_cast<double>(f)) - i * w);
            r.lower[i] = (f == 0.0f && i == n - 1) ? 0 : Trunc(r.upper[i] - w);
            if (i > 0 && r.lower[i - 1] <= r.upper[i]) r.upper[i] = r.lower[i - 1] - 1;
        } else {
            r.lower[i] = Trunc(i * w + f);
            r.upper[i] = Trunc((i + 1) * w + f);
            if (i > 0 && r.lower[i] <= r.upper[i - 1]) r.lower[i] = r.upper[i - 1] + 1;
        }
    }
    if (f == 0.0f) {
        if (reverse && n > 0) r.upper[n - 1] = kWhite;
        return;
    }
    LayBlankRange(r, n, reverse ? Trunc(f) : Trunc(kWhite - static_cast<double>(f)), reverse);
}

// Each tool's share of the scale less the blank width, by its measure; the
// n / 600 makes a share that comes out whole one smaller.
void ComputeShares(std::vector<uint32_t>& shares, const OwnedList<CToolDatabase>& tools,
                   Measure measure, float sum, int n, float f) {
    int i = 0;
    for (const auto& tool : tools) {
        const double m = MeasureOf(*tool, measure);
        shares[i++] = sum == 0.0f ? 0 : Trunc(m / sum * (kWhite - static_cast<double>(f)) - n / 600.0);
    }
}

// Ranges as wide as the shares, laid from the light end (normal order) or the
// dark end (reverse order). Without a blank range the last one reaches the
// end of the scale.
void LayProportionalRanges(Ranges r, const std::vector<uint32_t>& s, int n, float f, bool reverse) {
    const uint32_t blank = Trunc(f);
    for (int i = 0; i < n; ++i) {
        if (!reverse) {
            r.upper[i] = i == 0 ? kWhite - blank : r.lower[i - 1] - 1;
            r.lower[i] = (i > 0 && r.upper[i] < s[i]) ? 0 : r.upper[i] - s[i];
        } else {
            r.lower[i] = i == 0 ? blank : r.upper[i - 1] + 1;
            r.upper[i] = r.lower[i] + s[i];
            if (i > 0 && r.lower[i] > kWhite - 1) r.lower[i] = kWhite;
            if (i > 0 && r.upper[i] > kWhite - 1) r.upper[i] = kWhite;
        }
    }
    if (f == 0.0f) {
        if (n > 0 && reverse) r.upper[n - 1] = kWhite;
        if (n > 0 && !reverse) r.lower[n - 1] = 0;
        return;
    }
    LayBlankRange(r, n, reverse ? blank : kWhite - blank, reverse);
}

}  // namespace

bool CTaldorPerf::CalculateRegions() {
    ShowCaption("Region Calculation");
    m_arrRangeUpper.clear();
    m_arrRangeLower.clear();
    m_arrDiameterShare.clear();
    m_arrAreaShare.clear();

    auto storeMaxima = [this](const ToolMeasures& m) {
        m_fMaxToolSize = m.maxSize;
        m_fMaxToolWidth = m.maxWidth;
        m_fMaxToolHeight = m.maxHeight;
        return m;
    };
    const int32_t type = m_template.m_nDataRangeType;
    if (type == kClassifyByToolColor) {
        storeMaxima(MeasureTools(m_listWorkingTools, true));
        return true;
    }
    const bool reverse = m_template.m_nToolOrder != 0;
    const Ranges ranges{m_arrRangeLower, m_arrRangeUpper};
    const int n = GetWorkingToolCount();
    if (n == 1) {
        if (!SizeArrays({&m_arrRangeLower, &m_arrRangeUpper}, 2)) return false;
        LayOneToolRanges(ranges, m_template.m_fNonPunchPercent, reverse);
        storeMaxima(MeasureTools(m_listWorkingTools, false));
        return true;
    }

    const float f = BlankWidth(m_template.m_fNonPunchPercent);
    const size_t count = static_cast<size_t>(n) + (f != 0.0f ? 1 : 0);
    if (!SizeArrays({&m_arrRangeLower, &m_arrRangeUpper}, count) ||
        !SizeArrays({&m_arrDiameterShare}, count) || !SizeArrays({&m_arrAreaShare}, count))
        return false;
    const Classification c = Classify(type);
    if (c.measure == Measure::none) {
        LayEqualRanges(ranges, n, f, reverse);
        storeMaxima(MeasureTools(m_listWorkingTools, false));
        return true;
    }
    if (c.order != 0) SortTools(m_listWorkingTools, c.measure, c.order > 0);
    const ToolMeasures m = storeMaxima(MeasureTools(m_listWorkingTools, false));
    std::vector<uint32_t>& shares = c.measure == Measure::diameter ? m_arrDiameterShare : m_arrAreaShare;
    ComputeShares(shares, m_listWorkingTools, c.measure,
                  c.measure == Measure::diameter ? m.sumDiameter : m.sumArea, n, f);
    LayProportionalRanges(ranges, shares, n, f, reverse);
    return true;
}
