#pragma once
// What the view's "Setting Preference" command does with the values chosen in
// the preferences dialog, without any window: the document takes the
// preferences, and a change between millimetre and inch converts the lengths
// of the document's template by 25.4.
//
// This conversion is the command's own: it trusts that the template is in the
// document's old unit and does not look at the template's unit, unlike the
// guarded conversion that applies a template to a document.

#include <cstdint>

#include "datafiles/Preferences.h"

class CTemplateDatabase;

namespace preference_choice {

// Multiplies (newUnit 1: inch to millimetre) or divides (otherwise) the
// twenty lengths of t by 25.4, each read as float, worked in double and stored
// as float; the template's unit becomes newUnit on the way, after the sheet,
// clearance and laser lengths and before the group and border lengths.
void ConvertTemplateLengths(CTemplateDatabase& t, int32_t newUnit);

// length, in unit `from`, in unit `to` (1 millimetre, otherwise inch): times
// or divided by 25.4 as ConvertTemplateLengths converts, or as it is when
// both units are the same.
float LengthInUnit(float length, int32_t from, int32_t to);

// The document takes the eleven preferences of chosen other than the unit
// (the look and the quick links are not preferences and stay). When the
// chosen unit differs from the document's, the document takes it and t is
// converted; returns whether it was.
bool Apply(const PreferenceValues& chosen, PreferenceValues& doc, CTemplateDatabase& t);

}  // namespace preference_choice
