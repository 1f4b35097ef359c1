#pragma once
// Record fixtures: expected bytes built from readable pieces, and small outlines.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "outlines/MyPolygon.h"
#include "outlines/PointPoly.h"
#include "platform/core/Archive.h"
#include "support/TestSupport.h"

// The characters of `text` without length or terminator.
inline std::vector<uint8_t> Ascii(const std::string& text) { return {text.begin(), text.end()}; }

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The bytes of `object` written as the only object of an archive.
inline std::vector<uint8_t> Stored(const CObject& object) {
    CArchive ar;
    ar.WriteObject(&object);
    return ar.TakeBuffer();
}

// Reads one object of class T from `bytes` and checks that nothing is left over.
template <class T>
std::unique_ptr<T> Loaded(const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    std::unique_ptr<T> object = ar.ReadObjectAs<T>();
    EXPECT_EQ(ar.GetRemaining(), 0u);
    return object;
}

// A closed outline, the square of side 2 from (0, 0) to (2, 2), stored with
// `perimeter` and `area` as its measures. The vertex class gets the archive
// index `pointClassIndex`, which depends on what the archive held before.
inline std::vector<uint8_t> SquareOutlineBytes(const std::vector<uint8_t>& perimeter,
                                               const std::vector<uint8_t>& area,
                                               int pointClassIndex) {
    const std::vector<uint8_t> pointTag = Bytes({pointClassIndex, 0x80});
    return Join({
        Bytes({0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}), Ascii("CMyPolygon"),
        Bytes({0x01, 0, 0, 0, 0x01, 0, 0, 0,           // closed, vertex outline
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),  // centre, radius
        perimeter, area,
        Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,  // parent -1, level 0, not under test
               0x04, 0, 0, 0,                                   // 4 vertices
               0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}),
        Ascii("CPointPoly"),
        Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),              // (0, 0)
        pointTag, Bytes({0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0}),       // (2, 0)
        pointTag, Bytes({0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0}),    // (2, 2)
        pointTag, Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0}),       // (0, 2)
    });
}

// A rebuilt vertex outline from (x, y, bulge) vertices.
inline std::unique_ptr<CMyPolygon> Outline(const std::vector<CPointPoly>& vertices, bool closed) {
    auto polygon = std::make_unique<CMyPolygon>();
    for (const CPointPoly& v : vertices)
        polygon->AddPoint(std::make_unique<CPointPoly>(v.GetX(), v.GetY(), v.GetBulge()));
    polygon->SetClosed(closed ? 1 : 0);
    polygon->Rebuild();
    return polygon;
}

// A closed outline of `halves` half circles of the given chord about the
// origin, back and forth along x, closed by a straight line; not sampled.
// Four of 10000, the largest tool's size, make one point more than an
// outline may have.
inline std::unique_ptr<CMyPolygon> HalfCircles(int halves, float chord) {
    auto outline = std::make_unique<CMyPolygon>();
    const auto end = [chord](int i) { return i % 2 == 0 ? -chord / 2 : chord / 2; };
    for (int i = 0; i < halves; ++i) outline->AddPoint(std::make_unique<CPointPoly>(end(i), 0.0f, 1.0f));
    outline->AddPoint(std::make_unique<CPointPoly>(end(halves), 0.0f, 0.0f));
    outline->SetClosed(1);
    return outline;
}

// The largest tool's circle, 10000 across about the origin, as two half
// circles; not sampled. Its 314160 points are a quarter of what one tool may have.
inline std::unique_ptr<CMyPolygon> LargestCircle() {
    auto outline = std::make_unique<CMyPolygon>();
    outline->AddPoint(std::make_unique<CPointPoly>(-5000.0f, 0.0f, 1.0f));
    outline->AddPoint(std::make_unique<CPointPoly>(5000.0f, 0.0f, 1.0f));
    outline->SetClosed(1);
    return outline;
}
