/*
 * Checks whether a smallest and a largest tool make a usable range, and carries such ranges
 * between a form and the two sets of fields, group and laser, in the settings template. The
 * loading and storing functions are mirror pairs that differ only in the fields they touch, so a
 * size added to the range has to be added to all four. None of them runs the check; the caller has
 * to do so before storing.
 */
#include "ToolSizeRange.h"

#include "BasicShapes.h"
#include "records/TemplateDatabase.h"

std::string CheckSizeRange(const ToolSizeRange& r) {
    const BasicShape* shape = FindBasicShape(r.m_nToolShape);
    const ShapeSizes sizes = shape ? shape->sizes : ShapeSizes::widths;
    switch (sizes) {
    case ShapeSizes::diameters:
        // Equal diameters are refused too: 5 and 5 fail, 5 and 5.5 pass. Widths and heights are
        // not looked at here.
        if (r.m_fMaxDiameter > r.m_fMinDiameter) return {};
        return "The smallest diameter should be smaller than the largest diameter !\n"
               "The diameter parameters need to be modified!";
    case ShapeSizes::widthsAndHeights:
        // Each dimension may stand still as long as the other grows: 10x20 to 10x30 passes. 10x30
        // to 12x20 fails here because the height shrinks, and 10x20 to 10x20 fails at the next
        // test.
        if (r.m_fMaxWidth < r.m_fMinWidth || r.m_fMaxHeight < r.m_fMinHeight)
            return "Either the smallest Width or the smallest Height cannot be larger than the largest dimension\n"
                   "The width parameters need to be modified!";
        // Equal widths with different heights, or the reverse, still give tools of different sizes.
        if (r.m_fMaxWidth == r.m_fMinWidth && r.m_fMaxHeight == r.m_fMinHeight)
            return "The Width and Height parameters cannot be equal!\nThe parameters need to be modified!";
        return {};
    case ShapeSizes::widths:
        break;
    }
    // Reached by the break above, so also for a shape number that was not found. Heights play no
    // part.
    if (r.m_fMaxWidth > r.m_fMinWidth) return {};
    return "The smallest width should be smaller than the largest width !\n"
           "The width parameters need to be modified!";
}

ToolSizeRange GroupRangeOf(const CTemplateDatabase& t) {
    ToolSizeRange r;
    r.m_nToolShape = t.m_nGroupToolShape;
    r.m_nTotalTools = t.m_nGroupToolCount;
    r.m_fMinDiameter = 2.0f * t.m_fGroupMinRadius;
    r.m_fMaxDiameter = 2.0f * t.m_fGroupMaxRadius;
    r.m_fMinWidth = t.m_fGroupMinWidth;
    r.m_fMaxWidth = t.m_fGroupMaxWidth;
    r.m_fMinHeight = t.m_fGroupMinHeight;
    r.m_fMaxHeight = t.m_fGroupMaxHeight;
    return r;
}

void StoreGroupRange(const ToolSizeRange& r, CTemplateDatabase& t) {
    t.m_nGroupToolShape = r.m_nToolShape;
    t.m_nGroupToolCount = r.m_nTotalTools;
    // Undoes the doubling of GroupRangeOf: a stored radius of 2.5 is edited as 5 and comes back as
    // 2.5.
    t.m_fGroupMinRadius = r.m_fMinDiameter / 2.0f;
    t.m_fGroupMaxRadius = r.m_fMaxDiameter / 2.0f;
    t.m_fGroupMinWidth = r.m_fMinWidth;
    t.m_fGroupMaxWidth = r.m_fMaxWidth;
    t.m_fGroupMinHeight = r.m_fMinHeight;
    t.m_fGroupMaxHeight = r.m_fMaxHeight;
}

ToolSizeRange LaserRangeOf(const CTemplateDatabase& t) {
    ToolSizeRange r;
    r.m_nToolShape = t.m_nLaserToolShape;
    r.m_nTotalTools = t.m_nLaserToolCount;
    r.m_fMinDiameter = 2.0f * t.m_fLaserMinRadius;
    r.m_fMaxDiameter = 2.0f * t.m_fLaserMaxRadius;
    r.m_fMinWidth = t.m_fLaserMinWidth;
    r.m_fMaxWidth = t.m_fLaserMaxWidth;
    r.m_fMinHeight = t.m_fLaserMinHeight;
    r.m_fMaxHeight = t.m_fLaserMaxHeight;
    return r;
}

void StoreLaserRange(const ToolSizeRange& r, CTemplateDatabase& t) {
    t.m_nLaserToolShape = r.m_nToolShape;
    t.m_nLaserToolCount = r.m_nTotalTools;
    t.m_fLaserMinRadius = r.m_fMinDiameter / 2.0f;
    t.m_fLaserMaxRadius = r.m_fMaxDiameter / 2.0f;
    t.m_fLaserMinWidth = r.m_fMinWidth;
    t.m_fLaserMaxWidth = r.m_fMaxWidth;
    t.m_fLaserMinHeight = r.m_fMinHeight;
    t.m_fLaserMaxHeight = r.m_fMaxHeight;
}
