// The view's printing, preview and report files, offscreen: pages go to PDF
// files through the printer, and poppler's tools read them back.

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/MyOverideTabContainer.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/PrintDialogs.h"
#include "platform/qt/PrintPreviewDialog.h"
#include "resources/ImageBridge.h"
#include "view/ViewTestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

// The standard output of a command.
std::string RunCommand(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
    return out;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// pdfinfo's page count; -1 when it cannot read the file.
int PdfPages(const std::filesystem::path& pdf) {
    const std::string info = RunCommand("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PdfText(const std::filesystem::path& pdf) {
    return RunCommand("pdftotext -layout " + Quoted(pdf) + " - 2>/dev/null");
}

// Page 1 as a grey picture at `dpi` dots per inch: the whole page, or the
// part of it given in those pixels.
cv::Mat PdfPicture(const std::filesystem::path& pdf, int dpi = 30, const std::optional<QRect>& part = {}) {
    const std::filesystem::path prefix = pdf.parent_path() / "page";
    std::string crop;
    if (part)
        crop = " -x " + std::to_string(part->left()) + " -y " + std::to_string(part->top()) + " -W " +
               std::to_string(part->width()) + " -H " + std::to_string(part->height());
    RunCommand("pdftoppm -r " + std::to_string(dpi) + " -gray -f 1 -l 1 -singlefile" + crop + " " + Quoted(pdf) +
               " " + Quoted(prefix));
    return cv::imread(prefix.string() + ".pgm", cv::IMREAD_GRAYSCALE);
}

// What `widget` shows, as grey pixels.
cv::Mat GreyShot(QWidget* widget) {
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(shot.height(), shot.width(), CV_8UC1, const_cast<uchar*>(shot.constBits()),
                   static_cast<size_t>(shot.bytesPerLine()))
        .clone();
}

// The middle of the previewed page, where the picture stands, as grey
// pixels: the whole page fitted into the preview.
cv::Mat PreviewMiddle(ModalDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (!preview) return {};
    dialog.resize(600, 900);
    dialog.show();
    QApplication::processEvents();
    preview->fitInView();
    QApplication::processEvents();
    const cv::Mat grey = GreyShot(preview);
    dialog.hide();
    return grey(cv::Rect(grey.cols * 4 / 10, grey.rows * 4 / 10, grey.cols / 5, grey.rows / 5)).clone();
}

class ReportView : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_FALSE(RunCommand("command -v pdfinfo pdftotext pdftoppm").empty()) << "poppler-utils are needed";
        // A small resolution keeps the pictures small; A6 makes the report two pages.
        QPrinter& printer = ApplicationPrinter();
        printer.setResolution(150);
        printer.setPageSize(QPageSize(QPageSize::A6));
        printer.setPageOrientation(QPageLayout::Portrait);
        doc->m_Perf.m_template.m_strMaterialName = "Mild Steel";
    }

    void Generate() {
        SelectThreeTools();
        EnterPatternMode();
        view->OnGeneratePattern();
        ASSERT_FALSE(doc->m_Perf.m_listHits.empty());
    }

    // The print dialog's answer: print into this PDF file.
    static ScopedPrintScript::Answer PrintInto(const std::filesystem::path& pdf) {
        return [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        };
    }

    bool NavigatorEnabled() const { return frame->m_wndNavigatorTabs->isEnabled(); }
};

TEST_F(ReportView, StatisticIsEnabledInPatternModeOnly) {
    QAction* statistic = frame->GetCommands().Action(res::ID_TOOLING_STATISTIC);
    frame->GetCommands().UpdateAction(statistic);
    EXPECT_FALSE(statistic->isEnabled());
    EnterPatternMode();
    frame->GetCommands().UpdateAction(statistic);
    EXPECT_TRUE(statistic->isEnabled());
}

