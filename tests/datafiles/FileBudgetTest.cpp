// Small crafted files of every kind that holds tools stay cheap to read: the
// points that reading makes (CMyPolygon::SampledPointTotal) are counted, not
// the time. At 8 bytes a point, kMaxFilePoints points are 64 MB, which a
// release build samples well within a second.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "BuildSettings.h"
#include "StoreTestSupport.h"
#include "datafiles/DataFile.h"
#include "datafiles/FileCipher.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/Archive.h"
#include "platform/core/ReplacingFile.h"
#include "records/ToolDatabase.h"
#include "tests/records/ToolShapes.h"

namespace {

constexpr size_t kSmallFile = 64 * 1024;

// A tool whose elements and outlines are each at the bound of one tool.
std::unique_ptr<CToolDatabase> LargeTool(int i) { return ToolAtTheBound(true, "LARGE " + std::to_string(i)); }

std::vector<const CToolDatabase*> Pointers(const OwnedList<CToolDatabase>& list) {
    std::vector<const CToolDatabase*> tools;
    for (const auto& tool : list) tools.push_back(tool.get());
    return tools;
}

// As many tools at the bound of one tool as a small file holds besides what
// else the file kind needs.
OwnedList<CToolDatabase> ToolsOfASmallFile(size_t otherBytes) {
    CArchive one;
    one.WriteObject(LargeTool(0).get());
    const size_t count = (kSmallFile - otherBytes) / (one.GetBuffer().size() + 8);
    OwnedList<CToolDatabase> tools;
    for (size_t i = 0; i < count; ++i) tools.AddTail(LargeTool(static_cast<int>(i)));
    return tools;
}

class FileBudgetTest : public StoreTest {
protected:
    // The points that `read` samples, after checking that the file is small.
    template <class Read>
    uint64_t PointsMadeReading(const std::vector<uint8_t>& file, Read read) {
        EXPECT_LE(file.size(), kSmallFile);
        const uint64_t before = CMyPolygon::SampledPointTotal();
        read();
        return CMyPolygon::SampledPointTotal() - before;
    }
};

}  // namespace

// Each kind of file: a tool library (its start-up load), a project and a
// native pattern file, filled with tools that each fit a tool, together
// dozens of times the budget of one file. Each is refused as damaged, having
// made at most the file's budget of points.
TEST_F(FileBudgetTest, SmallFilesOfManyLargeToolsAreRefusedWithinTheFilesBudget) {
    const OwnedList<CToolDatabase> tools = ToolsOfASmallFile(1024);
    ASSERT_GT(tools.GetCount(), 50);
    ASSERT_FALSE(ToolsFitOneFile(tools));

    {
        SCOPED_TRACE("tool library");
        Write("Plain.d1t", data_file::ListBytes(tools));
        FileCipher cipher(build_settings::kToolLibraryPassPhrase);
        ASSERT_TRUE(cipher.Encipher(File("Plain.d1t"), File("ToolDatabase.d1t")));
        ToolLibrary library;
        ScopedMessageRecorder messages;
        const uint64_t points = PointsMadeReading(Read("ToolDatabase.d1t"), [&] { library.LoadToolDatabase(); });
        EXPECT_LE(points, CMyPolygon::kMaxFilePoints);
        EXPECT_EQ(messages.Texts().front(),
                  "The tool database format is incorrect!\nThe default tool database will be loaded.");
        EXPECT_EQ(library.GetToolCount(), 17);
        EXPECT_TRUE(std::filesystem::exists(File("ToolDatabase.d1t.bad")));
    }
    {
        SCOPED_TRACE("project");
        const std::vector<uint8_t> plain =
            project_file::ArchiveBytes(Pointers(tools), CTemplateDatabase("Crafted"), cv::Mat(1, 1, CV_8UC3));
        ProjectContents contents;
        ProjectFailure failure = ProjectFailure::none;
        EXPECT_LE(PointsMadeReading(plain, [&] { failure = project_file::ReadArchive(plain, contents); }),
                  CMyPolygon::kMaxFilePoints);
        EXPECT_EQ(failure, ProjectFailure::badTools);
    }
    {
        SCOPED_TRACE("native pattern file");
        const std::vector<uint8_t> plain =
            native_pattern::ArchiveBytes(NativePatternHeader{1220.0f, 1220.0f}, Pointers(tools), {});
        NativePatternContents contents;
        bool read = true;
        EXPECT_LE(PointsMadeReading(plain, [&] { read = native_pattern::ReadArchive(plain, contents); }),
                  CMyPolygon::kMaxFilePoints);
        EXPECT_FALSE(read);
    }
}

