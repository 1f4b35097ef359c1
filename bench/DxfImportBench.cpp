// Cost of importing a custom tool shape from a DXF file of about 1 MB: the
// file read into elements, the closed outlines chained, measured and nested
// (BuildPolygons) and the largest diameter, as the import does before it
// shows the tool. The shapes stress different steps: thousands of nested
// squares (nesting test and sort), one polyline of many vertices (chaining),
// and thousands of separate circles (nesting test). Crafted files add the
// worst cases found for each step: outlines that all cross each other, lines
// that all end at one point, ends that lie next to a chain end without
// joining it. A file of at most 64 KB is to be read or refused within 0.5 s,
// one of about 1 MB within 3 s. The counters give the file size, the
// outlines made, the units of work of the analysis (NestingWork) and of its
// chaining, whether the import refused the drawing, and the peak memory of
// the process (the largest of every benchmark run so far: run one at a time
// for the memory of each).
//
// BM_ImportAnalysed: the drawings whose analysis took the longest for the
// work it counted (a long edge beside many short ones, a hole drawn over and
// over, shapes lying on each other, arcs between the same two points, each
// weighed against every one before it), imported the same way.
//
// BM_RegenerateFromToolList: the crafted drawings as a custom tool in a tool
// list, read, then copied with a rebuild as the library editor and the
// pattern generation copy a tool.
//
// The steps around the analysis, each on the drawings that stress it:
// BM_LoadLargestLibrary, the start-up load of the largest tool library that
// the file's budget lets the program write, of each kind of record (run in
// a process of its own, with its peak memory); BM_MessageBox, the message
// box of a message that quotes a long line of a file, shown and closed;
// BM_Preview, the tool preview of the import dialog and the library editor;
// BM_ImportDialog, the import dialog opened on a tool the import accepts;
// BM_Generate, a generation with one imported tool, in millimetres and in
// inches, beside one with a round tool; BM_ImportPlateOfRoundHoles, an
// ordinary drawing of many circles.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include "AnalysisShapes.h"
#include "SilentSink.h"
#include "datafiles/DataFile.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "library/DialogDXFParser.h"
#include "library/DialogToolDatabase.h"
#include "library/LibraryFiles.h"
#include "library/NewToolDefaults.h"
#include "library/ToolPreview.h"
#include "library/ToolShapeModel.h"
#include "pattern/GenerationDriver.h"
#include "pattern/PatternRenderer.h"
#include "pattern/SilentFrame.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/Application.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/QtMessageSink.h"
#include "outlines/NestingWork.h"
#include "records/RecordClasses.h"
#include "outlines/SampleBudget.h"
#include "records/ToolDatabase.h"
#include "records/ToolUnit.h"
#include "tests/support/OrdinaryDrawings.h"

namespace {

// Swallows the entity count and the nesting warnings.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("dxf_import_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        data_folder::SetPath(path);  // the trace files go here
        return path;
    }();
    return folder;
}

void Header(std::ostream& out) {
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
}

void Footer(std::ostream& out) { out << "  0\nENDSEC\n  0\nEOF\n"; }

// A circle drawn as a closed polyline of two vertices, (x1, y1) and (x2, y2),
// each starting a half circle (bulge 1).
void BulgedCircle(std::ostream& out, double x1, double y1, double x2, double y2) {
    out << "0\nLWPOLYLINE\n90\n2\n70\n1\n10\n" << x1 << "\n20\n" << y1 << "\n42\n1\n10\n" << x2 << "\n20\n" << y2
        << "\n42\n1\n";
}

void Vertex(std::ostream& out, double x, double y) { out << " 10\n" << x << "\n 20\n" << y << "\n"; }

// The side of the smallest square grid with room for `count`.
int GridSide(int count) {
    int side = 1;
    while (side * side < count) ++side;
    return side;
}

// `count` squares about the origin, each a closed polyline, the largest or
// the smallest first (the outlines then come in falling nesting levels).
std::string NestedSquares(int count, bool smallestFirst) {
    std::ostringstream out;
    Header(out);
    for (int i = 0; i < count; ++i) {
        const int k = smallestFirst ? i + 1 : count - i;
        out << "  0\nLWPOLYLINE\n  5\n" << std::hex << k << std::dec
            << "\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n4\n 70\n1\n";
        const double h = k;
        Vertex(out, -h, -h);
        Vertex(out, h, -h);
        Vertex(out, h, h);
        Vertex(out, -h, h);
    }
    Footer(out);
    return out.str();
}

// One closed polyline of `count` vertices on a star of two radii.
std::string LongPolyline(int count) {
    std::ostringstream out;
    Header(out);
    out << "  0\nLWPOLYLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n" << count << "\n 70\n1\n";
    out.precision(10);
    for (int i = 0; i < count; ++i) {
        const double angle = 6.283185307179586 * i / count;
        const double r = (i % 2 == 0) ? 100.0 : 99.0;
        Vertex(out, r * std::cos(angle), r * std::sin(angle));
    }
    Footer(out);
    return out.str();
}

// `count` circles of radius 1 on a square grid of pitch 3.
std::string SeparateCircles(int count) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        out << "  0\nCIRCLE\n  8\n0\n 10\n" << 3 * (i % side) << "\n 20\n" << 3 * (i / side) << "\n 40\n1.0\n";
    }
    Footer(out);
    return out.str();
}

// `count` circles about the origin, the smallest first, as short as the
// entity can be written.
std::string NestedCircles(int count) {
    std::ostringstream out;
    Header(out);
    for (int i = 1; i <= count; ++i) out << "0\nCIRCLE\n10\n0\n20\n0\n40\n" << i << "\n";
    Footer(out);
    return out.str();
}

// `count` lines apart from each other: every chain is open and dropped.
std::string SeparateLines(int count) {
    std::ostringstream out;
    Header(out);
    for (int i = 0; i < count; ++i) out << "0\nLINE\n10\n" << 2 * i << "\n20\n0\n11\n" << 2 * i + 1 << "\n21\n0\n";
    Footer(out);
    return out.str();
}

// `count` closed polylines of two vertices with bulge 1, that is circles of
// `diameter` made of two half circles, each shifted by `shift` along x from
// the one before: with a shift small against the diameter every one crosses
// every other.
std::string CrossingBulgedCircles(int count, double diameter, double shift) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    for (int i = 0; i < count; ++i) {
        const double x = shift * i;
        BulgedCircle(out, x, 0, x + diameter, 0);
    }
    Footer(out);
    return out.str();
}

// The same on a square lattice of `pitch`, wider than the largest gap that
// chaining bridges, so that each circle is chained on its own.
std::string CrossingBulgedCirclesOnALattice(int count, double diameter, double pitch) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        const double x = pitch * (i % side);
        const double y = pitch * (i / side);
        BulgedCircle(out, x, y, x + diameter, y);
    }
    Footer(out);
    return out.str();
}

// The same made of `count` circles about the origin, each `step` wider than the one before.
std::string NestedBulgedCircles(int count, double diameter, double step) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    for (int i = 0; i < count; ++i) {
        const double r = diameter / 2 + step * i;
        BulgedCircle(out, -r, 0, r, 0);
    }
    Footer(out);
    return out.str();
}

// The same, each beginning a little further round than the one before, so
// that circles closer than the chaining's gap are not chained together.
// Written with `digits` significant digits: fewer keep more circles within a
// file size, without changing the floats read.
std::string NestedTurnedBulgedCircles(int count, double diameter, double step, int digits = 12) {
    std::ostringstream out;
    Header(out);
    out.precision(digits);
    for (int i = 0; i < count; ++i) {
        const double r = diameter / 2 + step * i, angle = 3.141592653589793 * i / count;
        const double x = r * std::cos(angle), y = r * std::sin(angle);
        BulgedCircle(out, x, y, -x, -y);
    }
    Footer(out);
    return out.str();
}

// `count` circles of radius `radius`, each shifted by `shift` along x.
std::string CrossingCircles(int count, double radius, double shift) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    for (int i = 0; i < count; ++i) out << "0\nCIRCLE\n10\n" << shift * i << "\n40\n" << radius << "\n";
    Footer(out);
    return out.str();
}

// One circle of the largest tool's size made of two half circles, and
// `count` small circles inside it.
std::string CirclesInALargeOne(int count) {
    std::ostringstream out;
    Header(out);
    BulgedCircle(out, -4999, 0, 4999, 0);
    for (int i = 0; i < count; ++i) out << "0\nCIRCLE\n10\n" << (i % 50) * 20 << "\n20\n" << (i / 50) * 20 << "\n40\n1\n";
    Footer(out);
    return out.str();
}

// One circle of the largest tool's size made of two half circles, and
// `count` small circles of two half circles inside it.
std::string BulgedCirclesInALargeOne(int count) {
    std::ostringstream out;
    Header(out);
    BulgedCircle(out, -4999, 0, 4999, 0);
    for (int i = 0; i < count; ++i) {
        const int x = (i % 50) * 20, y = (i / 50) * 20;
        BulgedCircle(out, x, y, x + 2, y);
    }
    Footer(out);
    return out.str();
}

// `count` squares with rounded corners about the origin, each `step` wider
// than the one before: four sides and four quarter circles of radius `round`.
std::string NestedRoundedSquares(int count, double side, double round, double step) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    const double bulge = 0.41421356237;  // a quarter circle
    for (int i = 0; i < count; ++i) {
        const double h = side / 2 + step * i, s = h - round;
        out << "0\nLWPOLYLINE\n90\n8\n70\n1\n";
        const double corners[8][3] = {{s, -h, bulge}, {h, -s, 0}, {h, s, bulge}, {s, h, 0},
                                      {-s, h, bulge}, {-h, s, 0}, {-h, -s, bulge}, {-s, -h, 0}};
        for (const auto& c : corners) out << "10\n" << c[0] << "\n20\n" << c[1] << "\n42\n" << c[2] << "\n";
    }
    Footer(out);
    return out.str();
}

// `count` closed polylines of three vertices on one line (outlines of no
// area), each `shift` beside the one before.
std::string FlatTriangles(int count, double length, double shift) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    for (int i = 0; i < count; ++i) {
        const double x = shift * i;
        out << "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n" << x << "\n20\n0\n10\n" << x + length << "\n20\n0\n10\n"
            << x + length / 3 << "\n20\n0\n";
    }
    Footer(out);
    return out.str();
}

// `count` closed polylines of two vertices without bulges: outlines of no
// area, each a line there and back, all on one line and overlapping.
std::string FlatOutlines(int count, double length, double shift) {
    std::ostringstream out;
    Header(out);
    out.precision(10);
    for (int i = 0; i < count; ++i)
        out << "0\nLWPOLYLINE\n90\n2\n70\n1\n10\n" << shift * i << "\n20\n0\n10\n" << shift * i + length
            << "\n20\n0\n";
    Footer(out);
    return out.str();
}

// `count` LINE entities without coordinates: lines of length 0, every end at the origin.
std::string BareLines(int count) {
    std::ostringstream out;
    Header(out);
    for (int i = 0; i < count; ++i) out << "0\nLINE\n";
    Footer(out);
    return out.str();
}

