/*
 * Works out how far an image side can be trimmed and wraps negative angles into one turn.
 */
#include "ParameterRules.h"

namespace trim {

int LargestTrim(int side, int width, int height) {
    return (side == kTop || side == kBottom ? height : width) - 1;
}

bool CanTrim(int side, int width, int height) { return LargestTrim(side, width, height) >= 1; }

}  // namespace trim

namespace text_angle {

int Normalized(int degrees) {
    if (degrees >= 0) return degrees;
    // The remainder keeps its sign: -450 gives -90, then 270; -360 gives 0, not 360.
    const int turned = degrees % 360;
    return turned == 0 ? 0 : turned + 360;
}

}  // namespace text_angle
