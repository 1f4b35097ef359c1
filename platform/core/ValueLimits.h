#pragma once
// The bounds of one value that a dialog shows in an edit, a slider and
// perhaps a spin, and how each of them moves it. A click in the slider's
// channel moves the value by the page step, not by the slider's own page
// size; a spin arrow moves it by one; a typed value is brought within the
// bounds.

#include <algorithm>

#include "TruncatedInt.h"

template <class T>
struct ValueLimits {
    T lower{};
    T upper{};
    T page{1};
    // False where a typed value under the lower bound is kept as typed (the
    // slider then sits at its lower end).
    bool clampTypedBelow = true;

    // A click on the lower side of the thumb (or Page Up).
    T PageTowardsLower(T value) const { return Held(value - page); }
    // A click on the upper side of the thumb (or Page Down).
    T PageTowardsUpper(T value) const { return Held(value + page); }
    // A spin arrow: up raises by one, down lowers by one.
    T Spin(T value, bool up) const { return Held(up ? value + T(1) : value - T(1)); }

    T Typed(T value) const { return clampTypedBelow ? Held(value) : std::min(value, upper); }

    // The slider's position of a value: its whole part.
    static int Position(T value) { return TruncatedInt(static_cast<double>(value)); }

private:
    // Above the upper bound first: a range whose upper bound is under its
    // lower one (a trim of a 1-pixel side) ends at the lower bound.
    T Held(T value) const {
        if (value > upper) value = upper;
        if (value < lower) value = lower;
        return value;
    }
};