// A bare line, then `aside` lines that start 0.015 from the origin (in the
// chaining's cells about it, beyond the gap) and end each at its own point
// far off, then `bare` more bare lines: each bare line joins the chain at the
// origin, past the lines aside, which join none of them (they make open
// chains of two, which are dropped).
std::string LinesAsideOfAChainEnd(int aside, int bare) {
    std::ostringstream out;
    Header(out);
    out << "0\nLINE\n";
    for (int i = 0; i < aside; ++i) out << "0\nLINE\n10\n.015\n11\n" << i + 1 << "\n";
    for (int i = 0; i < bare; ++i) out << "0\nLINE\n";
    Footer(out);
    return out.str();
}

std::string WriteDxf(const std::string& name, const std::string& text) {
    const std::filesystem::path path = Folder() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

// The page faults of the process so far: a page of fresh memory first
// written (4 KB, or 2 MB where huge pages are given), which on some virtual
// machines costs ten microseconds and more.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The units of work of the analyses (NestingWork), and those of their
// chaining, since `work` and `chaining`.
void CountTests(benchmark::State& state, uint64_t work, uint64_t chaining) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["units"] = static_cast<double>(NestingWork::Total() - work) / runs;
    state.counters["chain_units"] = static_cast<double>(NestingWork::ChainingTotal() - chaining) / runs;
}

void RunImport(benchmark::State& state, const std::string& path) {
    SilentSink sink;
    SetMessageSink(&sink);
    int outlines = 0;
    const uint64_t work = NestingWork::Total();
    const uint64_t chaining = NestingWork::ChainingTotal();
    for (auto _ : state) {
        CToolDatabase tool;
        tool.SetToolType(CToolDatabase::toolCustom);
        if (tool.ReadDxf(path) != 1) state.SkipWithError("the file was refused");
        outlines = tool.BuildPolygons();
        tool.ComputeDiameterMax();
        benchmark::DoNotOptimize(tool.GetArea());
    }
    SetMessageSink(nullptr);
    CountTests(state, work, chaining);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["outlines"] = outlines;
    state.counters["peak_MB"] = PeakMegabytes();
}

// Arguments: the number of squares; 1 for the smallest first.
void BM_ImportNestedSquares(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool smallestFirst = state.range(1) != 0;
    RunImport(state, WriteDxf("nested_" + std::to_string(count) + "_" + std::to_string(smallestFirst) + ".dxf",
                              NestedSquares(count, smallestFirst)));
}
BENCHMARK(BM_ImportNestedSquares)
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Args({7000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ImportLongPolyline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("polyline_" + std::to_string(count) + ".dxf", LongPolyline(count)));
}
BENCHMARK(BM_ImportLongPolyline)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportSeparateCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("circles_" + std::to_string(count) + ".dxf", SeparateCircles(count)));
}
BENCHMARK(BM_ImportSeparateCircles)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ImportNestedCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("nested_circles_" + std::to_string(count) + ".dxf", NestedCircles(count)));
}
BENCHMARK(BM_ImportNestedCircles)->Arg(35000)->Unit(benchmark::kMillisecond);

void BM_ImportSeparateLines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("lines_" + std::to_string(count) + ".dxf", SeparateLines(count)));
}
BENCHMARK(BM_ImportSeparateLines)->Arg(25000)->Unit(benchmark::kMillisecond);

// Arguments: the number of circles, their diameter in thousandths and their
// shift in millionths.
void BM_ImportCrossingBulgedCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const double diameter = static_cast<double>(state.range(1)) / 1000;
    const double shift = static_cast<double>(state.range(2)) / 1000000;
    RunImport(state, WriteDxf("crossing_bulged_" + std::to_string(count) + "_" + std::to_string(state.range(1)) + ".dxf",
                              CrossingBulgedCircles(count, diameter, shift)));
}
// The crafted file of 24 KB.
BENCHMARK(BM_ImportCrossingBulgedCircles)
    ->Args({400, 34000, 30000})
    ->Unit(benchmark::kMillisecond);

// Arguments: the number of circles, their diameter and the lattice's pitch in
// thousandths: the most circles that 1 MB holds, all crossing each other.
void BM_ImportCrossingBulgedCirclesOnALattice(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("crossing_bulged_lattice_" + std::to_string(count) + ".dxf",
                              CrossingBulgedCirclesOnALattice(count, static_cast<double>(state.range(1)) / 1000,
                                                              static_cast<double>(state.range(2)) / 1000)));
}
BENCHMARK(BM_ImportCrossingBulgedCirclesOnALattice)->Args({14000, 2200, 11})->Unit(benchmark::kMillisecond);

// Arguments: the number of circles, the smallest diameter and the step of
// the radius in thousandths. Near the largest tool's points (64 KB).
void BM_ImportNestedBulgedCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("nested_bulged_" + std::to_string(count) + "_" + std::to_string(state.range(2)) + ".dxf",
                              NestedBulgedCircles(count, static_cast<double>(state.range(1)) / 1000,
                                                  static_cast<double>(state.range(2)) / 1000)));
}
BENCHMARK(BM_ImportNestedBulgedCircles)
    ->Args({400, 34000, 30})
    ->Args({990, 30000, 10})
    ->Args({38, 1000000, 10})
    ->Unit(benchmark::kMillisecond);

// Arguments: the number of circles, the smallest diameter in thousandths and
// the step of the radius in millionths: steps about the point test's
// tolerance, where a point is neither surely on the next circle nor clear of it.
void BM_ImportNestedTurnedBulgedCircles(benchmark::State& state) {
    RunImport(state, WriteDxf("nested_turned_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(2)) + ".dxf",
                              NestedTurnedBulgedCircles(static_cast<int>(state.range(0)),
                                                        static_cast<double>(state.range(1)) / 1000,
                                                        static_cast<double>(state.range(2)) / 1000000)));
}
BENCHMARK(BM_ImportNestedTurnedBulgedCircles)
    ->Args({620, 30000, 100})
    ->Args({620, 30000, 600})
    ->Unit(benchmark::kMillisecond);

// Arguments: the number of circles, the radius and the shift in thousandths
// (about 1 MB: the most circles a file of that size holds).
void BM_ImportCrossingCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("crossing_circles_" + std::to_string(count) + ".dxf",
                              CrossingCircles(count, static_cast<double>(state.range(1)) / 1000,
                                              static_cast<double>(state.range(2)) / 1000)));
}
BENCHMARK(BM_ImportCrossingCircles)->Args({35000, 17000, 1})->Unit(benchmark::kMillisecond);

void BM_ImportCirclesInALargeOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("circles_in_a_large_one_" + std::to_string(count) + ".dxf", CirclesInALargeOne(count)));
}
BENCHMARK(BM_ImportCirclesInALargeOne)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The crafted file of 700 KB, and the most bare lines 1 MB holds.
void BM_ImportBareLines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("bare_lines_" + std::to_string(count) + ".dxf", BareLines(count)));
}
BENCHMARK(BM_ImportBareLines)->Arg(100000)->Arg(145000)->Unit(benchmark::kMillisecond);

// Arguments: the lines aside of the chain end and the bare lines (about 1 MB).
void BM_ImportLinesAsideOfAChainEnd(benchmark::State& state) {
    RunImport(state, WriteDxf("lines_aside_" + std::to_string(state.range(0)) + ".dxf",
                              LinesAsideOfAChainEnd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))));
}
BENCHMARK(BM_ImportLinesAsideOfAChainEnd)->Args({25000, 60000})->Unit(benchmark::kMillisecond);

// Circles of two half circles about the origin, all alike, one on another,
// each beginning a little further round than the one before, so that their
// ends lie too far apart to be chained together: every point of each lies on
// the edges of every other. Ten digits keep 670 of them within 64 KB.
// Arguments: the number of circles and their diameter in thousandths.
void BM_ImportStackedBulgedCircles(benchmark::State& state) {
    RunImport(state, WriteDxf("stacked_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) + ".dxf",
                              NestedTurnedBulgedCircles(static_cast<int>(state.range(0)),
                                                        static_cast<double>(state.range(1)) / 1000, 0, 10)));
}
BENCHMARK(BM_ImportStackedBulgedCircles)->Args({100, 34000})->Args({670, 34000})->Unit(benchmark::kMillisecond);

// Circles of two half circles, each shifted so little from the last that
// the ends of all lie within the joining gap of one another: chaining joins
// them all into one outline, from hundreds of ends in one cell.
// (Circles within the point test's tolerance of each other that stay apart
// are the turned ones above.) Arguments: the number of circles, their
// diameter in thousandths and the shift in millionths.
void BM_ImportNearlyStackedBulgedCircles(benchmark::State& state) {
    RunImport(state, WriteDxf("nearly_stacked_" + std::to_string(state.range(0)) + ".dxf",
                              CrossingBulgedCircles(static_cast<int>(state.range(0)),
                                                    static_cast<double>(state.range(1)) / 1000,
                                                    static_cast<double>(state.range(2)) / 1000000)));
}
BENCHMARK(BM_ImportNearlyStackedBulgedCircles)->Args({940, 34000, 1})->Unit(benchmark::kMillisecond);

void BM_ImportBulgedCirclesInALargeOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("bulged_circles_in_a_large_one_" + std::to_string(count) + ".dxf",
                              BulgedCirclesInALargeOne(count)));
}
BENCHMARK(BM_ImportBulgedCirclesInALargeOne)->Arg(1000)->Unit(benchmark::kMillisecond);

// Arguments: the number of outlines, their length in thousandths and the shift in millionths.
void BM_ImportFlatOutlines(benchmark::State& state) {
    RunImport(state, WriteDxf("flat_" + std::to_string(state.range(0)) + ".dxf",
                              FlatOutlines(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)) / 1000,
                                           static_cast<double>(state.range(2)) / 1000000)));
}
BENCHMARK(BM_ImportFlatOutlines)->Args({1200, 10000, 1000})->Unit(benchmark::kMillisecond);

// Arguments: the number of squares, the side, the corners' radius and the
// step in thousandths.
void BM_ImportNestedRoundedSquares(benchmark::State& state) {
    RunImport(state, WriteDxf("rounded_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(3)) + ".dxf",
                              NestedRoundedSquares(static_cast<int>(state.range(0)),
                                                   static_cast<double>(state.range(1)) / 1000,
                                                   static_cast<double>(state.range(2)) / 1000,
                                                   static_cast<double>(state.range(3)) / 1000)));
}
BENCHMARK(BM_ImportNestedRoundedSquares)->Args({265, 40000, 10000, 100})->Args({250, 40000, 10000, 30})->Unit(benchmark::kMillisecond);

// Arguments: the number of outlines, their length in thousandths and the shift in millionths.
void BM_ImportFlatTriangles(benchmark::State& state) {
    RunImport(state, WriteDxf("flat_triangles_" + std::to_string(state.range(0)) + ".dxf",
                              FlatTriangles(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)) / 1000,
                                            static_cast<double>(state.range(2)) / 1000000)));
}
BENCHMARK(BM_ImportFlatTriangles)->Args({12000, 10000, 20000})->Unit(benchmark::kMillisecond);

// ---- Drawings that stress the outline analysis at a file size ---------------
// Each family is written at the largest count that keeps the file within
// 64 KB, where an import must end (read or refused) within 0.5 s, and within
// 1 MB, where it must end within 3 s. Nested lenses and nested circles
// touching at one point reach the bound of one tool's points far below 1 MB
// (their ends must lie apart, or chaining joins them): the "most" variants
// hold as many as that bound allows, about 150 KB.

