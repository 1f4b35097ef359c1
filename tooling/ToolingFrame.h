#pragma once
// What the tooling page uses of the main frame: the application-wide data
// (the tool library and the material list) and the material library editor.
// The main frame implements it and registers itself while it lives.

#include "windowmodel/MainFrameData.h"

class ToolingFrame {
public:
    virtual ~ToolingFrame() = default;

    virtual MainFrameData& GetFrameData() = 0;
    // Opens the material library editor.
    virtual void OnMaterialDatabase() = 0;

    // The frame in use; nullptr when none is registered.
    static ToolingFrame* Get();
    // Registers `frame`; a frame that goes unregisters itself with nullptr.
    static void Register(ToolingFrame* frame);
};
