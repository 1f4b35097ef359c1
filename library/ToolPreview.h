#pragma once
// Pictures of tools for the library editors' picture buttons: a tool's
// outline drawn on black (CToolDatabase::DrawPreview into a PreviewRaster), and the
// drawing of a shape type shown while no tool is selected.

#include <QImage>
#include <QSize>

#include <cstdint>

class CToolDatabase;

// Draws the tool, its elements rebuilt from its sizes first, centred on a
// black picture of `size`.
QImage DrawToolPreview(CToolDatabase& tool, QSize size);

// The drawing of the shape type: a tool of the type's default millimetre
// sizes in grey with the type's name; a question mark over "CUSTOM SHAPE" for
// the custom type 19; an empty black picture for any other type.
QImage DrawShapePicture(int32_t toolType, QSize size);
