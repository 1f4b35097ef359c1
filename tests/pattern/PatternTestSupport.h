#pragma once
// A main frame for pattern tests: libraries held in lists, and a log of what
// the driver, the generators and the renderers show (captions, the
// selected-tool count, status texts, progress and the size pane).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pattern/PatternFrame.h"

class RecordingFrame : public PatternFrame {
public:
    ToolPosition GetToolHeadPosition() const override { return m_tools.GetHeadPosition(); }
    const CToolDatabase* GetNextTool(ToolPosition& pos) const override { return m_tools.GetNext(pos); }
    MaterialPosition GetMaterialHeadPosition() const override {
        return m_materials.GetHeadPosition();
    }
    const CMaterialDatabase* GetNextMaterial(MaterialPosition& pos) const override {
        return m_materials.GetNext(pos);
    }
    void SetGenerateCaption(const std::string& caption) override {
        m_log.push_back("caption " + caption);
        if (m_onCaption) m_onCaption(caption);
    }
    void ShowSelectedToolCount(int count) override {
        m_log.push_back("count " + std::to_string(count));
    }
    void SetStatusText(const std::string& text) override { m_log.push_back("status " + text); }
    void SetProgressRange(int lower, int upper) override {
        m_log.push_back("range " + std::to_string(lower) + ".." + std::to_string(upper));
    }
    void SetProgressPos(int position) override {
        m_log.push_back("progress " + std::to_string(position));
    }
    void SetImageSizeText(int a, int b, int c, int d) override {
        m_log.push_back("size " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c) + " " + std::to_string(d));
    }

    void AddMaterial(const std::string& name, uint32_t color) {
        m_materials.AddTail(std::make_unique<CMaterialDatabase>(name, color, 7.8f, 400.0f));
    }

    OwnedList<CToolDatabase> m_tools;
    OwnedList<CMaterialDatabase> m_materials;
    std::vector<std::string> m_log;
    // Called with every caption after it is logged.
    std::function<void(const std::string&)> m_onCaption;
};

// Tools of the value constructor: outline and closed outlines built, in millimetres.
inline std::unique_ptr<CToolDatabase> SquareTool(const std::string& name, float width,
                                                 uint32_t color) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolSquare, 2, name, color, 1.0f, width,
                                           width, 1.0, 0.0f, 0.75f, 1);
}

inline std::unique_ptr<CToolDatabase> RoundTool(const std::string& name, float radius,
                                                uint32_t color) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 1, name, color, radius,
                                           1.0f, 1.0f, 1.0, 0.0f, 0.75f, 1);
}
