// Cost of importing a custom tool shape from a DXF file of about 1 MB: the
// file read into elements, the closed outlines chained, measured and nested
// (BuildPolygons) and the largest diameter, as the import does before it
// shows the tool. Three shapes stress different steps: thousands of nested
// squares (nesting test and sort), one polyline of many vertices (chaining),
// and thousands of separate circles (nesting test). The counters give the
// file size, the outlines made and the peak memory of the process.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "records/ToolDatabase.h"

namespace {

// Swallows the entity count and the nesting warnings.
class SilentSink : public MessageSink {
public:
    MsgAnswer Show(const Message&) override { return MsgAnswer::ok; }
};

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

void Vertex(std::ostream& out, double x, double y) { out << " 10\n" << x << "\n 20\n" << y << "\n"; }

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
    int side = 1;
    while (side * side < count) ++side;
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

void RunImport(benchmark::State& state, const std::string& path) {
    SilentSink sink;
    SetMessageSink(&sink);
    int outlines = 0;
    for (auto _ : state) {
        CToolDatabase tool;
        tool.SetToolType(CToolDatabase::toolCustom);
        if (tool.ReadDxf(path) != 1) state.SkipWithError("the file was refused");
        outlines = tool.BuildPolygons();
        tool.ComputeDiameterMax();
        benchmark::DoNotOptimize(tool.GetArea());
    }
    SetMessageSink(nullptr);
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

}  // namespace

BENCHMARK_MAIN();
