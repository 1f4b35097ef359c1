#pragma once
// A small tool library for the tool selection tests and the names of a
// document engine's selected tools.

#include <memory>
#include <string>
#include <vector>

#include "datafiles/ToolLibrary.h"
#include "pattern/TaldorPerf.h"

// Tools of the value constructor, outline built; lengths in millimetres
// unless `metric` is 0.
inline std::unique_ptr<CToolDatabase> RoundTool(const std::string& name, float radius, int32_t metric = 1) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, name, 0x0000FFu, radius, 1.0f, 1.0f,
                                           0.0, 0.0f, 0.75f, metric);
}

inline std::unique_ptr<CToolDatabase> SquareTool(const std::string& name, float width) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolSquare, 201, name, 0x00FF00u, 1.0f, width, 1.0f,
                                           0.0, 0.0f, 0.75f, 1);
}

inline std::unique_ptr<CToolDatabase> RectangleTool(const std::string& name, float width, float height) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolRectangle, 301, name, 0xFF0000u, 1.0f, width,
                                           height, 1.0, 0.0f, 0.75f, 1);
}

inline std::unique_ptr<CToolDatabase> ToolOfType(int32_t type, const std::string& name) {
    return std::make_unique<CToolDatabase>(type, 900 + type, name, 0u, 0.5f, 4.0f, 4.0f, 1.0, 0.0f, 0.75f, 1);
}

inline std::vector<std::string> SelectedNames(const CTaldorPerf& perf) {
    std::vector<std::string> names;
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
        names.push_back(perf.GetNextSelectedTool(pos)->GetToolName());
    return names;
}

inline std::vector<CToolDatabase*> SelectedTools(const CTaldorPerf& perf) {
    std::vector<CToolDatabase*> tools;
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;) tools.push_back(perf.GetNextSelectedTool(pos));
    return tools;
}

// Selects copies of the library tools of these names, in this order.
inline void Select(CTaldorPerf& perf, const ToolLibrary& library, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        perf.AddSelectedTool(std::make_unique<CToolDatabase>(*library.FindTool(name), false));
}
