// Speed of printing a pattern at the hit limit, as the user meets it: the
// application runs (offscreen, in a data folder of its own) with one picture
// open, a 2000 x 2000 grey ramp, whose angled pattern on a new template's
// 1220 x 1220 sheet reaches 50001 hits in laser mode with automatic round
// tools of diameter 1 to 3 and a clearance of 1. The printer is the
// application's, on A4 at its own resolution (the `dpi` counter).
//
// BM_PreviewFirstPage: File > Print... until the preview shows its first
// page (the preview is laid out, shown and painted once), then Close.
// BM_PrintToPdf: Ctrl+P, the picture page printed into a PDF file.
// Argument 1 drops the view's print raster before each run, as before the
// first print of a session: its memory is then new to the process, which
// costs much on some machines; 0 keeps the raster of the run before.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "Ramp.h"
#include "SilentSink.h"
#include "app/ChildFrame.h"
#include "app/DocumentTemplate.h"
#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "app/VelmoraApp.h"
#include "document/VelmoraDoc.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/Application.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/PrintDialogs.h"
#include "platform/qt/Profile.h"
#include "view/VelmoraView.h"
#include "windowmodel/ResourceTables.h"

namespace fs = std::filesystem;

namespace {

class PrintRoad;
PrintRoad* g_road = nullptr;

// The application with the ramp's pattern generated, made once for all
// benchmarks (and gone before the QApplication); its data folder and profile
// lie in a temporary folder.
class PrintRoad {
public:
    PrintRoad() {
        m_folder = fs::temp_directory_path() / ("velmora-print-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        data_folder::SetPath(m_folder);
        profile::UseFolder(QString::fromStdString((m_folder / "profile").string()));
        CMainFrame::SetStartupWaits(0, 0);
        m_app = std::make_unique<CVelmoraApp>();
        if (!m_app->InitInstance()) return;
        m_frame = AfxGetMainWnd();
        const fs::path picture = m_folder / "ramp.png";
        cv::imwrite(picture.string(), Ramp());
        m_doc = m_app->GetDocumentTemplate().OpenDocumentFile(picture.string());
        if (!m_doc) return;
        CTemplateDatabase& t = m_doc->m_Perf.m_template;
        t = CTemplateDatabase();
        t.m_nToolingMode = 0;
        t.m_fLaserMinRadius = 0.5f;
        t.m_fLaserMaxRadius = 1.5f;
        t.m_fMinClearance = 1.0f;
        t.m_fThickness = 1.0f;
        t.m_nPatternType = 2;
        t.m_strMaterialName = "Mild Steel";
        m_doc->m_Perf.CreateAutoTools();
        m_frame->m_wndNavigatorTabs->setCurrentIndex(1);
        CVelmoraView* view = m_doc->GetFrame()->GetActiveView();
        // The pattern stops at the hit limit on purpose; its notice of that is answered unseen.
        SilentSink sink;
        MessageSink* shown = GetMessageSink();
        SetMessageSink(&sink);
        view->OnGeneratePattern();
        SetMessageSink(shown);
        m_hits = m_doc->m_Perf.m_listHits.size();
        QPrinter& printer = ApplicationPrinter();
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    ~PrintRoad() {
        if (m_frame) m_frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    bool Ready() const { return m_doc != nullptr && m_hits > 0; }
    // As when nothing was printed yet: the view holds no print raster.
    void DropPrintRaster() { m_doc->GetFrame()->GetActiveView()->m_matPrintRaster.release(); }
    size_t Hits() const { return m_hits; }
    CMainFrame& Frame() { return *m_frame; }
    const fs::path& Folder() const { return m_folder; }

private:

    fs::path m_folder;
    std::unique_ptr<CVelmoraApp> m_app;
    CMainFrame* m_frame = nullptr;
    CVelmoraDoc* m_doc = nullptr;
    size_t m_hits = 0;
};

void BM_PreviewFirstPage(benchmark::State& state) {
    PrintRoad& road = *g_road;
    if (!road.Ready()) {
        state.SkipWithError("no pattern");
        return;
    }
    bool shown = false;
    ModalDialog::SetRunner([&shown](ModalDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        auto* pages = preview ? preview->findChild<QGraphicsView*>() : nullptr;
        shown = pages && !pages->viewport()->grab().isNull();
        dialog.reject();
    });
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            road.DropPrintRaster();
            state.ResumeTiming();
        }
        shown = false;
        road.Frame().GetCommands().Execute(res::ID_PRINT_PREVIEW);
        if (!shown) {
            state.SkipWithError("the preview showed no page");
            break;
        }
    }
    ModalDialog::SetRunner(nullptr);
    state.counters["hits"] = static_cast<double>(road.Hits());
    state.counters["dpi"] = ApplicationPrinter().resolution();
}
BENCHMARK(BM_PreviewFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PrintToPdf(benchmark::State& state) {
    PrintRoad& road = *g_road;
    if (!road.Ready()) {
        state.SkipWithError("no pattern");
        return;
    }
    QPrinter& printer = ApplicationPrinter();
    const fs::path pdf = road.Folder() / "picture.pdf";
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            road.DropPrintRaster();
            state.ResumeTiming();
        }
        road.Frame().GetCommands().Execute(res::ID_FILE_PRINT_DIRECT);
    }
    std::error_code error;
    const auto bytes = fs::file_size(pdf, error);
    if (error || bytes == 0) state.SkipWithError("no PDF file");
    state.counters["hits"] = static_cast<double>(road.Hits());
    state.counters["dpi"] = printer.resolution();
    state.counters["pdf_kB"] = error ? 0.0 : static_cast<double>(bytes) / 1024;
    printer.setOutputFileName(QString());
}
BENCHMARK(BM_PrintToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "print_bench";
    static char* qtArgv[] = {name, nullptr};
    Application application(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        PrintRoad road;
        g_road = &road;
        benchmark::RunSpecifiedBenchmarks();
        g_road = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
