#pragma once
// A main frame that shows nothing, for generations that no window follows
// (the pattern types' pictures, the benchmarks): its tool library and
// material list are its user's to fill.

#include <string>

#include "pattern/PatternFrame.h"

class SilentFrame : public PatternFrame {
public:
    ToolPosition GetToolHeadPosition() const override { return m_tools.GetHeadPosition(); }
    const CToolDatabase* GetNextTool(ToolPosition& pos) const override { return m_tools.GetNext(pos); }
    MaterialPosition GetMaterialHeadPosition() const override { return m_materials.GetHeadPosition(); }
    const CMaterialDatabase* GetNextMaterial(MaterialPosition& pos) const override {
        return m_materials.GetNext(pos);
    }
    void SetGenerateCaption(const std::string&) override {}
    void ShowSelectedToolCount(int) override {}
    void SetStatusText(const std::string&) override {}
    void SetProgressRange(int, int) override {}
    void SetProgressPos(int) override {}
    void SetImageSizeText(int, int, int, int) override {}

    OwnedList<CToolDatabase> m_tools;
    OwnedList<CMaterialDatabase> m_materials;
};