// A round outline of `radius` of two half circles, each joined to the other
// by a needle out to y = +`spike` or -`spike`, and a round outline of half
// the radius inside it: coordinates far beyond any tool's.
std::string SpikedCircle(double radius, double spike) {
    std::ostringstream out;
    Header(out);
    out.precision(17);
    out << "0\nLWPOLYLINE\n90\n6\n70\n1\n";
    const double points[6][3] = {{radius, 0, 1},  {-radius, 0, 0}, {-radius, spike, 0},
                                 {-radius, 0, 1}, {radius, 0, 0},  {radius, -spike, 0}};
    for (const auto& p : points) out << "10\n" << p[0] << "\n20\n" << p[1] << "\n42\n" << p[2] << "\n";
    BulgedCircle(out, -radius / 2, 0, radius / 2, 0);
    Footer(out);
    return out.str();
}

// A round outline of `radius` (two half circles) and `count` small CIRCLE
// entities of radius 0.1 spread round just inside its rim, 0.15 from it.
std::string CirclesInsideARim(int count, double radius) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    BulgedCircle(out, -radius, 0, radius, 0);
    for (int i = 0; i < count; ++i) {
        const double angle = 6.283185307179586 * i / count, at = radius - 0.15;
        out << "0\nCIRCLE\n10\n" << at * std::cos(angle) << "\n20\n" << at * std::sin(angle) << "\n40\n.1\n";
    }
    Footer(out);
    return out.str();
}

// A round outline of `radius` and `count` CIRCLE entities of radius 0.5 on a
// square grid inside it: a perforated disc.
std::string CirclesInsideADisc(int count, double radius) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    BulgedCircle(out, -radius, 0, radius, 0);
    int side = 1;
    while (side * side * 0.7 < count) ++side;
    const double pitch = 1.9 * radius / side;
    int made = 0;
    for (int i = 0; i < side * side && made < count; ++i) {
        const double x = -0.95 * radius + pitch * (i % side), y = -0.95 * radius + pitch * (i / side);
        if (x * x + y * y > 0.9 * radius * radius) continue;
        out << "0\nCIRCLE\n10\n" << x << "\n20\n" << y << "\n40\n.5\n";
        ++made;
    }
    Footer(out);
    return out.str();
}

// `count` nested thin lenses about the origin, each two arcs of bulge 0.2
// between (-w, 0) and (w, 0), w growing by `step` from `width`.
std::string NestedLenses(int count, double width, double step) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    for (int i = 0; i < count; ++i) {
        const double w = width + step * i;
        out << "0\nLWPOLYLINE\n90\n2\n70\n1\n10\n" << -w << "\n20\n0\n42\n.2\n10\n" << w << "\n20\n0\n42\n.2\n";
    }
    Footer(out);
    return out.str();
}

// `count` circles of two half circles, all through the origin and growing
// along +x by `step` from `radius`: nested, every one touching every other
// at the origin. Their ends lie above and below their centres, apart, so
// that each is chained on its own.
std::string NestedTouchingCircles(int count, double radius, double step) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    for (int i = 0; i < count; ++i) {
        const double r = radius + step * i;
        BulgedCircle(out, r, r, r, -r);
    }
    Footer(out);
    return out.str();
}

// One closed zigzag of `count` edges 9000 tall, `pitch` apart, and a round
// outline of `radius` (two half circles) beside it, touching its first edge:
// every ray from the circle crosses every edge of the zigzag.
std::string ZigzagBesideACircle(int count, double pitch, double radius) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    out << "0\nLWPOLYLINE\n90\n" << count + 1 << "\n70\n1\n";
    for (int i = 0; i <= count; ++i) Vertex(out, pitch * i, i % 2 == 0 ? -4500 : 4500);
    BulgedCircle(out, -2 * radius, 0, 0, 0);
    Footer(out);
    return out.str();
}

// A comb of `teeth` teeth 8000 tall on a spine 1000 high, 0.08 apart, and a
// round outline of radius 400 (two half circles) in the spine: every ray
// from the circle crosses every tooth.
std::string CombAroundACircle(int teeth) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    out << "0\nLWPOLYLINE\n90\n" << 4 * teeth + 2 << "\n70\n1\n";
    const double pitch = 0.08, left = -4900, bottom = -4900, spine = 1000;
    Vertex(out, left, bottom);
    Vertex(out, left + teeth * pitch, bottom);
    for (int i = teeth - 1; i >= 0; --i) {
        Vertex(out, left + (i + 1) * pitch, bottom + spine + 8000);
        Vertex(out, left + (i + 0.5) * pitch, bottom + spine + 8000);
        Vertex(out, left + (i + 0.5) * pitch, bottom + spine);
        Vertex(out, left + i * pitch, bottom + spine);
    }
    BulgedCircle(out, left + 50, bottom + 500, left + 850, bottom + 500);
    Footer(out);
    return out.str();
}

// `count` CIRCLE entities without groups: circles of radius 0 at the origin,
// all alike, each enclosing every other; 9 bytes each.
std::string BareCircles(int count) {
    std::ostringstream out;
    Header(out);
    for (int i = 0; i < count; ++i) out << "0\nCIRCLE\n";
    Footer(out);
    return out.str();
}

void Line(std::ostream& out, double x1, double y1, double x2, double y2) {
    out << "0\nLINE\n10\n" << x1 << "\n20\n" << y1 << "\n11\n" << x2 << "\n21\n" << y2 << "\n";
}

// A closed chain of `count` short lines through points a millionth apart,
// after whose first line come `aside` lines that each start far off and end
// 0.003 beside those points: within the chaining's reach of every join of
// the chain, earlier in the list than the line that joins, and joining none.
std::string ChainPastEndsAside(int count, int aside) {
    std::ostringstream out;
    Header(out);
    out << std::fixed;
    out.precision(7);
    const auto x = [](int k) { return 1e-6 * k; };
    const auto y = [](int k) { return 1e-6 * (k % 2); };
    Line(out, x(0), y(0), x(1), y(1));
    // In pairs about the origin, which stays the drawing's middle.
    for (int b = 0; b < aside; ++b) {
        const int side = b % 2 == 0 ? 1 : -1, far = 2 + b / 2 % 1500, row = 2 + b / 3000;
        out << "0\nLINE\n10\n" << side * far << "\n20\n" << side * row << "\n11\n.005\n21\n.003\n";
    }
    for (int k = 1; k + 1 < count; ++k) Line(out, x(k), y(k), x(k + 1), y(k + 1));
    Line(out, x(count - 1), y(count - 1), x(0), y(0));
    Footer(out);
    return out.str();
}

// `circles` CIRCLE entities of radius 1 on a square grid of pitch 3, then
// `open` lines apart from each other: every chain of a line is open and removed.
std::string OpenChainsAfterCircles(int circles, int open) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(circles);
    for (int i = 0; i < circles; ++i) out << "0\nCIRCLE\n10\n" << 3 * (i % side) << "\n20\n" << 3 * (i / side) << "\n40\n1\n";
    for (int i = 0; i < open; ++i)
        out << "0\nLINE\n10\n" << 2 * (i % 2000) << "\n20\n" << -3 - i / 2000 << "\n11\n" << 2 * (i % 2000) + 1 << "\n";
    Footer(out);
    return out.str();
}

// The header and `rings` round outlines of two half circles about the
// origin, radii 10 to 60, eight digits a number.
void RingsAboutTheOrigin(std::ostream& out, int rings) {
    Header(out);
    out.precision(8);
    for (int i = 0; i < rings; ++i) {
        const double r = 10 + 50.0 * i / rings;
        BulgedCircle(out, -r, 0, r, 0);
    }
}

// `rings` round outlines of two half circles about the origin, radii 10 to
// 60, crossed by `rays`: thin closed triangles from near the middle out past
// the largest ring, turned evenly about it.
std::string RingsCrossedByRays(int rings, int rays) {
    std::ostringstream out;
    RingsAboutTheOrigin(out, rings);
    for (int i = 0; i < rays; ++i) {
        const double angle = 6.283185307179586 * (i + 0.5) / rays, wide = 0.3 / rays;
        out << "0\nLWPOLYLINE\n90\n3\n70\n1\n";
        out << "10\n" << 5 * std::cos(angle) << "\n20\n" << 5 * std::sin(angle) << "\n";
        out << "10\n" << 65 * std::cos(angle - wide) << "\n20\n" << 65 * std::sin(angle - wide) << "\n";
        out << "10\n" << 65 * std::cos(angle + wide) << "\n20\n" << 65 * std::sin(angle + wide) << "\n";
    }
    Footer(out);
    return out.str();
}

// A rectangular plate with `count` round holes of radius 1 on a square grid
// of pitch 3: CIRCLE entities, or closed polylines of two half circles.
std::string PlateOfHoles(int count, bool polylines) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(count);
    const double width = 3.0 * side + 3;
    out << "0\nLWPOLYLINE\n90\n4\n70\n1\n";
    Vertex(out, -3, -3);
    Vertex(out, width, -3);
    Vertex(out, width, width);
    Vertex(out, -3, width);
    for (int i = 0; i < count; ++i) {
        const int x = 3 * (i % side), y = 3 * (i / side);
        if (polylines)
            BulgedCircle(out, x - 1, y, x + 1, y);
        else
            out << "0\nCIRCLE\n10\n" << x << "\n20\n" << y << "\n40\n1\n";
    }
    Footer(out);
    return out.str();
}

// The clean-up of a drawing before it is chained, at its most: a closed
// zigzag of `count` LINE entities, each written twice (the second time
// given backwards): every element is looked for among those between its points.
std::string LinesDrawnTwice(int count) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    const auto at = [count](int i) { return std::pair{0.05 * (i % count), i % count % 2 == 0 ? 0.0 : 1.0}; };
    for (int i = 0; i < count; ++i) {
        const auto [x1, y1] = at(i);
        const auto [x2, y2] = i + 1 < count ? at(i + 1) : std::pair{0.0, -1.0};
        Line(out, x1, y1, x2, y2);
        Line(out, x2, y2, x1, y1);
    }
    Line(out, 0, -1, 0, 0);
    Line(out, 0, -1, 0, 0);
    Footer(out);
    return out.str();
}

// A star of `count` corners as LINE entities with two lines hanging from
// each corner, one from the other: every hanging line is pruned.
std::string LinesHangingFromCorners(int count) {
    std::ostringstream out;
    Header(out);
    out.precision(8);
    const auto at = [count](int i, double scale) {
        const double angle = 6.283185307179586 * i / count, r = (i % 2 == 0 ? 100.0 : 99.0) * scale;
        return std::pair{r * std::cos(angle), r * std::sin(angle)};
    };
    for (int i = 0; i < count; ++i) {
        const auto [x1, y1] = at(i, 1);
        const auto [x2, y2] = at(i + 1, 1);
        const auto [x3, y3] = at(i, 1.02);
        const auto [x4, y4] = at(i, 1.04);
        Line(out, x1, y1, x2, y2);
        Line(out, x1, y1, x3, y3);
        Line(out, x3, y3, x4, y4);
    }
    Footer(out);
    return out.str();
}

// `count` rectangles of LINE entities, each with both its diagonals: the
// ways of closing each are weighed.
std::string RectanglesWithDiagonals(int count) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        const int x = 3 * (i % side), y = 2 * (i / side);
        Line(out, x, y, x + 2, y);
        Line(out, x + 2, y, x + 2, y + 1);
        Line(out, x + 2, y + 1, x, y + 1);
        Line(out, x, y + 1, x, y);
        Line(out, x, y, x + 2, y + 1);
        Line(out, x + 2, y, x, y + 1);
    }
    Footer(out);
    return out.str();
}

