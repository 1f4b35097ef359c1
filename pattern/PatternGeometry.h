#pragma once
// Geometry shared by the regular generators. The lattice helpers work in the
// sheet frame: origin at the sheet centre, x to the right, y DOWNWARD (the way
// image rows grow), lengths in the template's unit, angles in degrees.

#include "records/TemplateDatabase.h"

// The image mapped into the area that the borders leave free.
struct LatticeArea {
    float fullW = 0.0f;  // free size inside the borders
    float fullH = 0.0f;
    float aW = 0.0f;     // mapped size: the free size, or the image's aspect fitted inside it
    float aH = 0.0f;
    float offX = 0.0f;   // margins that centre the mapped area in the free area
    float offY = 0.0f;
    float cx = 0.0f;     // centre of the mapped area
    float cy = 0.0f;
};

// Mapping mode 1 stretches the image over the free area; any other value keeps its aspect.
LatticeArea MapLatticeArea(const CTemplateDatabase& settings, int imageColumns, int imageRows);

// The lattice's turn and the extents of the mapped area seen along it.
struct LatticeTurn {
    // Degrees within 0..360; 45, 135, 225 and 315 become 45.01, 135.01,
    // 225.01 and 315.01. Also the hit angle of a lattice whose tools turn with it.
    float theta = 0.0f;
    float extX = 0.0f;
    float extY = 0.0f;
};

LatticeTurn TurnLattice(int inclination, float aW, float aH);

// A pixel row or column for a position counted in pixels: truncated toward
// zero and moved into 0..count - 1 (not a number gives 0).
int PixelIndex(float position, int count);

// Whether a walk by repeated float steps of `step` over `extent` about
// `centre` ends: the step is positive, still moves the farthest position,
// and the number of steps stays countable.
bool WalkEnds(float centre, float extent, float step);
