#pragma once
// What the generation driver and the pattern renderers use of the main frame:
// the tool library and the material list, the Generate button of the
// "Tooling" page (whose caption shows the running stage) with the page's count
// of selected tools, the status bar's message pane, progress control and size pane.

#include <string>

#include "platform/core/OwnedList.h"
#include "records/MaterialDatabase.h"
#include "records/ToolDatabase.h"

class PatternFrame {
public:
    virtual ~PatternFrame() = default;

    using ToolPosition = OwnedList<CToolDatabase>::Position;
    using MaterialPosition = OwnedList<CMaterialDatabase>::Position;

    // Walks of the tool library and the material list from their heads, in
    // their stored order: GetNext returns the record at `pos` and advances it.
    // The driver and the renderers only read them.
    virtual ToolPosition GetToolHeadPosition() const = 0;
    virtual const CToolDatabase* GetNextTool(ToolPosition& pos) const = 0;
    virtual MaterialPosition GetMaterialHeadPosition() const = 0;
    virtual const CMaterialDatabase* GetNextMaterial(MaterialPosition& pos) const = 0;

    virtual void SetGenerateCaption(const std::string& caption) = 0;
    // Sets the page's shown number of selected tools and refreshes its controls.
    virtual void ShowSelectedToolCount(int count) = 0;

    // The text of the status bar's message pane.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int position) = 0;

    // The size pane's text (see the main frame for the three forms).
    virtual void SetImageSizeText(int a, int b, int c, int d) = 0;
};
