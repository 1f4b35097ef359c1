#pragma once
// Closed outlines drawn over each other: two that each lie within
// kOutlineRepeatGap of the other, however their elements are split (a
// closed polyline against lines and arcs, bulges against arcs, a circle
// among them, or an outline drawn 0.0015 beside another), are one outline
// drawn twice, and the later is left out. An outline and its hole that
// still lie within the join gap of each other everywhere are an outline
// drawn twice a little apart: the sliver between them is no tool.
//
// Sampled outlines are compared, each point of one with the edges of the
// other, allowing for how far the sampled edges of an arc may lie inside
// it (CMyPolygon::SamplingSagitta); their areas must agree as far as such a
// band about the outline holds. Only outlines whose boxes agree so far are
// compared.

#include <cstddef>
#include <vector>

#include "outlines/MyPolygon.h"
#include "outlines/NestingWork.h"
#include "platform/core/OwnedList.h"

// Wider than the gap of sides drawn again (tool_chaining::kRepeatGap): an
// outline drawn again in other elements lies as far from the first as both
// their sides lie from the curve they are drawn on.
inline constexpr double kOutlineRepeatGap = 0.002;

// Removes from the closed, sampled outlines (CMyPolygon::Rebuild) each that
// lies on an earlier one kept, and returns how many it removed. Counts its
// work; past the budget, NestingTooComplex is thrown and the list is as it was.
size_t LeaveOutCoincidingOutlines(OwnedList<CMyPolygon>& outlines, NestingWork& work);

// Whether each of the two closed, sampled outlines lies within the join gap
// (tool_chaining::kGap) of the other. Counts its work as
// LeaveOutCoincidingOutlines does.
bool LieWithinTheJoinGap(const CMyPolygon& a, const CMyPolygon& b, NestingWork& work);

// Whether the closed, sampled outline less the holes nested directly in it
// (an outline alone, or a ring between an outline and its hole) is nowhere
// wider than the join gap (tool_chaining::kGap): no disc of that diameter,
// touching its edges at the middle of one of them, lies within it; a needle,
// a speck, the sliver between an outline and its copy a little apart. The
// gap is narrowed for an outline far smaller than it, as LieWithinTheJoinGap
// narrows it (an eighth of the longer side of its box, never below the gap
// of sides drawn again). Only a shape whose area is no more than its cutting
// length times half the gap is looked at further. Counts its work as
// LeaveOutCoincidingOutlines does.
bool NowhereWiderThanTheJoinGap(const CMyPolygon& outline, const std::vector<const CMyPolygon*>& holes, NestingWork& work);