// Statistic previews the report pages with the navigator disabled; Print in
// the preview prints them after the print dialog. The pages hold the title,
// the page number, the lines, the tool table and the footer.
TEST_F(ReportView, PreviewAndPrintTheReport) {
    Generate();
    const std::filesystem::path pdf = folder.File("report.pdf");
    int previewPages = 0;
    ScopedModalScript modal;
    modal.Queue([&](ModalDialog& dialog) {
        auto& preview = dynamic_cast<PrintPreviewDialog&>(dialog);
        previewPages = preview.PageCount();
        auto* pages = qobject_cast<QLabel*>(FindControl(&dialog, PrintPreviewDialog::IDC_PAGES));
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->text().toStdString(), "Page 1 of " + std::to_string(previewPages));
        EXPECT_FALSE(NavigatorEnabled());
        PressButton(dialog, PrintPreviewDialog::IDC_PRINT);
    });
    ScopedPrintScript print;
    print.QueuePrint(PrintInto(pdf));
    Execute(res::ID_TOOLING_STATISTIC);

    EXPECT_TRUE(view->m_bReportMode);
    EXPECT_TRUE(NavigatorEnabled());
    const int pages = view->m_printLayout.ReportPageCount(view->m_arrReport.size());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(previewPages, pages);
    EXPECT_EQ(PdfPages(pdf), pages);
    const std::string text = PdfText(pdf);
    for (const std::string& expected :
         {std::string("Perforated Pattern Report"), std::string("( chelsea )"), std::string("Page 1"),
          "Page " + std::to_string(pages), std::string("Total tools used"), std::string("ROUND R5.00"),
          std::string("Generated by Velmora Corvessa version 7.0.0 on")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Page " + std::to_string(pages + 1)), std::string::npos);
}

// While the preview shows its pages the navigator (which switches the mode)
// and the text toolbar are disabled; they come back as they were, the text
// toolbar's controls staying disabled in pattern mode.
TEST_F(ReportView, ThePreviewDisablesTheNavigatorAndTheTextToolbar) {
    for (const bool patternMode : {false, true}) {
        if (patternMode) EnterPatternMode();
        bool navigatorDuring = true, textBarDuring = true;
        ScopedModalScript modal;
        modal.Queue([&](ModalDialog& dialog) {
            navigatorDuring = NavigatorEnabled();
            textBarDuring = frame->m_wndTextBar->isEnabled();
            PressButton(dialog, PrintPreviewDialog::IDC_CLOSE);
        });
        Execute(res::ID_PRINT_PREVIEW);
        EXPECT_FALSE(navigatorDuring) << patternMode;
        EXPECT_FALSE(textBarDuring) << patternMode;
        EXPECT_TRUE(NavigatorEnabled()) << patternMode;
        EXPECT_TRUE(frame->m_wndTextBar->isEnabled()) << patternMode;
        frame->OnIdle();
        EXPECT_EQ(TextToolbarReachable(), std::vector<bool>(7, !patternMode)) << patternMode;
    }
}

// File > Print previews the picture page; Ctrl+P then prints it as one page
// with the pattern inside its box.
TEST_F(ReportView, PrintThePicturePage) {
    Generate();
    ApplicationPrinter().setPageSize(QPageSize(QPageSize::A4));
    cv::Mat previewMiddle;
    {
        ScopedModalScript modal;
        modal.Queue([&](ModalDialog& dialog) {
            EXPECT_EQ(dynamic_cast<PrintPreviewDialog&>(dialog).PageCount(), 1);
            previewMiddle = PreviewMiddle(dialog);
            PressButton(dialog, PrintPreviewDialog::IDC_CLOSE);
        });
        Execute(res::ID_PRINT_PREVIEW);
    }
    // The preview shows the holes as the print does: light sheet, dark holes.
    ASSERT_FALSE(previewMiddle.empty());
    double previewDarkest = 0, previewLightest = 0;
    cv::minMaxLoc(previewMiddle, &previewDarkest, &previewLightest);
    EXPECT_GT(previewLightest, 200);
    EXPECT_LT(previewDarkest, previewLightest - 60);
    EXPECT_FALSE(view->m_bReportMode);

    const std::filesystem::path pdf = folder.File("picture.pdf");
    ScopedPrintScript print;
    print.QueuePrint(PrintInto(pdf));
    Execute(res::ID_FILE_PRINT);
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Perforated Pattern Image"), std::string::npos);
    EXPECT_EQ(text.find("Page 1"), std::string::npos);

    // The middle of the page is the pattern: the grey sheet with its holes.
    const cv::Mat page = PdfPicture(pdf);
    ASSERT_FALSE(page.empty());
    const cv::Mat middle = page(cv::Rect(page.cols * 3 / 10, page.rows * 4 / 10, page.cols * 4 / 10, page.rows / 5));
    EXPECT_LT(cv::mean(middle)[0], 250);
    double darkest = 0, lightest = 0;
    cv::minMaxLoc(middle, &darkest, &lightest);
    EXPECT_LT(darkest, lightest);
    // Below the footer rule only the footer text: nothing of the picture.
    const cv::Mat foot = page(cv::Rect(0, page.rows * 97 / 100, page.cols, page.rows * 3 / 100));
    EXPECT_GT(cv::mean(foot)[0], 240);
}

// The preview's Print button prints the picture it showed, also after the
// preview was resized, as Ctrl+P prints it without a preview; a new preview
// after the view mode changed shows the new picture.
TEST_F(ReportView, ThePreviewsPrintButtonPrintsThePictureItShowed) {
    Generate();
    ApplicationPrinter().setPageSize(QPageSize(QPageSize::A5));
    const std::filesystem::path fromPreview = folder.File("preview.pdf"), direct = folder.File("direct.pdf");
    cv::Mat outlined, solid;
    {
        ScopedModalScript modal;
        modal.Queue([&](ModalDialog& dialog) {
            outlined = PreviewMiddle(dialog);
            dialog.resize(900, 700);
            QApplication::processEvents();
            PressButton(dialog, PrintPreviewDialog::IDC_PRINT);
        });
        ScopedPrintScript print;
        print.QueuePrint(PrintInto(fromPreview));
        Execute(res::ID_PRINT_PREVIEW);
    }
    {
        ScopedPrintScript print;
        print.QueuePrint(PrintInto(direct));
        Execute(res::ID_FILE_PRINT);
    }
    const cv::Mat printed = PdfPicture(fromPreview, 60), again = PdfPicture(direct, 60);
    ASSERT_FALSE(printed.empty());
    ASSERT_EQ(printed.size(), again.size());
    // All but the footer, whose time may differ.
    const cv::Rect above(0, 0, printed.cols, printed.rows * 9 / 10);
    EXPECT_EQ(cv::norm(printed(above), again(above), cv::NORM_INF), 0);

    Execute(res::ID_PATTERNVIEW_BLACK_SOLID);
    {
        ScopedModalScript modal;
        modal.Queue([&](ModalDialog& dialog) {
            solid = PreviewMiddle(dialog);
            PressButton(dialog, PrintPreviewDialog::IDC_CLOSE);
        });
        Execute(res::ID_PRINT_PREVIEW);
    }
    ASSERT_EQ(solid.size(), outlined.size());
    EXPECT_LT(cv::mean(solid)[0], cv::mean(outlined)[0] - 5);
}

// The middle of the picture on the previewed page (a quarter of it), grey,
// in the preview's own pixels, and the same part of the page in the
// printer's pixels.
struct PictureMiddle {
    cv::Mat shown;
    QRect onPage;
};

PictureMiddle PreviewPictureMiddle(ModalDialog& dialog, const PrintLayout& layout, cv::Size picture) {
    PictureMiddle middle;
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
    if (!view) return middle;
    dialog.resize(800, 900);
    dialog.show();
    QApplication::processEvents();
    const cv::Mat grey = GreyShot(view->viewport());
    dialog.hide();
    // The page item; the paper spans (0, 0) to the paper's size in its own
    // coordinates, and the printer draws from the paint rectangle's corner.
    const QList<QGraphicsItem*> items = view->scene()->items();
    if (items.size() != 1) return middle;
    QPrinter& printer = ApplicationPrinter();
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const PicturePlacement place = PlacePicture(layout, 0, 0, picture.width, picture.height);
    middle.onPage = QRect(paint.left() + place.left + place.width / 4, paint.top() + place.top + place.height / 4,
                          place.width / 2, place.height / 2);
    const QRect shown = view->mapFromScene(items[0]->mapToScene(QRectF(middle.onPage))).boundingRect();
    middle.shown = grey(cv::Rect(shown.left(), shown.top(), shown.width(), shown.height())).clone();
    return middle;
}

// The part of page 1 of a PDF in grey printer pixels, averaged down to `size`.
cv::Mat PdfPartAveraged(const std::filesystem::path& pdf, int dpi, const QRect& part, cv::Size size) {
    const cv::Mat page = PdfPicture(pdf, dpi, part);
    cv::Mat averaged;
    if (!page.empty()) cv::resize(page, averaged, size, 0, 0, cv::INTER_AREA);
    return averaged;
}

// How far apart the grey levels of two pictures of one size lie, wherever
// they stand: the mean difference of their levels sorted.
double GreyLevelDistance(const cv::Mat& a, const cv::Mat& b) {
    std::vector<uchar> x(a.begin<uchar>(), a.end<uchar>()), y(b.begin<uchar>(), b.end<uchar>());
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    double sum = 0;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) sum += std::abs(int(x[i]) - int(y[i]));
    return x.empty() ? 0 : sum / static_cast<double>(x.size());
}

