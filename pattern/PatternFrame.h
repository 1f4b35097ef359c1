#pragma once
// What the generation driver and the pattern renderers use of the main frame:
// the tool library and the material list, the Generate button of the
// "Tooling" page (whose caption shows the running stage) with the page's count
// of selected tools, the status bar's progress control and its size pane.

#include <string>

#include "records/MaterialDatabase.h"
#include "records/OwnedList.h"
#include "records/ToolDatabase.h"

class PatternFrame {
public:
    virtual ~PatternFrame() = default;

    // In library order; the driver only reads them.
    virtual const OwnedList<CToolDatabase>& GetToolList() const = 0;
    virtual const OwnedList<CMaterialDatabase>& GetMaterialList() const = 0;

    virtual void SetGenerateCaption(const std::string& caption) = 0;
    // Sets the page's shown number of selected tools and refreshes its controls.
    virtual void ShowSelectedToolCount(int count) = 0;

    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int position) = 0;

    // The size pane's text (see the main frame for the three forms).
    virtual void SetImageSizeText(int a, int b, int c, int d) = 0;
};
