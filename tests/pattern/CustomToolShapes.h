#pragma once
// Custom tools of the render tests, their outlines built from their
// elements as the import builds them.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/records/ToolShapes.h"

// The lines between the points, closed.
inline void AddClosedPolyline(CToolDatabase& tool, const std::vector<cv::Point2f>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        tool.AddGeo(Line(points[i].x, points[i].y, points[(i + 1) % points.size()].x,
                         points[(i + 1) % points.size()].y));
}

inline std::unique_ptr<CToolDatabase> Built(std::unique_ptr<CToolDatabase> tool) {
    tool->CenterGeometry();
    tool->BuildPolygons();
    return tool;
}

// One circle of the diameter.
inline std::unique_ptr<CToolDatabase> OneCircleTool(float diameter) {
    auto tool = CustomTool();
    tool->AddGeo(Circle(0, 0, diameter / 2));
    return Built(std::move(tool));
}

// A key `length` long: a ring of 21 corners with a round hole, and a blade
// with five teeth.
inline std::unique_ptr<CToolDatabase> KeyTool(float length) {
    auto tool = CustomTool();
    std::vector<cv::Point2f> points;
    const auto at = [length](double x, double y) {
        return cv::Point2f(static_cast<float>(x * length), static_cast<float>(y * length));
    };
    for (int i = 0; i <= 20; ++i) {
        const double a = std::numbers::pi * (0.2 + 1.6 * i / 20);
        points.push_back(at(-0.3 + 0.2 * std::cos(a), 0.2 * std::sin(a)));
    }
    points.push_back(at(-0.1, -0.05));
    for (int i = 0; i < 5; ++i) {
        const double x = -0.05 + 0.1 * i;
        for (const auto& [dx, y] : {std::pair{0.0, -0.05}, {0.03, -0.15}, {0.07, -0.15}, {0.1, -0.05}})
            points.push_back(at(x + dx, y));
    }
    for (const auto& [x, y] : {std::pair{0.5, -0.05}, {0.5, 0.06}, {-0.1, 0.06}}) points.push_back(at(x, y));
    AddClosedPolyline(*tool, points);
    tool->AddGeo(Circle(-0.32f * length, 0, 0.08f * length));
    return Built(std::move(tool));
}

// A star of `spikes` spikes between the radii.
inline std::unique_ptr<CToolDatabase> StarTool(int spikes, float inner, float outer) {
    auto tool = CustomTool();
    std::vector<cv::Point2f> points;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = std::numbers::pi * i / spikes, r = i % 2 == 0 ? outer : inner;
        points.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    }
    AddClosedPolyline(*tool, points);
    return Built(std::move(tool));
}

// `count` concentric circles, the largest of the radius.
inline std::unique_ptr<CToolDatabase> ConcentricCircles(int count, float radius) {
    auto tool = CustomTool();
    for (int i = 1; i <= count; ++i) tool->AddGeo(Circle(0, 0, radius * static_cast<float>(i) / count));
    return Built(std::move(tool));
}

// A zigzag `side` square: `spikes` spikes from a bar a thousandth of the
// side high to the top, one outline of 2 spikes + 2 points, every edge but
// the bar's the full height, so that thousands of edges start on one row.
inline std::unique_ptr<CToolDatabase> ZigzagTool(int spikes, float side) {
    auto tool = CustomTool();
    const double h = side / 2.0;
    std::vector<cv::Point2f> points{{static_cast<float>(-h), static_cast<float>(-h)}};
    for (int i = 0; i < spikes; ++i) {
        const double x = -h + side * (i + 0.5) / spikes;
        points.emplace_back(static_cast<float>(x), static_cast<float>(h));
        points.emplace_back(static_cast<float>(x + h / spikes), static_cast<float>(-h + side / 1000.0));
    }
    points.emplace_back(static_cast<float>(h), static_cast<float>(-h));
    // Marked as the sides of one closed polyline, as the import marks them.
    for (size_t i = 0; i < points.size(); ++i) {
        auto side = Line(points[i].x, points[i].y, points[(i + 1) % points.size()].x,
                         points[(i + 1) % points.size()].y);
        side->SetClosedPolyline(1);
        tool->AddGeo(std::move(side));
    }
    return Built(std::move(tool));
}

// `count` squares one within another, the largest of `side`, `gap` apart.
inline std::unique_ptr<CToolDatabase> NestedSquares(int count, float side, float gap) {
    auto tool = CustomTool();
    for (int i = 0; i < count; ++i) AddSquareSides(*tool, 0, 0, side - 2 * gap * static_cast<float>(i));
    return Built(std::move(tool));
}

// A square frame of `side` with `across` x `across` square holes of 0.06
// side on a grid of pitch 0.09 side, each a little off the grid.
inline std::unique_ptr<CToolDatabase> FrameOfSquareHoles(float side, int across) {
    auto tool = CustomTool();
    AddSquareSides(*tool, 0, 0, side);
    const float pitch = 0.9f * side / static_cast<float>(across);
    const auto at = [&](int i, float off) {
        return pitch * (static_cast<float>(i) - 0.5f * static_cast<float>(across - 1)) + off * side;
    };
    for (int i = 0; i < across * across; ++i)
        AddSquareSides(*tool, at(i % across, 0.0013f * static_cast<float>(i % 7)),
                       at(i / across, 0.0011f * static_cast<float>(i % 5)), 0.6f * pitch);
    return Built(std::move(tool));
}

// A square plate of `side` with `across` x `across` round holes of the
// diameter, a pitch of side / across apart.
inline std::unique_ptr<CToolDatabase> PlateOfHoles(float side, int across, float diameter) {
    auto tool = CustomTool();
    AddSquareSides(*tool, 0, 0, side);
    const float pitch = side / static_cast<float>(across);
    for (int i = 0; i < across * across; ++i)
        tool->AddGeo(Circle((static_cast<float>(i % across) + 0.5f) * pitch - side / 2,
                            (static_cast<float>(i / across) + 0.5f) * pitch - side / 2, diameter / 2));
    return Built(std::move(tool));
}

// A closed polyline of `count` points about a circle of the diameter.
inline std::unique_ptr<CToolDatabase> RoundPolylineTool(int count, float diameter) {
    auto tool = CustomTool();
    std::vector<cv::Point2f> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        points.emplace_back(static_cast<float>(diameter / 2 * std::cos(a)),
                            static_cast<float>(diameter / 2 * std::sin(a)));
    }
    AddClosedPolyline(*tool, points);
    return Built(std::move(tool));
}
