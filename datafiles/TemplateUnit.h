#pragma once
// Brings a settings template into the document's unit. Only the twenty
// lengths of the sheet, the borders and the laser and group limits are
// converted; the other values have no unit, and every tool carries its own
// unit flag.

#include <cstdint>

class CTemplateDatabase;

// systemUnit 1 is millimetres, anything else inches. A template in inches
// (unit 0) in a millimetre document is multiplied by 25.4; a millimetre
// template (unit 1) in an inch document is divided by it; any other pair,
// including a template whose unit is neither 0 nor 1, is left alone. Each
// value is worked out in double precision and stored as float; a length above
// 0 stays above 0. True when the template was converted.
bool ConvertTemplateUnit(CTemplateDatabase& templ, int32_t systemUnit);
