#pragma once
// What the library editors do without a window: Apply of the tool and the
// material editor, and reading a custom tool shape from a DXF file for the
// tool editor's Add and the main frame's import.

#include <memory>
#include <string>

class CToolDatabase;
class MaterialLibrary;
class ToolLibrary;

// Tells the user how many tools are written, then writes the whole library,
// tools of every shape, into its file in one step. A failure is reported and
// the old file stays; false then.
bool ApplyToolLibrary(ToolLibrary& tools);
// The same for the material list and its file.
bool ApplyMaterialLibrary(MaterialLibrary& materials);

// The name of a custom tool read from `path`: the file's name without folder
// and extension, or the first free "CUSTOM TOOL SHAPE <k>" when a tool of any
// shape bears exactly that name.
std::string CustomToolName(const std::string& path, const ToolLibrary& tools, const MaterialLibrary& materials);

// A custom tool (MakeCustomTool) named by CustomToolName with its outline
// read from the DXF file at `path`, its outlines built and nested
// (BuildPolygons, which shows its warnings). Null, after the message, when
// the file is missing or its outline cannot be read (the reader's own
// messages first), also when the library file could not hold the shape
// (ToolLibrary::CanTake), the drawing is too complex to check or it holds no
// closed outline (the message names its open chains, its outlines of no
// area, the outlines and elements drawn over another and the entities not
// read), an outline and its hole lie within the join gap of each other
// everywhere, or an outline less its holes is nowhere wider than the gap
// (CToolDatabase::kOutlineDrawnTwiceApartMessage), or its outlines
// cross so that they leave no net area (kCrossingOutlinesMessage). A tool made without some of the drawing comes
// with one message that counts its open chains, outlines of no area,
// outlines and elements drawn over another and entities of the paper space,
// on hidden layers or out of the drawing's plane, and one made of a drawing with entities
// that are not read with one that names them.
std::unique_ptr<CToolDatabase> ReadCustomTool(const std::string& path, const ToolLibrary& tools,
                                              const MaterialLibrary& materials, float clusterCenterRadius);

// Why a drawing whose outlines leave no net area is refused.
inline constexpr const char* kCrossingOutlinesMessage =
    "The outlines of the drawing intersect each other, so the area of the tool cannot be told!\n"
    "Please check the geometry shape for overlapping boundary.";
