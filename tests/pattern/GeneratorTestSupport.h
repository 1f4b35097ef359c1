#pragma once
// Building blocks of the generator tests: tools of known measures, an engine
// prepared the way the generation driver prepares it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pattern/TaldorPerf.h"

// A tool measured as the generation driver measures each new working tool.
inline std::unique_ptr<CToolDatabase> MeasuredTool(int type, const std::string& name, float radius,
                                                   float width, float height) {
    auto tool = std::make_unique<CToolDatabase>(type, 1, name, 0u, radius, width, height, 0.0, 0.0f,
                                                0.75f, 1);
    tool->ComputeDiameterMax();
    return tool;
}

// A round tool of the given diameter (millimetres, colour black, angle 0).
inline std::unique_ptr<CToolDatabase> RoundToolOf(float diameter, const std::string& name = "round") {
    return MeasuredTool(CToolDatabase::toolRound, name, diameter / 2, diameter, diameter);
}

// A square tool of side `width`: its area is exactly width squared.
inline std::unique_ptr<CToolDatabase> SquareToolOf(float width, const std::string& name = "square") {
    return MeasuredTool(CToolDatabase::toolSquare, name, 1.0f, width, width);
}

// A rectangle of width x height.
inline std::unique_ptr<CToolDatabase> RectangleToolOf(float width, float height, const std::string& name = "rect") {
    return MeasuredTool(CToolDatabase::toolRectangle, name, 1.0f, width, height);
}

// A custom tool without elements: size and area 0.
inline std::unique_ptr<CToolDatabase> EmptyCustomTool(const std::string& name = "custom") {
    auto tool = std::make_unique<CToolDatabase>();
    tool->SetToolType(CToolDatabase::toolCustom);
    tool->SetToolName(name);
    return tool;
}

inline std::vector<std::string> WorkingToolNames(const CTaldorPerf& engine) {
    std::vector<std::string> names;
    for (auto pos = engine.GetWorkingToolHeadPosition(); pos;)
        names.push_back(engine.GetNextWorkingTool(pos)->GetToolName());
    return names;
}

// What the generation driver does between the selection and the generator:
// the data ranges, then the index of the working tools.
inline bool PrepareRun(CTaldorPerf& engine) {
    if (!engine.CalculateRegions()) return false;
    engine.m_vecWorkingTools.clear();
    for (auto pos = engine.GetWorkingToolHeadPosition(); pos;)
        engine.m_vecWorkingTools.push_back(engine.GetNextWorkingTool(pos));
    engine.m_listHits.clear();
    return true;
}

// An image of one grey level.
inline cv::Mat GreyImage(int rows, int columns, uint8_t grey) {
    return cv::Mat(rows, columns, CV_8UC3, cv::Scalar::all(grey));
}

// Grey bands across the image: the grey of (row, column) is
// (row * rowStep + column * columnStep) modulo 256.
inline cv::Mat GreyBands(int rows, int columns, int rowStep, int columnStep) {
    cv::Mat image(rows, columns, CV_8UC3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.at<cv::Vec3b>(r, c) = cv::Vec3b::all(uchar((r * rowStep + c * columnStep) % 256));
    return image;
}

// A job on a 100 x 100 sheet without borders, the image stretched over it,
// equal ranges without a blank share, a minimum clearance of 5.
inline void SetUpSheet(CTaldorPerf& engine, float width = 100, float height = 100) {
    CTemplateDatabase& t = engine.m_template;
    t.m_fSheetWidth = width;
    t.m_fSheetHeight = height;
    t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 0;
    t.m_nMappingMode = 1;
    t.m_nDataRangeType = 1;
    t.m_fNonPunchPercent = 0;
    t.m_fMinClearance = 5;
}

// Runs one generator the way the generation driver does, after the data ranges.
inline void Generate(CTaldorPerf& engine, const cv::Mat& image, void (CTaldorPerf::*generator)(const cv::Mat&)) {
    ASSERT_TRUE(PrepareRun(engine));
    (engine.*generator)(image);
}
