#pragma once
// The modes of the one-slider parameter dialog: per image operation code its
// title, the captions, the slider's range (also the bounds of the typed value
// and of the page step, which is 1), the start position and how the slider's
// whole number v becomes the operation's parameter: v / divisor x factor +
// offset, computed in double and kept as a float.

namespace filter1 {

struct Mode {
    int code;               // image operation code; -1 for the last row, which serves any other code
    const char* title;
    const char* caption;    // the label of the value
    const char* lowLabel;   // at the slider's left end
    const char* highLabel;  // at its right end
    int lower;
    int upper;
    float startPosition;    // the slider starts at its whole part
    double divisor;
    double factor;
    double offset;
};

// The row of code; a code that has none takes the last row (contrast).
const Mode& ModeOf(int code);

// The parameter at slider position v.
float Value(const Mode& mode, int v);

}  // namespace filter1