// A grid of `side` x `side` squares of LINE entities: too many ways of
// closing to weigh one by one.
std::string GridOfLines(int side) {
    std::ostringstream out;
    Header(out);
    for (int row = 0; row <= side; ++row)
        for (int k = 0; k < side; ++k) {
            Line(out, k, row, k + 1, row);
            Line(out, row, k, row, k + 1);
        }
    Footer(out);
    return out.str();
}

// A brick wall of `rows` rows of bricks 2 long and 1 high, `across` long:
// each course an open polyline split at the joints above and below it, which
// alternate, and each joint a LINE, so that three lines meet at every joint.
std::string BrickWall(int rows, int across) {
    std::ostringstream out;
    Header(out);
    for (int row = 0; row <= rows; ++row) {
        out << "0\nLWPOLYLINE\n90\n" << across + 1 << "\n70\n0\n";
        for (int x = 0; x <= across; ++x) Vertex(out, x, row);
    }
    for (int row = 0; row < rows; ++row) {
        Line(out, 0, row, 0, row + 1);
        for (int x = 1 + row % 2; x < across; x += 2) Line(out, x, row, x, row + 1);
        Line(out, across, row, across, row + 1);
    }
    Footer(out);
    return out.str();
}

// The flat pattern of a long strip 100 wide split by `bends` bend lines 0.4
// apart: its long sides open polylines split at each bend line, its ends and
// the bend lines LINE entities.
std::string BendLinesAcrossAStrip(int bends) {
    std::ostringstream out;
    Header(out);
    for (const int y : {0, 100}) {
        out << "0\nLWPOLYLINE\n90\n" << bends + 2 << "\n70\n0\n";
        for (int x = 0; x <= bends + 1; ++x) Vertex(out, 0.4 * x, y);
    }
    Line(out, 0, 0, 0, 100);
    Line(out, 0.4 * (bends + 1), 0, 0.4 * (bends + 1), 100);
    for (int x = 1; x <= bends; ++x) Line(out, 0.4 * x, 0, 0.4 * x, 100);
    Footer(out);
    return out.str();
}

// A strip 100 high as one closed polyline of `bends` + 2 vertices along each
// long side, with `bends` bend lines across it from side to side, each
// ending at a vertex of the polyline: the polyline is walked as its sides
// among the lines.
std::string BendLinesAcrossAPolylineStrip(int bends) {
    std::ostringstream out;
    Header(out);
    out << "0\nLWPOLYLINE\n90\n" << 2 * (bends + 2) << "\n70\n1\n";
    for (int x = 0; x <= bends + 1; ++x) Vertex(out, 0.4 * x, 0);
    for (int x = bends + 1; x >= 0; --x) Vertex(out, 0.4 * x, 100);
    for (int x = 1; x <= bends; ++x) Line(out, 0.4 * x, 0, 0.4 * x, 100);
    Footer(out);
    return out.str();
}

// `count` CIRCLE entities of radius 2 on a grid, each with a LINE from its
// centre to its rim: every circle is walked as its halves, the radius left out.
std::string CirclesWithARadius(int count) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        const double x = 5.0 * (i % side), y = 5.0 * (i / side);
        out << "0\nCIRCLE\n10\n" << x << "\n20\n" << y << "\n40\n2\n";
        Line(out, x, y, x + 1.2, y + 1.6);
    }
    Footer(out);
    return out.str();
}

// `count` L shapes of two rectangles of LINE entities overlapping at a
// corner: each side split where another crosses it, the lines inside left out.
std::string OverlappingRectangles(int count) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        const double x = 25.0 * (i % side), y = 25.0 * (i / side);
        for (const auto& [w, h] : {std::pair{5.0, 20.0}, std::pair{20.0, 5.0}}) {
            Line(out, x, y, x + w, y);
            Line(out, x + w, y, x + w, y + h);
            Line(out, x + w, y + h, x, y + h);
            Line(out, x, y + h, x, y);
        }
    }
    Footer(out);
    return out.str();
}

// A plate crossed by `lines` bend lines each way from edge to edge: the
// lines cross at lines x lines points, each a split of two of them.
std::string HatchOfBendLines(int lines) {
    std::ostringstream out;
    Header(out);
    const double side = lines + 1;
    Line(out, 0, 0, side, 0);
    Line(out, side, 0, side, side);
    Line(out, side, side, 0, side);
    Line(out, 0, side, 0, 0);
    for (int k = 1; k <= lines; ++k) {
        Line(out, k, 0, k, side);
        Line(out, 0, k, side, k);
    }
    Footer(out);
    return out.str();
}

// A triangle round `count` lines from one point to points along a line
// beyond it: the boxes of the lines hold one another's.
std::string LinesFromOnePoint(int count) {
    std::ostringstream out;
    Header(out);
    // Within the largest tool's reach.
    const double pitch = 4000.0 / count;
    for (int i = 0; i < count; ++i) Line(out, 0.015, 0, pitch * (i + 1), 7);
    Line(out, -1, -1, pitch * count + 2, -1);
    Line(out, pitch * count + 2, -1, pitch * count + 2, 8);
    Line(out, pitch * count + 2, 8, -1, -1);
    Footer(out);
    return out.str();
}