// In every view mode the preview shows the picture as it prints, on a
// printer of 600 dots per inch: its grey levels are those of the printed
// page averaged down to the preview's pixels (darkness and spread), not the
// scattered dark dots on a light field that sampling every few pixels of
// the outlines leaves (their levels lay 17 apart, the darkest twentieth of
// the dots near 107 where the printed lines average 177).
TEST_F(ReportView, PreviewShowsThePrintedPictureInEveryViewMode) {
    Generate();
    QPrinter& printer = ApplicationPrinter();
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    for (int mode = 1; mode <= 5; ++mode) {
        Execute(res::ID_PATTERNVIEW_NORMAL_OUTLINED + mode - 1);
        PictureMiddle middle;
        {
            ScopedModalScript modal;
            modal.Queue([&](ModalDialog& dialog) {
                middle = PreviewPictureMiddle(dialog, view->m_printLayout,
                                              cv::Size(view->m_matPrintRaster.cols, view->m_matPrintRaster.rows));
                PressButton(dialog, PrintPreviewDialog::IDC_CLOSE);
            });
            Execute(res::ID_PRINT_PREVIEW);
        }
        ASSERT_FALSE(middle.shown.empty()) << mode;
        const std::filesystem::path pdf = folder.File("mode" + std::to_string(mode) + ".pdf");
        ScopedPrintScript print;
        print.QueuePrint(PrintInto(pdf));
        Execute(res::ID_FILE_PRINT);
        const cv::Mat printed = PdfPartAveraged(pdf, printer.resolution(), middle.onPage, middle.shown.size());
        ASSERT_FALSE(printed.empty()) << mode;
        const double shownDarkness = 255 - cv::mean(middle.shown)[0], printedDarkness = 255 - cv::mean(printed)[0];
        EXPECT_NEAR(shownDarkness, printedDarkness, 3 + printedDarkness / 10) << "view mode " << mode;
        EXPECT_LT(GreyLevelDistance(middle.shown, printed), 12) << "view mode " << mode;
    }
}

