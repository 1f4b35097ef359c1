#pragma once
// Importing a custom tool shape: the DXF file is chosen, read into a new
// custom tool, and the tool is finished in the DXF import dialog. The tool
// library editor's Add and the main frame's import command share it.

#include <memory>

class CToolDatabase;
class MaterialLibrary;
class QWidget;
class ToolLibrary;

// The finished tool, its outlines chained, for the caller to append to the
// library; null when the file chooser or the import dialog was cancelled or
// the file could not be read (after its message). Nothing of the library changes here.
std::unique_ptr<CToolDatabase> AskCustomToolShape(const ToolLibrary& tools, const MaterialLibrary& materials,
                                                  float clusterCenterRadius, QWidget* parent);