// `count` squares 1 across on a grid of pitch 2, each of four LINE entities
// and drawn again 0.0005 away with each side in two pieces: every side is
// merged with its copy.
std::string SquaresDrawnAgainInPieces(int count) {
    std::ostringstream out;
    Header(out);
    const int side = GridSide(count);
    for (int i = 0; i < count; ++i) {
        const double x = 2 * (i % side), y = 2 * (i / side);
        const double corners[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
        for (int k = 0; k < 4; ++k) Line(out, corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
        for (int k = 0; k < 4; ++k) {
            const double* a = corners[k];
            const double* b = corners[(k + 1) % 4];
            const double mx = (a[0] + b[0]) / 2 + 0.0005, my = (a[1] + b[1]) / 2 + 0.0005;
            Line(out, a[0] + 0.0005, a[1] + 0.0005, mx, my);
            Line(out, mx, my, b[0] + 0.0005, b[1] + 0.0005);
        }
    }
    Footer(out);
    return out.str();
}

// A square 80 across of LINE entities whose bottom side is drawn `count`
// more times, each copy a millionth further along: every copy holds the
// ends of the others.
std::string SideDrawnOverAndOver(int count) {
    std::ostringstream out;
    Header(out);
    out.precision(9);
    Line(out, 0, 0, 80, 0);
    Line(out, 80, 0, 80, 80);
    Line(out, 80, 80, 0, 80);
    Line(out, 0, 80, 0, 0);
    for (int k = 1; k <= count; ++k) Line(out, 1e-6 * k, 0, 80 + 1e-6 * k, 0);
    Footer(out);
    return out.str();
}

// `rings` round outlines of two half circles about the origin, radii 10 to
// 60, crossed by `circles` CIRCLE entities of radius 3 round the middle of
// their span, each crossing a dozen of them.
std::string RingsCrossedByCircles(int rings, int circles) {
    std::ostringstream out;
    RingsAboutTheOrigin(out, rings);
    for (int i = 0; i < circles; ++i) {
        const double angle = 6.283185307179586 * i / circles;
        out << "0\nCIRCLE\n10\n" << 35 * std::cos(angle) << "\n20\n" << 35 * std::sin(angle) << "\n40\n3\n";
    }
    Footer(out);
    return out.str();
}

std::string SmallBulgedCircles(size_t bytes);

// 24 sectors whose arcs are made of straight pieces (ArcSectors), and a
// star polyline of `vertices` vertices.
analysis_shapes::Shapes ArcSectorsAndAStar(int vertices) {
    analysis_shapes::Shapes shapes = analysis_shapes::ArcSectors(24, 1600);
    shapes.polylines.push_back(analysis_shapes::Star(vertices));
    return shapes;
}

// A file of the fuzzer's DXF corpus, as it is.
std::string CorpusFile(const char* name) {
    std::ifstream in(std::filesystem::path(VELMORA_FUZZ_CORPUS_DIR) / "dxf" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The drawings whose analysis took the longest time for its work: a long
// edge beside many short ones, a hole drawn over and over, shapes lying on
// each other. Each is written at the sizes it was found at, and within 64 KB
// and 1 MB.
const std::vector<std::pair<std::string, std::function<std::string()>>>& AnalysisDrawings() {
    using namespace analysis_shapes;
    static const std::vector<std::pair<std::string, std::function<std::string()>>> drawings = {
        {"short_edges_beside_a_long_one_48k", [] { return DxfText(ShortEdgesBesideALongOne(1180, 10, 2.5e-5, 2), 9); }},
        {"short_edges_beside_a_long_one_64k", [] { return DxfText(ShortEdgesBesideALongOne(1500, 10, 2e-5, 2), 9); }},
        {"short_edges_beside_a_long_one_300k", [] { return DxfText(ShortEdgesBesideALongOne(7600, 1, 4e-6, 4), 9); }},
        {"short_edges_beside_a_long_one_1m", [] { return DxfText(ShortEdgesBesideALongOne(18000, 1, 1.7e-6, 8), 17); }},
        {"stacked_arc_circles_24", [] { return DxfText(StackedCircles(24, 20), 12); }},
        {"stacked_arc_circles_32", [] { return DxfText(StackedCircles(32, 20), 12); }},
        {"stacked_arc_circles_64k", [] { return DxfText(StackedCircles(560, 20), 12); }},
        {"stacked_arc_circles_1m", [] { return DxfText(StackedCircles(9000, 2), 12); }},
        {"overlapping_shapes_and_circles", [] { return DxfText(OverlappingShapesAndCircles(210, 40, 6, 21, 16), 10); }},
        {"overlapping_shapes_and_circles_64k", [] { return DxfText(OverlappingShapesAndCircles(370, 40, 6, 21, 16), 10); }},
        {"overlapping_shapes_and_circles_1m", [] { return DxfText(OverlappingShapesAndCircles(6000, 40, 0.6, 200, 16), 10); }},
        {"arcs_between_two_points_3000", [] { return DxfText(ArcsBetweenTwoPoints(3000, 0.0011), 12); }},
        {"arcs_between_two_points_5000", [] { return DxfText(ArcsBetweenTwoPoints(5000, 0.0011), 12); }},
        {"arcs_between_two_points_1m", [] { return DxfText(ArcsBetweenTwoPoints(13000, 0.0011), 12); }},
    };
    return drawings;
}

const std::vector<std::pair<std::string, std::function<std::string()>>>& CheckedDrawings() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> drawings = {
        {"spiked_2000", [] { return SpikedCircle(2000, 1e16); }},
        {"spiked_9000", [] { return SpikedCircle(9000, 1e16); }},
        {"rim_circles_64k", [] { return CirclesInsideARim(1400, 4999); }},
        {"rim_circles_1m", [] { return CirclesInsideARim(23000, 4999); }},
        {"disc_circles_1m", [] { return CirclesInsideADisc(25000, 4999); }},
        {"nested_lenses_64k", [] { return NestedLenses(970, 1, 0.06); }},
        {"nested_lenses_most", [] { return NestedLenses(2300, 0.2, 0.011); }},
        {"touching_circles_64k", [] { return NestedTouchingCircles(880, 1, 0.045); }},
        {"touching_circles_most", [] { return NestedTouchingCircles(2200, 0.2, 0.008); }},
        {"zigzag_64k", [] { return ZigzagBesideACircle(3400, 0.5, 2000); }},
        {"zigzag_1m", [] { return ZigzagBesideACircle(49000, 0.18, 200); }},
        {"comb_64k", [] { return CombAroundACircle(720); }},
        {"comb_1m", [] { return CombAroundACircle(11000); }},
        {"equal_circles_64k", [] { return BareCircles(7000); }},
        {"equal_circles_306k", [] { return BareCircles(34000); }},
        {"equal_circles_1m", [] { return BareCircles(111000); }},
        {"chain_past_ends_64k", [] { return ChainPastEndsAside(500, 1000); }},
        {"chain_past_ends_300k", [] { return ChainPastEndsAside(2500, 4500); }},
        {"chain_past_ends_1m", [] { return ChainPastEndsAside(8000, 15000); }},
        {"open_chains_after_circles_64k", [] { return OpenChainsAfterCircles(1700, 1000); }},
        {"open_chains_after_circles_1m", [] { return OpenChainsAfterCircles(27000, 16500); }},
        {"rings_crossed_by_rays_56k", [] { return RingsCrossedByRays(200, 420); }},
        {"rings_crossed_by_rays_1m", [] { return RingsCrossedByRays(200, 9500); }},
        {"plate_20000_circles", [] { return PlateOfHoles(20000, false); }},
        {"plate_polyline_holes_64k", [] { return PlateOfHoles(900, true); }},
        {"plate_polyline_holes_1m", [] { return PlateOfHoles(14000, true); }},
        {"lines_drawn_twice_64k", [] { return LinesDrawnTwice(950); }},
        {"lines_drawn_twice_1m", [] { return LinesDrawnTwice(14100); }},
        {"lines_hanging_from_corners_64k", [] { return LinesHangingFromCorners(330); }},
        {"lines_hanging_from_corners_1m", [] { return LinesHangingFromCorners(5300); }},
        {"rectangles_with_diagonals_64k", [] { return RectanglesWithDiagonals(330); }},
        {"rectangles_with_diagonals_1m", [] { return RectanglesWithDiagonals(5400); }},
        {"grid_of_lines_64k", [] { return GridOfLines(32); }},
        {"grid_of_lines_1m", [] { return GridOfLines(127); }},
        {"brick_wall_54000", [] { return BrickWall(180, 200); }},
        {"bend_lines_20000", [] { return BendLinesAcrossAStrip(20000); }},
        {"arc_pieces_24", [] { return analysis_shapes::DxfText(analysis_shapes::ArcSectors(24, 1600), 12); }},
        {"arc_pieces_48", [] { return analysis_shapes::DxfText(analysis_shapes::ArcSectors(48, 1600), 12); }},
        {"arc_pieces_polyline_64k", [] { return analysis_shapes::DxfText(ArcSectorsAndAStar(1500), 12); }},
        {"arc_pieces_polyline_1m", [] { return analysis_shapes::DxfText(ArcSectorsAndAStar(29000), 12); }},
        {"arc_pieces_polyline_40000", [] { return analysis_shapes::DxfText(ArcSectorsAndAStar(40000), 12); }},
        {"bulged_pairs_64k", [] { return SmallBulgedCircles(64 * 1024); }},
        {"bulged_pairs_1m", [] { return SmallBulgedCircles(1024 * 1024); }},
        {"rings_crossed_by_circles_64k", [] { return RingsCrossedByCircles(100, 1400); }},
        {"rings_crossed_by_circles_1m", [] { return RingsCrossedByCircles(100, 24000); }},
        {"huge_sampled_circles", [] { return NestedBulgedCircles(3, 9940, 10); }},
        {"squares_drawn_again_in_pieces_1m", [] { return SquaresDrawnAgainInPieces(2200); }},
        {"side_drawn_over_and_over_64k", [] { return SideDrawnOverAndOver(1400); }},
        {"side_drawn_over_and_over_1m", [] { return SideDrawnOverAndOver(22000); }},
        {"overlapping_rectangles_64k", [] { return OverlappingRectangles(120); }},
        {"overlapping_rectangles_1m", [] { return OverlappingRectangles(2000); }},
        {"overlapping_rectangles_1024k", [] { return OverlappingRectangles(3700); }},
        {"hatch_of_bend_lines_64k", [] { return HatchOfBendLines(500); }},
        {"hatch_of_bend_lines_1m", [] { return HatchOfBendLines(8000); }},
        {"lines_from_one_point_64k", [] { return LinesFromOnePoint(1000); }},
        {"lines_from_one_point_1m", [] { return LinesFromOnePoint(16000); }},
        {"bend_lines_across_a_polyline_strip_64k", [] { return BendLinesAcrossAPolylineStrip(930); }},
        {"bend_lines_across_a_polyline_strip_1m", [] { return BendLinesAcrossAPolylineStrip(13700); }},
        {"circles_with_a_radius_64k", [] { return CirclesWithARadius(1000); }},
        {"circles_with_a_radius_1m", [] { return CirclesWithARadius(15000); }},
        {"quarter_arcs_crossing_64k", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(1050, 90), 12); }},
        {"quarter_arcs_crossing_250k", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(5800, 90), 12); }},
        {"quarter_arcs_crossing_1m", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(17000, 90, 0.3), 12); }},
        {"half_arcs_crossing_64k", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(1050, 180), 12); }},
        {"half_arcs_crossing_1m", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(17000, 180, 0.15), 12); }},
        {"sixth_arcs_crossing_64k", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(1050, 60), 12); }},
        {"sixth_arcs_crossing_1m", [] { return analysis_shapes::DxfText(analysis_shapes::ArcsCrossingOnOneArc(17000, 60, 0.3), 12); }},
        {"lines_from_a_long_lines_middle_64k", [] { return analysis_shapes::DxfText(analysis_shapes::LinesFromALongLinesMiddle(750), 12); }},
        {"lines_from_a_long_lines_middle_1m", [] { return analysis_shapes::DxfText(analysis_shapes::LinesFromALongLinesMiddle(12000), 12); }},
        {"lines_ending_on_a_long_lines_middle_64k", [] { return analysis_shapes::DxfText(analysis_shapes::LinesEndingOnALongLinesMiddle(1000), 12); }},
        {"lines_ending_on_a_long_lines_middle_1m", [] { return analysis_shapes::DxfText(analysis_shapes::LinesEndingOnALongLinesMiddle(16000), 12); }},
        {"lines_along_arcs_64k", [] { return analysis_shapes::DxfText(analysis_shapes::LinesAlongArcs(750), 12); }},
        {"lines_along_arcs_1m", [] { return analysis_shapes::DxfText(analysis_shapes::LinesAlongArcs(12000), 12); }},
        {"overlapping_square_polylines_64k", [] { return analysis_shapes::DxfText(analysis_shapes::OverlappingSquarePolylines(700), 12); }},
        {"overlapping_square_polylines_1m", [] { return analysis_shapes::DxfText(analysis_shapes::OverlappingSquarePolylines(11000), 12); }},
        {"discs_of_arcs_in_a_row_64k", [] { return analysis_shapes::DxfText(analysis_shapes::DiscsOfArcsInARow(520), 12); }},
        {"discs_of_arcs_in_a_row_1m", [] { return analysis_shapes::DxfText(analysis_shapes::DiscsOfArcsInARow(8400), 12); }},
        {"disc_polylines_crossing_each_other_12k",
         [] { return analysis_shapes::DxfText(analysis_shapes::DiscPolylinesCrossingEachOther(200, 0.03), 12); }},
        {"disc_polylines_crossing_each_other_1m",
         [] { return analysis_shapes::DxfText(analysis_shapes::DiscPolylinesCrossingEachOther(16000, 0.001), 12); }},
        {"comb_with_lines_along_its_back_128k",
         [] { return analysis_shapes::DxfText(analysis_shapes::CombWithLinesAlongItsBack(3200, 16), 12); }},
        {"comb_with_lines_along_its_back_512k",
         [] { return analysis_shapes::DxfText(analysis_shapes::CombWithLinesAlongItsBack(12800, 22), 12); }},
        {"zigzag_on_a_line_1m", [] { return analysis_shapes::DxfText(analysis_shapes::ZigzagOnALine(30000), 12); }},
        {"circles_on_a_centre_line_1m",
         [] { return analysis_shapes::DxfText(analysis_shapes::CirclesOnACentreLine(32750), 12); }},
        // The fuzzer's: such discs among entities cut and spliced, whose
        // walks make groups of tens of thousands of branches.
        {"disc_polylines_walked_round_after_round_31k",
         [] { return CorpusFile("fault-disc-polylines-walked-round-after-round-31k"); }},
    };
    return drawings;
}

// Argument: the drawing, by its place in the table above. A refused file
// counts as done: the bound holds for imports and refusals alike.
// Imports the file as the custom tool import takes a shape (ReadCustomTool:
// read, its outlines chained, checked against the tool library's file, then
// sampled and nested); and the largest diameter, as the tool is shown.
void RunCheckedImport(benchmark::State& state, const std::string& path) {
    SilentSink sink;
    SetMessageSink(&sink);
    ToolLibrary library;
    library.BuildDefaultToolList();
    const MaterialLibrary materials;
    int outlines = 0, elements = 0;
    bool refused = false;
    const uint64_t work = NestingWork::Total();
    const uint64_t chaining = NestingWork::ChainingTotal();
    const long faults = PageFaults();
    for (auto _ : state) {
        const auto tool = ReadCustomTool(path, library, materials, kImportCustomClusterCenter);
        refused = !tool;
        if (tool) {
            outlines = tool->GetPolygonCount();
            elements = tool->GetGeoCount();
            tool->ComputeDiameterMax();
            benchmark::DoNotOptimize(tool->GetArea());
        }
    }
    SetMessageSink(nullptr);
    CountTests(state, work, chaining);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["outlines"] = outlines;
    state.counters["elements"] = elements;
    state.counters["refused"] = refused;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["page_faults"] = static_cast<double>(PageFaults() - faults) / static_cast<double>(state.iterations());
}

