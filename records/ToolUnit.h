#pragma once
// Bringing a tool into the unit of a document.

#include <cstdint>

#include "records/ToolDatabase.h"

// Converts `tool` into the document unit `systemUnit` (1 millimetre, otherwise
// inch) with ConvertToMetric or ConvertToInch. The unit flag stays, so it no
// longer names the unit of the values: the result is a working copy that must
// not reach the library, a selection or a file that is read back.
void ConvertToSystemUnit(CToolDatabase& tool, int32_t systemUnit);