TEST_F(ReportView, PrintSetupChoosesThePaper) {
    ScopedPrintScript print;
    print.QueuePageSetup([](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        return true;
    });
    Execute(res::ID_FILE_PRINT_SETUP);
    EXPECT_EQ(ApplicationPrinter().pageLayout().pageSize().id(), QPageSize::A5);
}

// The report file command asks for a file and writes the format it names:
// by extension, and the PDF layout by the filter chosen.
TEST_F(ReportView, ReportFileCommand) {
    {
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_REPORT);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"Please generate the perforated pattern before printing the report!"});
    }
    Generate();
    // A name without one of the filter's extensions takes the chosen entry's.
    const struct {
        const char* typed;
        const char* name;  // as written
        int filter;
        int pdfPages;  // 0: not a PDF
        const char* head;
    } cases[] = {
        {"r.txt", "r.txt", 1, 0, "Perforated Pattern Report\r\n======="},
        {"r.HTML", "r.HTML", 2, 0, "<!DOCTYPE html>\r\n<html>\r\n"},
        {"r.htm", "r.htm.html", 2, 0, "<!DOCTYPE html>\r\n<html>\r\n"},
        {"r 1.5 mm", "r 1.5 mm.pdf", 3, 2, "%PDF"},
        {"compact.pdf", "compact.pdf", 3, 2, "%PDF"},
        {"full.pdf", "full.pdf", 4, 4, "%PDF"},
        {"Report_t", "Report_t.txt", 1, 0, "Perforated Pattern Report\r\n======="},
        {"Report_h", "Report_h.html", 2, 0, "<!DOCTYPE html>\r\n<html>\r\n"},
        {"Report_c", "Report_c.pdf", 3, 2, "%PDF"},
        {"Report_f", "Report_f.pdf", 4, 4, "%PDF"},
    };
    for (const auto& c : cases) {
        ScopedDialogScript files;
        files.QueueFile(folder.File(c.typed).string(), c.filter);
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_REPORT);
        const FileDialogRequest& request = files.FileRequests().at(0);
        EXPECT_EQ(request.title, "Save Perforated Pattern Report");
        EXPECT_EQ(request.initialName, "Report_chelsea");
        EXPECT_EQ(request.defaultExtension, "txt");
        EXPECT_EQ(request.filter,
                  "Text Files (*.txt)|*.txt|HTML Files (*.html)|*.html|PDF files - Compact Format(*.pdf)|*.pdf|"
                  "PDF files - Full Format(*.pdf)|*.pdf||");
        EXPECT_TRUE(request.overwritePrompt);
        EXPECT_FALSE(request.fileMustExist);
        const std::vector<uint8_t> bytes = folder.Read(c.name);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind(c.head, 0), 0u) << c.name;
        if (c.pdfPages) {
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{"All Information and report has been saved as a PDF Document!"});
            EXPECT_EQ(PdfPages(folder.File(c.name)), c.pdfPages) << c.name;
            const std::string text = PdfText(folder.File(c.name));
            EXPECT_NE(text.find("Page " + std::to_string(c.pdfPages)), std::string::npos) << c.name;
            EXPECT_NE(text.find("Generated by Velmora Ostrel version 7.0.0 on"), std::string::npos);
            EXPECT_NE(text.find("ROUND R5.00"), std::string::npos);
        } else {
            EXPECT_TRUE(messages.Texts().empty());
            const std::string text(bytes.begin(), bytes.end());
            EXPECT_NE(text.find("Generated by Velmora Ostrel version 7.0.0 on"), std::string::npos);
        }
    }
    // The writers leave nothing else behind, here or in the current folder.
    EXPECT_EQ(folder.Entries(),
              (std::vector<std::string>{"Report_c.pdf", "Report_f.pdf", "Report_h.html", "Report_t.txt", "chelsea.jpg",
                                        "compact.pdf", "full.pdf", "r 1.5 mm.pdf", "r.HTML", "r.htm.html", "r.txt"}));
    for (const char* name : {"logotemp.jpeg", "imagetemp.jpeg", "perftemp.jpeg"})
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