void BM_ImportChecked(benchmark::State& state) {
    const auto& [name, drawing] = CheckedDrawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    RunCheckedImport(state, WriteDxf("checked_" + name + ".dxf", drawing()));
}
BENCHMARK(BM_ImportChecked)
    ->DenseRange(0, static_cast<int64_t>(CheckedDrawings().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ImportAnalysed(benchmark::State& state) {
    const auto& [name, drawing] = AnalysisDrawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    RunCheckedImport(state, WriteDxf("analysed_" + name + ".dxf", drawing()));
}

BENCHMARK(BM_ImportAnalysed)
    ->DenseRange(0, static_cast<int64_t>(AnalysisDrawings().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The ordinary drawings of a sheet-metal user (tests/support/OrdinaryDrawings),
// imported the same way. Argument: the drawing, by its place in their table.
void BM_ImportOrdinary(benchmark::State& state) {
    const drawings::Entry& entry = drawings::Table()[static_cast<size_t>(state.range(0))];
    state.SetLabel(entry.name);
    RunCheckedImport(state, WriteDxf("ordinary_" + std::to_string(state.range(0)) + ".dxf", entry.make().dxf));
}
BENCHMARK(BM_ImportOrdinary)
    ->DenseRange(0, static_cast<int64_t>(drawings::Table().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The crafted drawings as a custom tool's elements in a tool list: read, then
// copied with a rebuild as the library editor and the pattern generation copy
// a tool. Argument: the drawing, by its place in this table.
const std::vector<std::pair<std::string, std::function<std::string()>>>& ListDrawings() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> drawings = {
        {"crossing_bulged", [] { return CrossingBulgedCircles(400, 34, 0.03); }},
        {"nested_bulged", [] { return NestedBulgedCircles(400, 34, 0.03); }},
        {"circles_in_a_large_one", [] { return CirclesInALargeOne(2000); }},
        {"stacked_bulged", [] { return NestedTurnedBulgedCircles(700, 34, 0, 10); }},
        {"rounded_squares", [] { return NestedRoundedSquares(250, 40, 10, 0.03); }},
        {"crossing_bulged_lattice", [] { return CrossingBulgedCirclesOnALattice(14000, 2.2, 0.011); }},
        {"crossing_circles", [] { return CrossingCircles(35000, 17, 0.001); }},
    };
    return drawings;
}

void BM_RegenerateFromToolList(benchmark::State& state) {
    RegisterRecordClasses();
    SilentSink sink;
    SetMessageSink(&sink);
    const auto& [name, drawing] = ListDrawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    std::vector<uint8_t> bytes;
    {
        auto tool = std::make_unique<CToolDatabase>();
        tool->SetToolType(CToolDatabase::toolCustom);
        tool->SetToolName("CRAFTED");
        if (tool->ReadDxf(WriteDxf("list_" + name + ".dxf", drawing())) != 1) state.SkipWithError("the file was refused");
        // The list holds the elements only; the copy builds the outlines.
        OwnedList<CToolDatabase> list;
        list.AddTail(std::move(tool));
        bytes = data_file::ListBytes(list);
    }
    const uint64_t work = NestingWork::Total();
    const uint64_t chaining = NestingWork::ChainingTotal();
    for (auto _ : state) {
        OwnedList<CToolDatabase> list;
        if (!data_file::ReadList(bytes, list) || list.IsEmpty()) state.SkipWithError("the list was refused");
        const CToolDatabase copy(**list.begin(), true);
        benchmark::DoNotOptimize(copy.GetArea());
    }
    SetMessageSink(nullptr);
    CountTests(state, work, chaining);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_RegenerateFromToolList)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The spiked circles of the checked drawings as a custom tool in a tool list,
// made without the import (which refuses them): reading the list refuses the
// tool, so no copy of it is ever analysed. Argument: the radius.
void BM_ReadSpikedToolList(benchmark::State& state) {
    RegisterRecordClasses();
    const auto radius = static_cast<float>(state.range(0));
    std::vector<uint8_t> bytes;
    {
        auto tool = std::make_unique<CToolDatabase>();
        tool->SetToolType(CToolDatabase::toolCustom);
        tool->SetToolName("SPIKED");
        CBasicGeo upper, lower;
        upper.ArcFromBulge(radius, 0, -radius, 0, 1);
        lower.ArcFromBulge(-radius, 0, radius, 0, 1);
        tool->AddGeo(std::make_unique<CBasicGeo>(upper));
        for (const auto& [x1, y1, x2, y2] : {std::array<float, 4>{-radius, 0, -radius, 1e16f},
                                             std::array<float, 4>{-radius, 1e16f, -radius, 0}})
            tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, x1, y1, x2, y2, 0.0f, 0.0f, 0.0f, 0.0f,
                                                     360.0f, 1));
        tool->AddGeo(std::make_unique<CBasicGeo>(lower));
        for (const auto& [x1, y1, x2, y2] : {std::array<float, 4>{radius, 0, radius, -1e16f},
                                             std::array<float, 4>{radius, -1e16f, radius, 0}})
            tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, x1, y1, x2, y2, 0.0f, 0.0f, 0.0f, 0.0f,
                                                     360.0f, 1));
        CBasicGeo inner;
        inner.ArcFromBulge(-radius / 2, 0, radius / 2, 0, 1);
        tool->AddGeo(std::make_unique<CBasicGeo>(inner));
        inner.ArcFromBulge(radius / 2, 0, -radius / 2, 0, 1);
        tool->AddGeo(std::make_unique<CBasicGeo>(inner));
        OwnedList<CToolDatabase> list;
        list.AddTail(std::move(tool));
        bytes = data_file::ListBytes(list);
    }
    SilentSink sink;
    SetMessageSink(&sink);
    bool refused = false;
    for (auto _ : state) {
        OwnedList<CToolDatabase> list;
        refused = !data_file::ReadList(bytes, list) || list.IsEmpty();
        if (!refused) {
            const CToolDatabase copy(**list.begin(), true);
            benchmark::DoNotOptimize(copy.GetArea());
        }
    }
    SetMessageSink(nullptr);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["refused"] = refused;
}
BENCHMARK(BM_ReadSpikedToolList)->Arg(2000)->Arg(9000)->Unit(benchmark::kMillisecond);


// ---- The steps around the analysis ---------------------------------------------

const char* g_program = nullptr;  // this program, to load a library in a process of its own

// The program's message boxes and previews need an application; none is
// made for the benchmarks that show none.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "dxf_import_bench";
    static char* argv[] = {name, nullptr};
    static const auto application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto made = std::make_unique<Application>(argc, argv);
        // The first box of a process loads the fonts and the style: not counted.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        QtMessageSink("Velmora").Show(Message{"Ready.", {}, MsgButtons::ok, MsgIcon::none, std::nullopt});
        return made;
    }();
}

std::string Words(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "word ";
    return text;
}

// A LINE whose start x is `value`: the reader quotes it when it is out of range.
std::string LineWithValue(const std::string& value) {
    std::ostringstream out;
    Header(out);
    out << "0\nLINE\n10\n" << value << "\n20\n0\n11\n1\n21\n1\n";
    Footer(out);
    return out.str();
}

// The message a drawing gets from the import's reader.
std::string ReaderMessage(const std::string& name, const std::string& drawing) {
    class Last : public MessageSink {
    public:
        MsgAnswer Show(const Message& message) override {
            text = message.text;
            return MsgAnswer::ok;
        }
        std::string text;
    } last;
    SetMessageSink(&last);
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    tool.ReadDxf(WriteDxf("message_" + name + ".dxf", drawing));
    SetMessageSink(nullptr);
    return last.text;
}

const std::vector<std::pair<std::string, std::function<std::string()>>>& Messages() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> messages = {
        {"digits_64k", [] { return ReaderMessage("digits_64k", LineWithValue(std::string(64000, '1'))); }},
        {"accents_64k",
         [] {
             std::string accents;
             for (int i = 0; i < 32000; ++i) accents += "\u0301";
             return ReaderMessage("accents_64k", LineWithValue("1e999" + accents));
         }},
        {"digits_1m", [] { return ReaderMessage("digits_1m", LineWithValue(std::string(1 << 20, '1'))); }},
        {"words_64k", [] { return Words(64000); }},
        {"path_4k", [] { return "The file cannot be written:\n" + std::string(4095, 'p'); }},
    };
    return messages;
}

// Argument: the message, by its place in the table above. The box is shown
// and closed at once, as the user would see it appear.
void BM_MessageBox(benchmark::State& state) {
    EnsureApplication();
    const auto& [name, make] = Messages()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    Message message;
    message.text = make();
    QtMessageSink sink("Velmora");
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        sink.Show(message);
    }
    state.counters["chars"] = static_cast<double>(QString::fromStdString(message.text).size());
}
BENCHMARK(BM_MessageBox)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

// A polyline of `count` vertices spread at random over a square: as many
// long segments, none like another.
std::string RandomPolyline(int count) {
    std::ostringstream out;
    Header(out);
    out << "0\nLWPOLYLINE\n90\n" << count << "\n70\n1\n";
    uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 16) % 200 - 100;
    };
    for (int i = 0; i < count; ++i) out << "10\n" << next() << "\n20\n" << next() << "\n";
    Footer(out);
    return out.str();
}

// `count` LINE entities on one another.
std::string IdenticalLines(int count) {
    std::ostringstream out;
    Header(out);
    for (int i = 0; i < count; ++i) out << "0\nLINE\n10\n-50\n20\n-50\n11\n50\n21\n50\n";
    Footer(out);
    return out.str();
}

// A plate of 400 x 200 with `count` round holes of diameter 1 on a grid of pitch 2.
std::string PlateOfRoundHoles(int count) {
    std::ostringstream out;
    Header(out);
    out << "0\nLWPOLYLINE\n90\n4\n70\n1\n10\n-1\n20\n-1\n10\n401\n20\n-1\n10\n401\n20\n201\n10\n-1\n20\n201\n";
    for (int i = 0; i < count; ++i) out << "0\nCIRCLE\n10\n" << 2 * (i % 200) << "\n20\n" << 2 * (i / 200) << "\n40\n.5\n";
    Footer(out);
    return out.str();
}

// One closed zigzag of `count` long segments that runs up and down inside a
// band 4 wide and 200 tall, 3 pixels of the preview's 145, turned by `turn`
// degrees: each vertex at a place across the band and within 10 of the
// band's end drawn at random, so that no two segments look alike to a
// quarter of a pixel.
std::string ZigzagInABand(int count, double turn) {
    std::ostringstream out;
    Header(out);
    out << "0\nLWPOLYLINE\n90\n" << count << "\n70\n1\n";
    const double c = std::cos(turn * 3.141592653589793 / 180), s = std::sin(turn * 3.141592653589793 / 180);
    uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1 << 24);
    };
    for (int i = 0; i < count; ++i) {
        const double across = std::round(400 * next()) / 100;
        const double along = (i % 2 == 0 ? 1 : -1) * (100 - std::round(100 * next()) / 10);
        out << "10\n" << std::round(100 * (c * across - s * along)) / 100 << "\n20\n"
            << std::round(100 * (s * across + c * along)) / 100 << "\n";
    }
    Footer(out);
    return out.str();
}

const std::vector<std::pair<std::string, std::function<std::string()>>>& PreviewDrawings() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> drawings = {
        {"identical_lines_64k", [] { return IdenticalLines(3850); }},
        {"identical_lines_1m", [] { return IdenticalLines(60000); }},
        {"random_polyline_64k", [] { return RandomPolyline(5000); }},
        {"random_polyline_1m", [] { return RandomPolyline(80000); }},
        {"polyline_1m", [] { return LongPolyline(40000); }},
        {"zigzag_64k", [] { return ZigzagBesideACircle(3400, 0.5, 2000); }},
        {"zigzag_1m", [] { return ZigzagBesideACircle(49000, 0.18, 200); }},
        {"comb_1m", [] { return CombAroundACircle(11000); }},
        {"rim_circles_1m", [] { return CirclesInsideARim(23000, 4999); }},
        {"nested_lenses_64k", [] { return NestedLenses(970, 1, 0.06); }},
        {"bare_lines_1m", [] { return BareLines(145000); }},
        {"plate_20000_holes", [] { return PlateOfRoundHoles(20000); }},
        {"zigzag_band_64k", [] { return ZigzagInABand(4250, 0); }},
        {"zigzag_band_1m", [] { return ZigzagInABand(68630, 0); }},
        {"zigzag_band_turned_1m", [] { return ZigzagInABand(68630, 45); }},
        {"zigzag_band_slanted_1m", [] { return ZigzagInABand(68630, 22.5); }},
    };
    return drawings;
}