// The file's budget admits as many such tools as it holds, so a library of
// them reads; one more and the whole file is refused.
TEST_F(FileBudgetTest, TheBudgetCountsEveryToolOfTheFile) {
    OwnedList<CToolDatabase> tools;
    const size_t fit = CMyPolygon::kMaxFilePoints / (2 * CMyPolygon::kMaxToolPoints);
    for (size_t i = 0; i < fit; ++i) tools.AddTail(LargeTool(static_cast<int>(i)));
    for (bool oneMore : {false, true}) {
        SCOPED_TRACE(oneMore);
        if (oneMore) tools.AddTail(LargeTool(99));
        ProjectContents contents;
        EXPECT_EQ(project_file::ReadArchive(
                      project_file::ArchiveBytes(Pointers(tools), CTemplateDatabase("Large"), cv::Mat(1, 1, CV_8UC3)),
                      contents),
                  oneMore ? ProjectFailure::badTools : ProjectFailure::none);
        EXPECT_EQ(ToolsFitOneFile(tools), !oneMore);
    }
}

// A custom shape from a small DXF file, read as the import reads it: the file,
// the check that the library file can hold the shape, and its outlines built
// when it was taken. No shape makes more points than one tool may have.
TEST_F(FileBudgetTest, SmallDxfFilesMakeAtMostTheBoundOfOneTool) {
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const std::string footer = "0\nENDSEC\n0\nEOF\n";
    // Closed polylines whose every vertex bulges a half circle over a chord
    // of `chord`, `vertices` of them.
    const auto bulgedPolyline = [](int vertices, int chord) {
        std::string text = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(vertices) + "\n70\n1\n";
        for (int i = 0; i < vertices; ++i) {
            // Around a rectangle one chord high, so that the polyline closes.
            const int half = vertices / 2;
            const int x = i < half ? chord * i : chord * (vertices - 1 - i);
            const int y = i < half ? 0 : chord;
            text += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n42\n1\n";
        }
        return text;
    };
    // Half circles of the largest tool's size, bulging in: within the
    // largest tool's reach, the outline a few points beyond what an outline
    // may have; as they cross each other, its loops are its outlines.
    const std::string kInwardSquare = "0\nLWPOLYLINE\n8\n0\n90\n5\n70\n1\n10\n-5000\n20\n-5000\n42\n1\n"
                                      "10\n-5000\n20\n5000\n42\n1\n10\n5000\n20\n5000\n42\n1\n"
                                      "10\n5000\n20\n-5000\n42\n1\n10\n1\n20\n-5000\n42\n1\n";
    std::string arcs;
    while (arcs.size() < kSmallFile - 200) arcs += "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5000\n50\n0\n51\n180\n";
    struct Case {
        const char* what;
        std::string entities;
        bool taken;
    };
    const Case cases[] = {
        {"a thousand of the largest half circles", arcs, false},
        {"half circles over a square 10000 across, bulging in", kInwardSquare, true},
        {"a polyline of 2000 half circles 20 across", bulgedPolyline(2000, 20), false},
        {"a polyline of 1000 half circles 12 across", bulgedPolyline(1000, 12), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = header + c.entities + footer;
        Write("Shape.dxf", std::vector<uint8_t>(text.begin(), text.end()));
        ToolLibrary library;
        library.BuildDefaultToolList();
        ScopedMessageRecorder messages;
        bool taken = false;
        const uint64_t points = PointsMadeReading(Read("Shape.dxf"), [&] {
            CToolDatabase tool;
            tool.SetToolType(CToolDatabase::toolCustom);
            taken = tool.ReadDxf(File("Shape.dxf").string()) == 1;
            if (taken) tool.BuildPolygons([&](const CToolDatabase& chained) { return taken = library.CanTake(chained); });
        });
        EXPECT_EQ(taken, c.taken);
        EXPECT_LE(points, CMyPolygon::kMaxToolPoints);
    }
}

// Circles count toward the bounds at 32 points each, and each record of a
// file at 12 more: a library holds four custom tools of 20,000 round holes
// (as elements and outlines), which its start-up load reads back; a fifth
// would pass the file's budget, and the save that would write it says so
// and leaves the file as it was.
TEST_F(FileBudgetTest, ALibraryIsRefusedAtTheSaveThatWouldPassTheFilesBudget) {
    const std::string notSaved = "The tool database cannot be encrypted!/nThe file is not found!";
    ToolLibrary library;
    library.BuildDefaultToolList();
    ASSERT_TRUE(library.SaveToolDatabase());
    for (int plate = 0; plate < 5; ++plate) {
        SCOPED_TRACE(plate);
        auto tool = CustomTool();
        tool->SetToolName("PLATE " + std::to_string(plate));
        for (int i = 0; i < 20000; ++i) {
            const auto x = static_cast<float>(i % 150) - 75, y = static_cast<float>(i / 150) - 67;
            tool->AddGeo(Circle(x, y, 0.3f));
            tool->AddPolygon(std::make_unique<CMyPolygon>(x, y, 0.3f, 0));
        }
        library.AddTool(std::move(tool));
        const std::vector<uint8_t> before = Read("ToolDatabase.d1t");
        ScopedMessageRecorder messages;
        const bool saved = library.SaveToolDatabase();
        EXPECT_EQ(saved, plate < 4);
        if (!saved) {
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{notSaved + "\n\n" +
                                               CannotWriteMessage(File("ToolDatabase.d1t"), kToolsBeyondOneFile)});
            EXPECT_EQ(Read("ToolDatabase.d1t"), before);
        }
    }
    ToolLibrary restarted;
    ScopedMessageRecorder messages;
    restarted.LoadToolDatabase();
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(restarted.GetToolCount(), 17 + 4);
}

