#pragma once
// Closed outlines drawn over each other: two that each lie within
// kRepeatGap of the other, however their elements are split (a circle
// among them, or an outline drawn 0.0005 beside another), are one outline
// drawn twice, and the later is left out.
//
// Sampled outlines are compared, each point of one with the edges of the
// other, allowing for how far the sampled edges of an arc may lie inside
// it (CMyPolygon::SamplingSagitta); their areas must agree as far as such a
// band about the outline holds. Only outlines whose boxes agree so far are
// compared.

#include <cstddef>

#include "outlines/MyPolygon.h"
#include "outlines/NestingWork.h"
#include "platform/core/OwnedList.h"

// Removes from the closed, sampled outlines (CMyPolygon::Rebuild) each that
// lies on an earlier one kept, and returns how many it removed. Counts its
// work; past the budget, NestingTooComplex is thrown and the list is as it was.
size_t LeaveOutCoincidingOutlines(OwnedList<CMyPolygon>& outlines, NestingWork& work);