// A custom tool read from the drawing, as the import reads it; null when
// the reader refuses it.
std::unique_ptr<CToolDatabase> ReadTool(const std::string& name, const std::string& drawing) {
    SilentSink sink;
    SetMessageSink(&sink);
    auto tool = std::make_unique<CToolDatabase>();
    tool->SetToolType(CToolDatabase::toolCustom);
    tool->SetToolName(name);
    tool->SetToolColor(0x0000C0FF);
    const bool read = tool->ReadDxf(WriteDxf("tool_" + name + ".dxf", drawing)) == 1;
    SetMessageSink(nullptr);
    return read ? std::move(tool) : nullptr;
}

// The same with its outlines built; null as well when the analysis refuses
// the drawing or it holds no closed outline.
std::unique_ptr<CToolDatabase> BuiltTool(const std::string& name, const std::string& drawing) {
    auto tool = ReadTool(name, drawing);
    if (!tool) return nullptr;
    SilentSink sink;
    SetMessageSink(&sink);
    tool->BuildPolygons();
    SetMessageSink(nullptr);
    if (!tool->NestingRefusal().empty() || tool->GetPolygonCount() == 0) return nullptr;
    return tool;
}

// Arguments: the drawing, by its place in the table above, and the side of
// the picture (150, the import dialog's; 138, the library editor's, 98 wide).
void BM_Preview(benchmark::State& state) {
    EnsureApplication();
    const auto& [name, drawing] = PreviewDrawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    const auto tool = ReadTool(name, drawing());
    if (!tool) {
        state.SkipWithError("the file was refused");
        return;
    }
    const QSize size = state.range(1) == 150 ? QSize(150, 150) : QSize(98, 138);
    for (auto _ : state) benchmark::DoNotOptimize(DrawToolPreview(*tool, size).constBits());
    state.counters["elements"] = tool->GetGeoCount();
}
BENCHMARK(BM_Preview)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 15, 1), {150, 138}})
    ->Unit(benchmark::kMillisecond);

// The import dialog opened on a tool as the import accepts it (drawings it
// refuses are skipped): its widgets made, the tool measured and its preview
// drawn, then closed. Arguments: the drawing, by its place in BM_Preview's
// table.
void BM_ImportDialog(benchmark::State& state) {
    EnsureApplication();
    const auto& [name, drawing] = PreviewDrawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    const std::string text = drawing();
    const ToolLibrary tools;
    const MaterialLibrary materials;
    ModalDialog::SetRunner([](ModalDialog&) {});
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CToolDatabase> tool = BuiltTool(name, text);
        state.ResumeTiming();
        if (!tool) {
            state.SkipWithError("the import refuses the drawing");
            break;
        }
        CDialogDXFParser dialog(tools, materials);
        dialog.m_pTool = tool.get();
        benchmark::DoNotOptimize(dialog.DoModal());
        state.PauseTiming();
        tool.reset();
        state.ResumeTiming();
    }
    ModalDialog::SetRunner(nullptr);
}
BENCHMARK(BM_ImportDialog)->DenseRange(0, 15, 1)->Iterations(3)->Unit(benchmark::kMillisecond);

const std::vector<std::pair<std::string, std::function<std::string()>>>& GenerationDrawings() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> drawings = {
        {"round_tool", [] { return std::string(); }},
        {"nested_squares_3000", [] { return NestedSquares(3000, true); }},
        {"polyline_1m", [] { return LongPolyline(40000); }},
        {"separate_circles_1m", [] { return SeparateCircles(30000); }},
        {"plate_20000_holes", [] { return PlateOfRoundHoles(20000); }},
        {"rim_circles_64k", [] { return CirclesInsideARim(1400, 4999); }},
        {"rim_circles_1m", [] { return CirclesInsideARim(23000, 4999); }},
        {"nested_lenses_64k", [] { return NestedLenses(970, 1, 0.06); }},
        {"touching_circles_64k", [] { return NestedTouchingCircles(880, 1, 0.045); }},
        {"zigzag_1m", [] { return ZigzagBesideACircle(49000, 0.18, 200); }},
        {"comb_1m", [] { return CombAroundACircle(11000); }},
    };
    return drawings;
}

// Arguments: the tool, by its place in the table above (the first a round
// tool of the library's defaults), imported as the import does (read, its
// outlines built); the document unit (1 millimetres, 0 inches). A punch
// generation of a rectangular pattern with that tool alone on a sheet of
// 400 x 300 mm and a small image: the time is that of the tool's
// preparation, the copies and conversion of the selection, and of the
// pattern; what a custom tool adds is the difference to the round tool's.
void BM_Generate(benchmark::State& state) {
    RegisterRecordClasses();
    const auto& [name, drawing] = GenerationDrawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    SilentFrame frame;
    frame.m_materials.AddTail(std::make_unique<CMaterialDatabase>("Steel", 0x00405060, 7.8f, 400.0f));
    std::unique_ptr<CToolDatabase> tool;
    if (state.range(0) == 0) {
        tool = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, name, 0u, 3.0f, 1.0f, 1.0f, 0.0, 0.0f,
                                               0.75f, 1);
    } else {
        tool = BuiltTool(name, drawing());
        if (!tool) {
            state.SkipWithError("the drawing was refused");
            return;
        }
    }
    frame.m_tools.AddTail(std::move(tool));
    CTaldorPerf perf;
    perf.SetFrame(&frame);
    CTemplateDatabase& t = perf.m_template;
    t.m_nToolingMode = 1;
    t.m_nPatternType = 1;
    t.m_fSheetWidth = 400.0f;
    t.m_fSheetHeight = 300.0f;
    t.m_fMinClearance = 2.0f;
    t.m_fThickness = 1.0f;
    t.m_strMaterialName = "Steel";
    auto pos = frame.GetToolHeadPosition();
    perf.AddSelectedTool(std::make_unique<CToolDatabase>(*frame.GetNextTool(pos), false));
    PatternViewState view;
    const cv::Mat image(100, 100, CV_8UC3, cv::Scalar::all(128));
    SilentSink sink;
    SetMessageSink(&sink);
    const uint64_t work = NestingWork::Total();
    const uint64_t chaining = NestingWork::ChainingTotal();
    for (auto _ : state) GenerationDriver(view, frame, {perf, static_cast<int32_t>(state.range(1))}).GeneratePattern(image);
    SetMessageSink(nullptr);
    CountTests(state, work, chaining);
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}
BENCHMARK(BM_Generate)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An ordinary drawing of many circles, read, built and nested as the import does.
void BM_ImportPlateOfRoundHoles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunImport(state, WriteDxf("plate_" + std::to_string(count) + ".dxf", PlateOfRoundHoles(count)));
}
BENCHMARK(BM_ImportPlateOfRoundHoles)->Arg(20000)->Unit(benchmark::kMillisecond);

// Fills `library` with the largest library of one kind of record that the
// file's budget lets the program write (ToolsFitOneFile), at most `most`
// tools: a kind whose records the budget does not count is stopped there.
void FillLargestLibrary(ToolLibrary& library, const std::function<std::unique_ptr<CToolDatabase>(int)>& make,
                        int most) {
    SampleBudget budget;
    for (int i = 0; i < most; ++i) {
        auto tool = make(i);
        SampleBudget trial = budget;
        if (!tool->ChargeReadBounds(trial)) break;
        budget = trial;
        library.AddTool(std::move(tool));
    }
}

std::unique_ptr<CToolDatabase> NamedCustomTool(int i, const std::string& name = "") {
    auto tool = std::make_unique<CToolDatabase>();
    tool->SetToolType(CToolDatabase::toolCustom);
    tool->SetToolName(name.empty() ? "TOOL " + std::to_string(i) : name + std::to_string(i));
    return tool;
}

// Custom tools of 50,000 short lines chained into one outline of as many
// vertices; of 20,000 circles (elements and outlines, the circle
// lattices); with names of the longest a name box takes; with nothing but a
// name. The kinds that reading did not count before stop at the sizes given.
const std::vector<std::pair<std::string, std::function<void(ToolLibrary&)>>>& Libraries() {
    static const std::vector<std::pair<std::string, std::function<void(ToolLibrary&)>>> libraries = {
        {"lines",
         [](ToolLibrary& library) {
             FillLargestLibrary(
                 library,
                 [](int i) {
                     auto tool = NamedCustomTool(i);
                     auto outline = std::make_unique<CMyPolygon>();
                     for (int k = 0; k < 50000; ++k) {
                         const auto x = static_cast<float>(k % 250), y = static_cast<float>(k / 250);
                         tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, x, y, x + 1, y, 0.0f, 0.0f, 0.0f,
                                                                  0.0f, 360.0f, 1));
                         outline->AddPoint(std::make_unique<CPointPoly>(x, y, 0.0f));
                     }
                     outline->SetClosed(1);
                     tool->AddPolygon(std::move(outline));
                     return tool;
                 },
                 200);
         }},
        {"circles",
         [](ToolLibrary& library) {
             FillLargestLibrary(
                 library,
                 [](int i) {
                     auto tool = NamedCustomTool(i);
                     for (int k = 0; k < 20000; ++k) {
                         const auto x = static_cast<float>(k % 150) - 75, y = static_cast<float>(k / 150) - 67;
                         tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, x, y,
                                                                  0.3f, 0.0f, 360.0f, 1));
                         tool->AddPolygon(std::make_unique<CMyPolygon>(x, y, 0.3f, 0));
                     }
                     return tool;
                 },
                 120);
         }},
        {"long_names",
         [](ToolLibrary& library) {
             FillLargestLibrary(library, [](int i) { return NamedCustomTool(i, std::string(32767, 'N')); }, 2500);
         }},
        {"empty_tools",
         [](ToolLibrary& library) { FillLargestLibrary(library, [](int i) { return NamedCustomTool(i); }, 500000); }},
    };
    return libraries;
}

// The load of the library file in `folder` by a process of its own: its
// seconds and peak memory, from its own measure.
bool LoadInOwnProcess(const std::filesystem::path& folder, double& seconds, int& tools, double& peakMB) {
    const std::string command = std::string(g_program) + " --load-library '" + folder.string() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    long peakKB = 0;
    const bool read = std::fscanf(child, "%lf %d %ld", &seconds, &tools, &peakKB) == 3;
    pclose(child);
    peakMB = static_cast<double>(peakKB) / 1024;
    return read;
}

// Argument: the kind of library, by its place in the table above. The
// library is written as the editor's Apply writes it, then loaded as the
// start-up load does, in a process of its own.
void BM_LoadLargestLibrary(benchmark::State& state) {
    RegisterRecordClasses();
    const auto& [name, make] = Libraries()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    const std::filesystem::path folder = Folder() / ("library_" + name);
    std::filesystem::create_directories(folder);
    int written = 0;
    {
        data_folder::SetPath(folder);
        SilentSink sink;
        SetMessageSink(&sink);
        ToolLibrary library;
        make(library);
        written = library.GetToolCount();
        const bool saved = library.SaveToolDatabase();
        SetMessageSink(nullptr);
        data_folder::SetPath(Folder());
        if (!saved) {
            state.SkipWithError("the library was not written");
            return;
        }
    }
    double seconds = 0, peakMB = 0;
    int tools = 0;
    for (auto _ : state) {
        if (!LoadInOwnProcess(folder, seconds, tools, peakMB)) state.SkipWithError("the load did not report");
        state.SetIterationTime(seconds);
    }
    state.counters["tools"] = written;
    state.counters["loaded"] = tools;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(folder / "ToolDatabase.d1t")) / 1e6;
    state.counters["peak_MB"] = peakMB;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLargestLibrary)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The child's part of BM_LoadLargestLibrary: loads the library in `folder`