// A DXF drawing of circles is held to the bound of one tool: a plate with
// 20,000 round holes is taken; 39,271 circles, 32 points each, are more
// than a tool may have and are refused as a shape too large.
TEST_F(FileBudgetTest, CirclesOfADrawingCountTowardTheBoundOfOneTool) {
    const auto drawing = [](int holes, bool plate) {
        std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        if (plate) text += "0\nLWPOLYLINE\n90\n4\n70\n1\n10\n-1\n20\n-1\n10\n401\n20\n-1\n10\n401\n20\n201\n10\n-1\n20\n201\n";
        for (int i = 0; i < holes; ++i)
            text += "0\nCIRCLE\n10\n" + std::to_string(2 * (i % 200)) + "\n20\n" + std::to_string(2 * (i / 200)) + "\n40\n.5\n";
        return text + "0\nENDSEC\n0\nEOF\n";
    };
    struct Case {
        int holes;
        bool plate;
        bool taken;
    };
    for (const Case& c : {Case{20000, true, true}, Case{39270, false, true}, Case{39271, false, false}}) {
        SCOPED_TRACE(c.holes);
        const std::string text = drawing(c.holes, c.plate);
        Write("Plate.dxf", std::vector<uint8_t>(text.begin(), text.end()));
        ToolLibrary library;
        library.BuildDefaultToolList();
        ScopedMessageRecorder messages;
        CToolDatabase tool;
        tool.SetToolType(CToolDatabase::toolCustom);
        EXPECT_EQ(tool.ReadDxf(File("Plate.dxf").string()) == 1 && library.CanTake(tool), c.taken);
        if (!c.taken) {
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{CToolDatabase::kShapeTooLargeMessage});
        }
    }
}