// In Qt's chooser, the format picked after the name was typed keeps the name,
// dotted or not, but for a report extension it ends in, which becomes the
// format's; the report is written in that format.
TEST_F(ReportView, TheFormatPickedAfterTheNameKeepsTheName) {
    Generate();
    const struct {
        const char* typed;
        int entry;
        const char* shown;
        const char* file;
        const char* head;
    } cases[] = {{"report 1.5 mm", 2, "report 1.5 mm", "report 1.5 mm.html", "<!DOCTYPE html>\r\n<html>\r\n"},
                 {"report.txt", 3, "report.pdf", "report.pdf", "%PDF"},
                 {"report.HTML", 1, "report.txt", "report.txt", "Perforated Pattern Report\r\n"},
                 {"", 1, "Report_chelsea", "Report_chelsea.txt", "Perforated Pattern Report\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then format " + std::to_string(c.entry));
        ScopedQtFileChooser chooser(folder.Path().string());
        chooser.Queue(c.typed, c.entry);
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_REPORT);
        EXPECT_EQ(chooser.Shown(), std::vector<std::string>{c.shown});
        const std::vector<uint8_t> bytes = folder.Read(c.file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind(c.head, 0), 0u);
    }
}

// Page counts of the PDF layouts for no tools, a few tools and 47 tools.
TEST_F(ReportView, PdfWritersPageCounts) {
    Generate();
    const CToolDataPrint row = view->m_arrToolPrint.at(0);
    const struct {
        size_t tools;
        int full;
        int compact;
    } cases[] = {{0, 3, 2}, {3, 4, 2}, {47, 5, 3}};
    for (const auto& c : cases) {
        view->m_arrToolPrint.assign(c.tools, row);
        const std::filesystem::path full = folder.File("full" + std::to_string(c.tools) + ".pdf");
        const std::filesystem::path compact = folder.File("compact" + std::to_string(c.tools) + ".pdf");
        ScopedMessageRecorder messages;
        EXPECT_TRUE(view->WriteReportPdfFull(full.string()));
        EXPECT_TRUE(view->WriteReportPdfCompact(compact.string()));
        EXPECT_EQ(messages.Texts().size(), 2u);
        EXPECT_EQ(PdfPages(full), c.full) << c.tools;
        EXPECT_EQ(PdfPages(compact), c.compact) << c.tools;
        const std::string lastPage = "Page " + std::to_string(c.full);
        EXPECT_NE(PdfText(full).find(lastPage), std::string::npos) << lastPage;
    }
}