// and prints the seconds, the tools loaded and its peak memory (kB).
int LoadLibrary(const char* folder) {
    RegisterRecordClasses();
    data_folder::SetPath(folder);
    SilentSink sink;
    SetMessageSink(&sink);
    const auto start = std::chrono::steady_clock::now();
    ToolLibrary library;
    library.LoadToolDatabase();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long peakKB = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peakKB = std::strtol(line.c_str() + 6, nullptr, 10);
    std::printf("%f %d %ld\n", seconds, library.GetToolCount(), peakKB);
    return 0;
}

// ---- The reader on files of no drawing ------------------------------------------
// Entities of distinct names that the reader does not read (each counted by
// its name), a file of nothing but empty lines, and for comparison a
// drawing of small circles of two half circles, each at a size in kB. Each
// file is read in a process of its own (BM_ReadDxf), for its peak memory;
// the time is the reading alone (CToolDatabase::ReadDxf).

std::string UnknownEntities(size_t bytes) {
    std::ostringstream out;
    Header(out);
    for (int i = 0; static_cast<size_t>(out.tellp()) < bytes; ++i) out << "0\nU" << i << "\n";
    Footer(out);
    return out.str();
}

std::string EmptyLines(size_t bytes) { return std::string(bytes, '\n'); }

// Circles of diameter 1 on a square lattice of pitch 2, each two half
// circles: as many separate outlines as fit in `bytes`.
std::string SmallBulgedCircles(size_t bytes) {
    std::ostringstream out;
    Header(out);
    const int side = 160;
    for (int i = 0; static_cast<size_t>(out.tellp()) + 80 < bytes; ++i) {
        const int x = 2 * (i % side), y = 2 * (i / side);
        BulgedCircle(out, x, y, x + 1, y);
    }
    Footer(out);
    return out.str();
}

const std::vector<std::pair<std::string, std::function<std::string(size_t)>>>& ReaderFiles() {
    static const std::vector<std::pair<std::string, std::function<std::string(size_t)>>> files = {
        {"unknown_entities", UnknownEntities},
        {"empty_lines", EmptyLines},
        {"small_bulged_circles", SmallBulgedCircles},
    };
    return files;
}

// Reads the file at `path` as the import's reader does and prints the
// processor seconds, the result, the resident memory before reading and the
// peak (kB).
int ReadDxfFile(const char* path) {
    const auto kilobytes = [](const char* field) {
        long value = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0) value = std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
        return value;
    };
    data_folder::SetPath(std::filesystem::path(path).parent_path());
    SilentSink sink;
    SetMessageSink(&sink);
    const long before = kilobytes("VmRSS:");
    const std::clock_t start = std::clock();
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    const int result = tool.ReadDxf(path);
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("%f %d %ld %ld\n", seconds, result, before, kilobytes("VmHWM:"));
    return 0;
}

// Arguments: the file, by its place in the table above, and its size in kB.
void BM_ReadDxf(benchmark::State& state) {
    const auto& [name, make] = ReaderFiles()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    const std::string path = WriteDxf("reader_" + name + "_" + std::to_string(state.range(1)) + ".dxf",
                                      make(static_cast<size_t>(state.range(1)) * 1024));
    double seconds = 0;
    int result = 0;
    long before = 0, peak = 0;
    for (auto _ : state) {
        const std::string command = std::string(g_program) + " --read-dxf '" + path + "'";
        FILE* child = popen(command.c_str(), "r");
        const bool read = child && std::fscanf(child, "%lf %d %ld %ld", &seconds, &result, &before, &peak) == 4;
        if (child) pclose(child);
        if (!read) state.SkipWithError("the reader did not report");
        state.SetIterationTime(seconds);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["read"] = result;
    state.counters["reader_MB"] = static_cast<double>(peak - before) / 1024;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadDxf)
    ->ArgsProduct({{0, 1, 2}, {64, 1024}})
    ->Args({1, 20480})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// ---- A screen of hits of one custom tool -----------------------------------------
// 800 hits, 40 by 20, of one tool on a sheet that fills a client area of 1920
// x 1080 pixels, each hit about 38 pixels across: the screen render
// (PatternRenderer::GenerateRasterImage) as the view renders after a
// generation, a pan or a zoom. What a custom tool adds is the difference to
// a round tool of the same size.

// Triangles 0.02 wide on a square lattice of pitch 2, each a closed
// polyline: as many outlines below a pixel as `bytes` hold.
std::string TinyTriangles(size_t bytes) {
    std::ostringstream out;
    Header(out);
    const int side = 130;
    for (int i = 0; static_cast<size_t>(out.tellp()) + 80 < bytes; ++i) {
        const int x = 2 * (i % side), y = 2 * (i / side);
        out << "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n" << x << "\n20\n" << y << "\n10\n" << x << ".02\n20\n" << y
            << "\n10\n" << x << "\n20\n" << y << ".02\n";
    }
    Footer(out);
    return out.str();
}

const std::vector<std::pair<std::string, std::function<std::string()>>>& RenderedTools() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> tools = {
        {"round_tool", [] { return std::string(); }},
        {"bulged_circles_64k", [] { return SmallBulgedCircles(64 * 1024); }},
        {"bulged_circles_1m", [] { return SmallBulgedCircles(1024 * 1024); }},
        {"tiny_triangles_1m", [] { return TinyTriangles(1024 * 1024); }},
        {"plate_20000_holes", [] { return PlateOfRoundHoles(20000); }},
    };
    return tools;
}

// Arguments: the tool, by its place in the table above; the document unit
// (1 millimetres, 0 inches); 0 for every hit at the tool's angle, 1 for
// each hit at its own angle (as a circular pattern turns them).
void BM_RenderScreenOfHits(benchmark::State& state) {
    RegisterRecordClasses();
    const auto& [name, drawing] = RenderedTools()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    const int32_t unit = static_cast<int32_t>(state.range(1));
    std::unique_ptr<CToolDatabase> library;
    if (state.range(0) != 0) {
        library = BuiltTool(name, drawing());
        if (!library) {
            state.SkipWithError("the drawing was refused");
            return;
        }
        library->ComputeDiameterMax();
    }
    SilentSink sink;
    SetMessageSink(&sink);
    // The round tool has the size of the largest custom one.
    if (!library)
        library = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, name, 0u, 170.0f, 1.0f, 1.0f, 0.0,
                                                  0.0f, 0.75f, 1);
    CToolDatabase converted(*library, true);
    ConvertToSystemUnit(converted, unit);
    auto tool = std::make_unique<CToolDatabase>(converted, true);
    tool->ComputeDiameterMax();
    tool->BuildPolygonsUnlessHeld();
    SetMessageSink(nullptr);
    const float pitch = tool->GetDiameterMax() * 1.25f;
    std::vector<CRenderData> hits;
    for (int i = 0; i < 800; ++i) {
        const float angle = state.range(2) == 0 ? 0.0f : static_cast<float>((i * 37) % 360);
        hits.emplace_back(0, (static_cast<float>(i % 40) - 19.5f) * pitch, (static_cast<float>(i / 40) - 9.5f) * pitch,
                          angle, 1);
    }
    std::vector<CToolDatabase*> tools{tool.get()};
    SilentFrame frame;
    PatternViewState view;
    view.m_fDpiFactor = ComputeDpiFactor(96, 96, unit);
    view.m_fSheetWidth = 40 * pitch;
    view.m_fSheetHeight = 20 * pitch;
    const float zoom = 1920 / (view.m_fSheetWidth * view.m_fDpiFactor);
    view.m_fZoomPattern = zoom;
    view.m_sizeRaster = cv::Size(1920, static_cast<int>(view.m_fSheetHeight * view.m_fDpiFactor * zoom));
    view.m_sizeView = view.m_sizeRaster;
    view.m_ptPatternOrigin = cv::Point(0, 0);
    view.m_nPatternViewMode = 3;
    PatternRenderer renderer(view, frame, hits, tools);
    renderer.ScaleWorkingTools(view.m_fDpiFactor * zoom);
    for (auto _ : state) renderer.GenerateRasterImage(zoom, 1920, 1080);
    state.counters["outlines"] = tool->GetPolygonCount();
    state.counters["tool_px"] = tool->GetDiameterMax() * view.m_fDpiFactor * zoom;
}
BENCHMARK(BM_RenderScreenOfHits)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// ---- The row pick of the tool library editor -------------------------------------
// A click on the number of a custom tool's row in the editor of custom tools:
// the tool's outline previewed and its trace (MyToolTrack.txt, every sampled
// point of every outline) written, as the user picks a tool.

const std::vector<std::pair<std::string, std::function<std::string()>>>& PickedTools() {
    static const std::vector<std::pair<std::string, std::function<std::string()>>> tools = {
        {"custom_01", [] { return std::string(); }},
        {"concentric_circles_4990", [] { return NestedBulgedCircles(3, 9940, 10); }},
        {"polyline_1m", [] { return LongPolyline(40000); }},
        {"polyline_600000", [] { return LongPolyline(600000); }},
        {"separate_circles_1m", [] { return SeparateCircles(30000); }},
        {"plate_20000_holes", [] { return PlateOfRoundHoles(20000); }},
        {"rim_circles_1m", [] { return CirclesInsideARim(23000, 4999); }},
        {"comb_1m", [] { return CombAroundACircle(11000); }},
    };
    return tools;
}

// Argument: the tool, by its place in the table above (the first the
// library's own "CUSTOM 01" of two circles), imported as the import does.
void BM_PickToolRow(benchmark::State& state) {
    EnsureApplication();
    Folder();
    RegisterRecordClasses();
    const auto& [name, drawing] = PickedTools()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    ToolLibrary tools;
    tools.BuildDefaultToolList();
    int row = 0;
    if (state.range(0) != 0) {
        std::unique_ptr<CToolDatabase> tool = BuiltTool(name, drawing());
        if (!tool) {
            state.SkipWithError("the import refuses the drawing");
            return;
        }
        row = tools.CountToolsOfType(CToolDatabase::toolCustom);
        tools.AddTool(std::move(tool));
    }
    const MaterialLibrary materials;
    int selectedRow = -1;
    SilentSink sink;
    SetMessageSink(&sink);
    ModalDialog::SetRunner([&](ModalDialog& shown) {
        auto& dialog = static_cast<CDialogToolDatabase&>(shown);
        for (auto _ : state) emit dialog.m_wndGrid->verticalHeader()->sectionClicked(row);
    });
    CDialogToolDatabase dialog(tools, materials, selectedRow, 1);
    dialog.m_nToolType = CToolDatabase::toolCustom;
    dialog.m_nToolCount = tools.CountToolsOfType(CToolDatabase::toolCustom);
    dialog.DoModal();
    ModalDialog::SetRunner(nullptr);
    SetMessageSink(nullptr);
    const CToolDatabase* picked = dialog.m_pModel->ToolAt(row);
    size_t points = 0;
    for (auto pos = picked->GetPolygonHeadPosition(); pos;) points += picked->GetNextPolygon(pos)->m_vecPoints.size();
    state.counters["points"] = static_cast<double>(points);
    state.counters["trace_MB"] = static_cast<double>(std::filesystem::file_size(Folder() / "MyToolTrack.txt")) / 1e6;
}
BENCHMARK(BM_PickToolRow)->DenseRange(0, 7, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--load-library") == 0) return LoadLibrary(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--read-dxf") == 0) return ReadDxfFile(argv[2]);
    static const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    g_program = program.c_str();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