// A file that cannot be made is reported with its path, and nothing claims success.
TEST_F(ReportView, WritersReportFilesTheyCannotWrite) {
    Generate();
    const std::string path = (folder.Path() / "missing" / "report").string();
    for (const auto& write : {&CVelmoraView::WriteReportText, &CVelmoraView::WriteReportHtml,
                              &CVelmoraView::WriteReportPdfFull, &CVelmoraView::WriteReportPdfCompact}) {
        ScopedMessageRecorder messages;
        EXPECT_FALSE((view->*write)(path));
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The file cannot be written:\n" + path + "\nIts folder does not exist."});
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

// Every report writer takes a name as long as the system allows, and keeps
// an existing file what it was besides its bytes: another user's file in
// the user's group, with a second hard link, stays that one file.
TEST_F(ReportView, WritersTakeTheLongestNamesAndKeepTheUsersFile) {
    namespace fs = std::filesystem;
    Generate();
    const fs::path user = folder.File("user");
    fs::create_directory(user);
    const struct {
        bool (CVelmoraView::*write)(const std::string&);
        const char* extension;
        const char* head;
    } cases[] = {
        {&CVelmoraView::WriteReportText, ".txt", "Perforated Pattern Report"},
        {&CVelmoraView::WriteReportHtml, ".htm", "<!DOCTYPE html>"},
        {&CVelmoraView::WriteReportPdfFull, ".pdf", "%PDF"},
        {&CVelmoraView::WriteReportPdfCompact, ".pdf", "%PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::string name = LongestName('r', c.extension);
        for (const bool existing : {false, true}) {
            const fs::path path = user / name;
            if (existing) {
                ASSERT_NO_FATAL_FAILURE(PlantFile(path, {1, 2, 3}, kOtherUser, getegid(), 0660, user / "second"));
            }
            ScopedMessageRecorder messages;
            {
                const ScopedOrdinaryFileRights ordinaryUser;
                EXPECT_TRUE((view->*c.write)(path.string()));
            }
            const std::vector<uint8_t> bytes = folder.Read((fs::path("user") / name).string());
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind(c.head, 0), 0u);
            if (existing) {
                ExpectFileKept(path, kOtherUser, getegid(), 0660, user / "second");
                fs::remove(user / "second");
            }
            fs::remove(path);
            EXPECT_TRUE(fs::is_empty(user));
        }
    }
}

// A long image name reaches the page whole; names with markup go into the
// HTML escaped.
TEST_F(ReportView, LongAndMarkedUpNames) {
    Generate();
    doc->m_strImageName = std::string(300, 'n') + ".bmp";
    const std::filesystem::path pdf = folder.File("long.pdf");
    {
        ScopedPrintScript print;
        print.QueuePrint(PrintInto(pdf));
        view->m_bReportMode = true;
        Execute(res::ID_FILE_PRINT);
    }
    EXPECT_NE(PdfText(pdf).find("( " + std::string(20, 'n')), std::string::npos);

    doc->m_strImageName = "<b>&\"x.bmp";
    doc->m_Perf.m_template.m_strTemplateName = "<script>";
    ASSERT_TRUE(view->WriteReportHtml(folder.File("marked.html").string()));
    const std::vector<uint8_t> bytes = folder.Read("marked.html");
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("<h3 style=\"text-align: center;\">&lt;b&gt;&amp;&quot;x</h3>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
}

}  // namespace

// The print picture shares the raster's pixels: it keeps them when the raster
// goes, and a change made to the picture leaves the raster as it was.
TEST(ImageBridge, ASharedPictureKeepsItsPixels) {
    cv::Mat raster(3, 4, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    const QImage picture = ShareBgrxMat(raster);
    ASSERT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.constBits(), raster.data);
    raster.release();
    EXPECT_EQ(picture.pixel(3, 2), qRgb(30, 20, 10));

    cv::Mat other(3, 4, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    QImage changed = ShareBgrxMat(other);
    changed.setPixel(0, 0, qRgb(0, 0, 0));
    EXPECT_EQ(other.at<cv::Vec4b>(0, 0), cv::Vec4b(10, 20, 30, 255));
    EXPECT_TRUE(ShareBgrxMat(cv::Mat(3, 4, CV_8UC3)).isNull());
}
