/*
 * Drives the application through its commands and dialogs and checks what becomes of its document
 * windows: made new, opened, pasted, activated, refused or closed. The fixture's helpers queue the
 * answer to a dialog first and execute the command afterwards, because the answer has to be
 * waiting when the dialog opens. The outcome is then read from several places that must agree: the
 * open documents, the frame's own count, the active document and its view, and the menus, tabs,
 * navigator groups and status panes around them. Tests with several cases keep one frame for all
 * rounds, so documents left open by one round count in the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "app/NewImageDialog.h"
#include "windowmodel/ResourceTables.h"
#include "app/VelmoraApp.h"
#include "datafiles/NativePatternFile.h"
#include "document/VelmoraDoc.h"
#include "view/VelmoraView.h"
#include "platform/core/ShortNames.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/IndicatorBar.h"
#include "platform/qt/MdiArea.h"
#include "support/ApplicationTestSupport.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Compared as a whole with the recorded message, so the blank before the exclamation mark and the
// line break are part of the expectation.
const char* const kNotAnImage = "The Image format is not recognized or invalid !\nPlease use different image.";

// The application as for every window test, with an empty clipboard before and after.
class DocumentWindows : public ApplicationTest {
protected:
    void SetUp() override {
        // The clipboard belongs to the Qt application object, so this call has to come before the
        // clipboard is touched.
        TestApplication();
        // The clipboard is shared by the whole process. A picture left in it would enable the
        // paste command, which the paste test expects to be disabled at first.
        QGuiApplication::clipboard()->clear();
        ApplicationTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the base goes first and the clipboard is emptied last, so that the
        // picture set by the paste test does not reach the next test.
        ApplicationTest::TearDown();
        QGuiApplication::clipboard()->clear();
    }

    // Reads the top-level titles in bar order with their "&" marks. Comparing the whole list
    // therefore checks the order too, and tells the four menus shown without a document from the
    // nine shown with one.
    QStringList MenuTitles() const {
        QStringList titles;
        for (QAction* a : frame->m_wndMenuBar->findChild<QMenuBar*>()->actions()) titles << a->text();
        return titles;
    }

    // File > New through the dialog, answered with OK as it opens.
    void NewImageByDialog() {
        // The script has to live until Execute returns, since its lambda runs while the dialog is
        // open. OK is pressed on untouched fields, so the proposals are taken: for the first image
        // 640 x 480, white, named "Untittled1".
        ScopedModalScript script;
        script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
        frame->GetCommands().Execute(res::ID_FILE_NEW_IMAGE);
    }

    // File > Open with path chosen in the file dialog.
    void OpenByDialog(const std::string& path) {
        ScopedDialogScript files;
        files.QueueFile(path);
        frame->GetCommands().Execute(res::ID_FILE_OPEN_FILE);
        // Guards the index below. In a helper, ASSERT leaves the helper only, so a calling test
        // goes on and has to check the number of documents itself.
        ASSERT_EQ(files.FileRequests().size(), 1u);
        EXPECT_EQ(files.FileRequests()[0].title, "Open file ");
        // Compared with the application's own builder, so a format added there needs no change
        // here.
        EXPECT_EQ(files.FileRequests()[0].filter, CVelmoraApp::BuildOpenFilter());
    }

    // The Window menu of the menu bar as it opens; null when the bar has none.
    QMenu* OpenWindowMenu() const {
        const QList<QAction*> popups = frame->m_wndMenuBar->findChild<QMenuBar*>()->actions();
        const auto named =
            std::find_if(popups.begin(), popups.end(), [](QAction* a) { return a->text() == "&Window"; });
        if (named == popups.end()) return nullptr;
        QMenu* window = (*named)->menu();
        // The popup is never shown. Sending the signal by hand runs whatever prepares the list
        // when the menu opens, so callers must fetch the menu again through this helper after
        // documents have changed.
        emit window->aboutToShow();
        return window;
    }

    // Puts a picture into the test's folder and returns its path. The ending of the name selects
    // the encoder. A failed write is reported without stopping, and the path is returned all the
    // same.
    std::string Write(const std::string& name, const cv::Mat& picture) {
        const std::string path = (folder.Path() / name).string();
        EXPECT_TRUE(cv::imwrite(path, picture, {}));
        return path;
    }
};

}  // namespace

TEST_F(DocumentWindows, FileNewGivesOneWhiteDocumentInItsWindow) {
    EXPECT_EQ(CVelmoraDoc::GetActiveDoc(), nullptr);
    EXPECT_EQ(CVelmoraView::GetView(), nullptr);
    NewImageByDialog();
    ASSERT_EQ(Documents(), 1);
    CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_matSource.size(), cv::Size(640, 480));
    // countNonZero accepts one channel only, so reshape(1) views the 640 three-channel columns as
    // 1920 single ones. The comparison yields a non-zero element wherever a byte differs from 255;
    // a count of 0 means that every byte is white.
    EXPECT_EQ(cv::countNonZero(doc->m_matSource.reshape(1) != 255), 0);
    EXPECT_EQ(doc->GetTitle(), "Untittled1");
    EXPECT_EQ(doc->m_strImageName, "Untittled1.Unknown(Not Set)");
    EXPECT_EQ(doc->m_nBitsPerPixel, 24);
    EXPECT_EQ(frame->m_nDocCount, 1);
    // Holds the number for the next proposal, not the number of images made: 2 once "Untittled1"
    // exists.
    EXPECT_EQ(frame->m_nNewDocCounter, 2);
    EXPECT_EQ(frame->m_nNewImageWidth, 640);
    EXPECT_EQ(frame->m_clrNewImage, 0xFFFFFFu);

    CVelmoraView* view = CVelmoraView::GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->m_sizeImage, cv::Size(640, 480));
    EXPECT_EQ(cv::norm(view->m_matImage, doc->m_matSource, cv::NORM_INF), 0.0);
    // Equal pixels at a different address: the view works on a copy of its own, so a change to its
    // picture leaves the document's source alone.
    EXPECT_NE(view->m_matImage.data, doc->m_matSource.data);
    EXPECT_EQ(frame->GetMdiArea()->activeSubWindow()->windowTitle(), "Untittled1");
    EXPECT_EQ(frame->windowTitle(), "Velmora Corvessa - Untittled1");

    EXPECT_TRUE(frame->m_wndNavigatorTabs->isTabEnabled(0));
    EXPECT_TRUE(frame->m_wndNavigatorTabs->isTabEnabled(1));
    EXPECT_EQ(MenuTitles(),
              (QStringList{"&File", "&Edit", "&View", "Drawing", "Image", "Filter", "&Tooling", "&Window", "&Help"}));
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), " 100%");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 640 wide and 480 high");

    // The second proposal counts on; Cancel changes nothing.
    ScopedModalScript script;
    // The proposed name can be read only while the dialog is open, so this check sits inside the
    // script and runs during Execute below.
    script.Queue([](ModalDialog& d) {
        auto* name = qobject_cast<QLineEdit*>(FindControl(&d, NewImageDialog::IDC_FILE_NAME));
        EXPECT_EQ(name->text(), "Untittled2");
        PressButton(d, ModalDialog::IDCANCEL);
    });
    frame->GetCommands().Execute(res::ID_FILE_NEW_IMAGE);
    EXPECT_EQ(Documents(), 1);
    // A cancelled dialog does not use up its number, so the next one would propose "Untittled2"
    // again.
    EXPECT_EQ(frame->m_nNewDocCounter, 2);
}

// ID_FILE_NEW is run here with no dialog answer queued. It ends in the message, and the count and
// the short menu bar are those of a frame without documents.
TEST_F(DocumentWindows, FrameworkNewBeforeAnyRequestMakesNoDocument) {
    ScopedMessageRecorder messages;
    frame->GetCommands().Execute(res::ID_FILE_NEW);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"New Image is no good"});
    EXPECT_EQ(Documents(), 0);
    EXPECT_EQ(frame->m_nDocCount, 0);
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View", "&Tooling", "&Help"}));
}

// A new image that fails is closed like any document: when no other is open
// the navigator's groups are disabled again and the status texts emptied.
TEST_F(DocumentWindows, FailedNewImageGoesThroughTheCloseStep) {
    struct Case {
        const char* label;
        bool otherDocument;
        int command;  // Ctrl+N, or File > New with a width of 0
    };
    const Case cases[] = {
        {"Ctrl+N at start-up", false, res::ID_FILE_NEW},
        {"a width of 0", false, res::ID_FILE_NEW_IMAGE},
        {"a width of 0 beside another document", true, res::ID_FILE_NEW_IMAGE},
    };
    // The order of the cases matters. The third leaves a document open, and a case expecting none
    // would fail after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.otherDocument) NewImageByDialog();
        // Puts a text into the pane by hand; without it the later check for an empty pane would
        // also hold if nothing had been reset.
        frame->SetFileTypeText("PNG");
        // Declared outside the branch so that it still exists when the command runs. For Ctrl+N it
        // stays empty, as no dialog is to be answered.
        ScopedModalScript script;
        if (c.command == res::ID_FILE_NEW_IMAGE)
            script.Queue([](ModalDialog& d) {
                qobject_cast<QLineEdit*>(FindControl(&d, NewImageDialog::IDC_WIDTH))->setText("0");
                PressButton(d, ModalDialog::IDOK);
            });
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(c.command);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"New Image is no good"});
        EXPECT_EQ(Documents(), c.otherDocument ? 1 : 0);
        // The frame's own count must not keep the failed document, neither with another one open
        // nor without.
        EXPECT_EQ(frame->m_nDocCount, Documents());
        EXPECT_EQ(frame->m_wndNavigatorTabs->isTabEnabled(0), c.otherDocument);
        EXPECT_EQ(frame->m_wndNavigatorTabs->isTabEnabled(1), c.otherDocument);
        if (!c.otherDocument) {
            EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), "");
        }
    }
}

// The portable pictures the open dialog offers have their type in the
// status bar, also when the image view shows again, and in the report.
TEST_F(DocumentWindows, OpenedFilesShowTheirTypeAndSize) {
    // Each content is the plain-text form of its format: the magic number, width 3 and height 2,
    // the maximum value 255 for P2 and P3, then the samples.
    const struct {
        const char* name;
        const char* content;
        const char* type;
    } portable[] = {
        {"tiny.pbm", "P1\n3 2\n0 1 0\n1 0 1\n", "PBM"},
        {"tiny.pgm", "P2\n3 2\n255\n0 100 200\n50 150 250\n", "PGM"},
        {"tiny.ppm", "P3\n3 2\n255\n0 0 0 9 9 9 1 2 3\n4 5 6 7 8 9 255 255 255\n", "PPM"},
    };
    for (const auto& c : portable) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.Path() / c.name).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the application reads it.
        std::ofstream(path, std::ios::binary) << c.content;
        // Documents stay open from round to round, so the expectation is relative. Three rounds
        // leave three documents, and the PNG below becomes the fourth.
        const int before = Documents();
        OpenByDialog(path);
        ASSERT_EQ(Documents(), before + 1);
        CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
        EXPECT_EQ(doc->GetTitle(), c.name);
        EXPECT_EQ(doc->m_strImageType, c.type);
        // The type is appended to the full file name, ending included: "tiny.pbm" becomes
        // "tiny.pbm.PBM".
        EXPECT_EQ(doc->m_strImageName, std::string(c.name) + "." + c.type);
        EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 3 wide and 2 high");
        CVelmoraView* view = ViewOf(doc);
        view->OnSetPatternMode(0);
        EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), std::string(" File Type is ") + c.type);
        view->BuildReportData();
        // The row is found by its label, so the test does not depend on where it stands in the
        // report.
        const auto typeRow = std::find_if(view->m_arrReport.begin(), view->m_arrReport.end(),
                                          [](const CReportDataPrinting& row) {
                                              return row.m_nKind == REPORT_ROW_ITEM && row.m_strCol[0] == "Image type";
                                          });
        // Must stop the test here, because the next line dereferences the iterator.
        ASSERT_NE(typeRow, view->m_arrReport.end());
        EXPECT_EQ(typeRow->m_strCol[1], c.type);
    }

    // cv::Mat takes rows before columns: 30 rows of 40 columns give the "40 wide and 30 high"
    // expected below.
    const std::string png = Write("photo.png", cv::Mat(30, 40, CV_8UC3, cv::Scalar(0, 128, 255)));
    OpenByDialog(png);
    ASSERT_EQ(Documents(), 4);
    CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    EXPECT_EQ(doc->m_strImageType, "PNG");
    EXPECT_EQ(doc->m_strImageName, "photo.png.PNG");
    EXPECT_EQ(doc->m_bPatternMode, 0);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is PNG");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 40 wide and 30 high");
    EXPECT_EQ(frame->m_pProgressCtrl->maximum(), 300);
}

// A camera photo tagged with orientation 6 was taken with the camera turned:
// it is shown turned a quarter clockwise, upright.
TEST_F(DocumentWindows, PhotoIsShownUprightByItsOrientationTag) {
    // Stored 32 x 16, black left half: upright the black half is on top.
    cv::Mat stored(16, 32, CV_8UC3, cv::Scalar::all(255));
    // The end of colRange is exclusive: columns 0 to 15 of the 32 turn black.
    stored.colRange(0, 16).setTo(cv::Scalar::all(0));
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", stored, jpeg));
    // An APP1 segment after the start marker: "Exif", a big-endian header
    // and one entry, orientation (0x0112), a short of value 6.
    const uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
                            'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
                            0x00, 0x01,
                            0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00};
    // The start marker is two bytes long, hence the offset. The pixels remain stored lying down;
    // only the inserted tag tells that the photo has to be turned.
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    const std::string path = (folder.Path() / "photo.jpg").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));

    OpenByDialog(path);
    ASSERT_EQ(Documents(), 1);
    const cv::Mat& image = CVelmoraDoc::GetActiveDoc()->m_matSource;
    // cv::Size names the width first: the quarter turn makes 16 wide and 32 high out of 32 x 16.
    ASSERT_EQ(image.size(), cv::Size(16, 32));
    // Indexed by row, then column. Row 4 lies in the black upper half and row 27 in the white
    // lower half, both well away from the border at row 16. The limits 40 and 215 leave room for
    // JPEG loss. A turn the other way would swap the two halves and fail both checks.
    EXPECT_LT(image.at<cv::Vec3b>(4, 8)[1], 40);
    EXPECT_GT(image.at<cv::Vec3b>(27, 8)[1], 215);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 16 wide and 32 high");
}

TEST_F(DocumentWindows, AFileThatIsOpenAlreadyIsActivated) {
    const std::string png = Write("once.png", cv::Mat(3, 3, CV_8UC3, cv::Scalar::all(9)));
    OpenByDialog(png);
    CVelmoraDoc* first = CVelmoraDoc::GetActiveDoc();
    // Moves the activation away from the first document; otherwise its return below would prove
    // nothing.
    NewImageByDialog();
    ASSERT_EQ(Documents(), 2);
    EXPECT_NE(CVelmoraDoc::GetActiveDoc(), first);

    // The same file by another way of writing its path.
    OpenByDialog((folder.Path() / "." / "once.png").string());
    // Joining path parts does not normalise them, so the request contained an extra "." element.
    // Comparing the two paths as text would have let in a third document.
    EXPECT_EQ(Documents(), 2);
    EXPECT_EQ(CVelmoraDoc::GetActiveDoc(), first);
    EXPECT_EQ(frame->m_nDocCount, 2);
}

TEST_F(DocumentWindows, FilesThatCannotBeReadMakeNoDocument) {
    const std::string good = Write("good.png", cv::Mat(20, 20, CV_8UC3, cv::Scalar::all(1)));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<uint8_t> cutPhoto = ReadFixture("windowmodel/chelsea-cut.jpg");
    // Four ways to fail: text under a picture's name, a PNG without its last 20 bytes, an empty
    // file and a photo cut short. The unsigned subtraction needs a file longer than 20 bytes,
    // which the PNG signature and header chunk alone exceed.
    const std::pair<const char*, std::string> files[] = {
        {"letter.png", "Dear reader, this is plain text.\n"},
        {"truncated.png", bytes.substr(0, bytes.size() - 20)},
        {"nothing.png", ""},
        {"cut.jpg", std::string(cutPhoto.begin(), cutPhoto.end())},
    };
    for (const auto& [name, content] : files) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << content;
        // A new recorder for each round, so that exactly one message is expected every time.
        ScopedMessageRecorder messages;
        OpenByDialog(path);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNotAnImage}) << name;
        EXPECT_EQ(Documents(), 0) << name;
        EXPECT_EQ(frame->m_nDocCount, 0) << name;
        EXPECT_FALSE(frame->m_wndNavigatorTabs->isTabEnabled(0)) << name;
        EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty()) << name;
        // A file that failed to open must not be offered again under the recent files.
        EXPECT_TRUE(frame->GetRecentFileList().Entries().empty()) << name;
    }
}

// A native pattern file, which the program writes for other programs, is
// told as what it is, whatever the letter case of its ending and whether it
// is whole; it makes no document.
TEST_F(DocumentWindows, ANativePatternFileIsToldAsOneTheProgramCannotOpen) {
    NativePatternHeader header;
    header.m_fSheetWidth = header.m_fSheetHeight = 1000.0f;
    // The two empty lists give a pattern with nothing but its header, which is enough to be told
    // as a native file.
    const std::vector<uint8_t> plain = native_pattern::ArchiveBytes(header, {}, {});
    const std::string written = (folder.Path() / "pattern.vlm").string();
    ASSERT_TRUE(native_pattern::WriteFile(written, folder.Path() / "plain", plain));
    std::ifstream in(written, std::ios::binary);
    // Read into memory before the loop, because the first round writes to the same path again.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The type is spelled out in the first element only and the others take it from there, so
    // whichever case stands first has to name it. The cases cover a lower-case ending, an
    // upper-case one after a name with blanks and non-ASCII letters, and a mixed one on half a
    // file.
    for (const auto& [name, content] : {std::pair<std::string, std::string>{"pattern.vlm", bytes},
                                        {"Grüße Muster ñ 1.VLM", bytes},
                                        {"cut.Vlm", bytes.substr(0, bytes.size() / 2)}}) {
        SCOPED_TRACE(name);
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << content;
        ScopedMessageRecorder messages;
        OpenByDialog(path);
        // The message has to name the file by its path in the quoted form that QuotedPath gives,
        // also for the non-ASCII name.
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"This is a native pattern file (VLM):\n" + QuotedPath(path) +
                                           "\nThe program writes these files for other programs to convert into "
                                           "drawings, and cannot open them. Open the picture or the project (VLX) "
                                           "of the pattern instead."});
        EXPECT_EQ(Documents(), 0);
        EXPECT_EQ(frame->m_nDocCount, 0);
        EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(frame->GetRecentFileList().Entries().empty());
    }
}

TEST_F(DocumentWindows, PastedScreenshotIsCappedAtTenThousandPixels) {
    // The paste action takes its state from the clipboard when OnIdle runs, so OnIdle is called
    // before each look at it.
    frame->OnIdle();
    EXPECT_FALSE(frame->GetCommands().Action(res::ID_PASTE_FROM_PRINT_SCREEN)->isEnabled());

    QImage shot(12000, 8000, QImage::Format_RGB888);
    shot.fill(QColor(200, 100, 50));
    QGuiApplication::clipboard()->setImage(shot);
    // Drops the test's own reference to the picture. QImage shares its data, and this one takes
    // 12000 x 3 x 8000 bytes, 288 MB.
    shot = QImage();
    frame->OnIdle();
    ASSERT_TRUE(frame->GetCommands().Action(res::ID_PASTE_FROM_PRINT_SCREEN)->isEnabled());

    ScopedMessageRecorder messages;
    frame->GetCommands().Execute(res::ID_PASTE_FROM_PRINT_SCREEN);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The Image from screenshot will be resize to 10000px as maximum pixel !"});
    ASSERT_EQ(Documents(), 1);
    CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    // The longer side is brought down to 10000 and the other follows in proportion: 8000 x 10000 /
    // 12000 = 6666.67, rounded to 6667.
    EXPECT_EQ(doc->m_matSource.size(), cv::Size(10000, 6667));
    // The middle pixel, by row and column. The document stores blue first, so the colour (200,
    // 100, 50) is read back as (50, 100, 200).
    EXPECT_EQ(doc->m_matSource.at<cv::Vec3b>(3333, 5000), cv::Vec3b(50, 100, 200));
    EXPECT_EQ(doc->GetTitle(), "Untittled1");
    EXPECT_EQ(frame->m_nNewImageWidth, 10000);
    EXPECT_EQ(frame->m_nNewImageHeight, 6667);
    EXPECT_EQ(frame->m_bPasteImage, 0);
    // A pasted picture takes its name and number from the same counter as File > New.
    EXPECT_EQ(frame->m_nNewDocCounter, 2);
}

TEST_F(DocumentWindows, ClosingTheLastDocumentResetsTheNavigatorAndPanes) {
    NewImageByDialog();
    OpenByDialog(Write("second.bmp", cv::Mat(5, 7, CV_8UC3, cv::Scalar::all(77))));
    ASSERT_EQ(Documents(), 2);
    // Leaves the first page, so that index 0 after the last close shows a real reset.
    frame->m_wndNavigatorTabs->setCurrentIndex(1);

    // With one document remaining, the navigator groups stay enabled and the bar keeps the
    // document menus; the reset belongs to the last close alone.
    CloseActive();
    EXPECT_EQ(Documents(), 1);
    EXPECT_EQ(frame->m_nDocCount, 1);
    EXPECT_TRUE(frame->m_wndNavigatorTabs->isTabEnabled(0));
    EXPECT_TRUE(frame->m_wndNavigatorTabs->isTabEnabled(1));
    EXPECT_TRUE(MenuTitles().contains("&Window"));

    CloseActive();
    EXPECT_EQ(Documents(), 0);
    EXPECT_EQ(frame->m_nDocCount, 0);
    EXPECT_EQ(CVelmoraDoc::GetActiveDoc(), nullptr);
    EXPECT_EQ(frame->m_wndNavigatorTabs->currentIndex(), 0);
    EXPECT_FALSE(frame->m_wndNavigatorTabs->isTabEnabled(0));
    EXPECT_FALSE(frame->m_wndNavigatorTabs->isTabEnabled(1));
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), "");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), "");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), "");
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View", "&Tooling", "&Help"}));
    EXPECT_EQ(frame->windowTitle(), "Velmora Corvessa");
}

TEST_F(DocumentWindows, WindowMenuListsTheDocuments) {
    NewImageByDialog();
    NewImageByDialog();
    QMenu* window = OpenWindowMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->actions().size(), 2);
    EXPECT_EQ(window->actions()[0]->text(), "&1 Untittled1");
    EXPECT_EQ(window->actions()[1]->text(), "&2 Untittled2");
    EXPECT_FALSE(window->actions()[0]->isChecked());
    // The check mark follows the active window, here the image made last.
    EXPECT_TRUE(window->actions()[1]->isChecked());
    // Choosing an entry activates its document, which is how the first one comes back to the
    // front.
    window->actions()[0]->trigger();
    EXPECT_EQ(CVelmoraDoc::GetActiveDoc()->GetTitle(), "Untittled1");
}

// Names show in the tabs and the Window menu as written, "&" included, a long
// one shortened with its whole name as the tooltip.
TEST_F(DocumentWindows, TabsAndTheWindowMenuShowNamesAsWritten) {
    const cv::Mat picture(30, 40, CV_8UC3, cv::Scalar(20, 200, 90));
    // 12 characters up to the blank, 184 times "x" and 4 for the ending make the 200.
    const std::string longName = "Tom & Jerry " + std::string(184, 'x') + ".bmp";  // 200 bytes
    OpenByDialog(Write("Tom & Jerry.bmp", picture));
    OpenByDialog(Write(longName, picture));
    ASSERT_EQ(Documents(), 2);
    // 32 characters as shown: the first 16 of the name, the ellipsis U+2026 and the last 15. The
    // doubled "&" is the escape for a single one and counts once.
    const QString shortened = "Tom && Jerry xxxx" + QString(QChar(0x2026)) + QString(11, 'x') + ".bmp";

    auto* tabs = frame->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Tom && Jerry.bmp");
    EXPECT_EQ(tabs->tabText(1), shortened);

    QMenu* window = OpenWindowMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->actions().size(), 2);
    EXPECT_EQ(window->actions()[0]->text(), "&1 Tom && Jerry.bmp");
    EXPECT_EQ(window->actions()[1]->text(), "&2 " + shortened);
    // A QMenu keeps the tooltips of its actions hidden unless this is switched on, and the full
    // name would then be out of reach.
    EXPECT_TRUE(window->toolTipsVisible());
    EXPECT_EQ(Readable(window->actions()[0]->toolTip()), "Tom & Jerry.bmp");
    EXPECT_EQ(Readable(window->actions()[1]->toolTip()), longName);
    for (int i = 0; i < 2; ++i) {
        // An unescaped "&" in a name would turn up here as a shortcut. The tabs must have none,
        // and the menu entries only their numbers, Alt+1 and Alt+2.
        EXPECT_EQ(QKeySequence::mnemonic(tabs->tabText(i)), QKeySequence()) << i;
        EXPECT_EQ(QKeySequence::mnemonic(window->actions()[i]->text()), QKeySequence(Qt::ALT | (Qt::Key_1 + i))) << i;
    }
}

TEST_F(DocumentWindows, DocumentFileMenuOffersTheSaveCommands) {
    NewImageByDialog();
    QMenu* file = frame->m_wndMenuBar->findChild<QMenuBar*>()->actions()[0]->menu();
    std::vector<int> ids;
    // A separator has no command and yields 0, so the zeros in the expected list mark the
    // separators.
    for (QAction* a : file->actions()) ids.push_back(CommandTable::CommandOf(a));
    using namespace res;
    EXPECT_EQ(ids, (std::vector<int>{ID_FILE_NEW_IMAGE, ID_FILE_OPEN_FILE, ID_PASTE_FROM_PRINT_SCREEN, 0, ID_SAVE_IMAGE,
                                     ID_SAVE_AS_IMAGE, ID_SAVE_AS_VLM, 0, ID_SAVE_PROJECT, ID_SAVE_PROJECT_AS, 0,
                                     ID_SETTING_PREFERENCE, 0, ID_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0,
                                     ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE1 + 2,
                                     ID_FILE_MRU_FILE1 + 3, ID_FILE_MRU_FILE1 + 4, 0, ID_APP_EXIT}));
    QAction* vlm = frame->GetCommands().Action(res::ID_SAVE_AS_VLM);
    EXPECT_EQ(vlm->text(), "Save As VLM Format");
    EXPECT_EQ(vlm->statusTip(), "Save file in VLM format");
}

TEST_F(DocumentWindows, ViewPaintsTheImageCentredOnTheBackground) {
    OpenByDialog(Write("red.png", cv::Mat(10, 16, CV_8UC3, cv::Scalar(0, 0, 255))));
    CVelmoraView* view = CVelmoraView::GetView();
    ASSERT_NE(view, nullptr);
    // grab() makes the view paint, so the origin is read after it and belongs to the picture in
    // hand.
    const QImage shown = view->grab().toImage();
    const cv::Point origin = view->m_ptImageOrigin;
    // Integer division: when the space left over is odd, the image sits half a pixel towards the
    // top left.
    EXPECT_EQ(origin, cv::Point((view->width() - 16) / 2, (view->height() - 10) / 2));
    EXPECT_EQ(view->m_ptDrawOrigin, origin);
    EXPECT_EQ(shown.pixelColor(origin.x, origin.y), QColor(255, 0, 0));
    // The last pixel of a 16 x 10 image is at offset (15, 9). Together with the first pixel and
    // the two neighbours just outside it fixes place and size. pixelColor counts device pixels, so
    // the test relies on a scale of 1.
    EXPECT_EQ(shown.pixelColor(origin.x + 15, origin.y + 9), QColor(255, 0, 0));
    EXPECT_NE(shown.pixelColor(origin.x - 1, origin.y), QColor(255, 0, 0));
    EXPECT_NE(shown.pixelColor(origin.x + 16, origin.y + 9), QColor(255, 0, 0));
    // The bar is still full straight after painting and goes back to 0 only once pending events
    // are handled, so the order of these checks matters.
    EXPECT_EQ(frame->m_pProgressCtrl->value(), 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_pProgressCtrl->value(), 0);
}

TEST_F(DocumentWindows, ClosingTheMainWindowClosesTheDocuments) {
    NewImageByDialog();
    NewImageByDialog();
    frame->close();
    // Windows marked for later deletion go only when their posted delete events are delivered. No
    // event loop runs here, so these are sent by hand before looking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(Documents(), 0);
}

namespace {

// The entries of a popup: a command's number, "-" for a separator and the
// title of a submenu in brackets.
std::vector<std::string> Entries(const QMenu* menu) {
    std::vector<std::string> entries;
    for (QAction* a : menu->actions()) {
        // Asked first, because a separator would otherwise fall through to the last branch and be
        // listed as a command number.
        if (a->isSeparator())
            entries.push_back("-");
        else if (a->menu())
            entries.push_back("[" + a->text().toStdString() + "]");
        else
            entries.push_back(std::to_string(CommandTable::CommandOf(a)));
    }
    return entries;
}

}  // namespace

// The document's "Tooling" popup holds the library editors, the sheet's
// material property, the statistic report and the template commands;
// "Filter" ends with the quick filters after a separator below "Pixel
// Dislocation".
TEST_F(DocumentWindows, DocumentToolingAndFilterPopupsInTheirOrder) {
    NewImageByDialog();
    using namespace res;
    // Turns a command into the same text that Entries produces, so that both sides compare as
    // strings.
    const auto id = [](int command) { return std::to_string(command); };
    const struct {
        const char* popup;
        std::vector<std::string> entries;
    } popups[] = {
        {"&Tooling",
         {"[Tool Database]", id(ID_MATERIAL_DATABASE), id(ID_MATERIAL_PROPERTY), id(ID_TOOLING_STATISTIC), "-",
          id(ID_DEFAULT_TEMPLATE), id(ID_SET_TEMPLATE_AS_DEFAULT)}},
        {"Filter",
         {"[Pixel Manipulation]", "[Pixel Dislocation]", "-", id(ID_QUICK_BLUR), id(ID_QUICK_SHARP),
          id(ID_QUICK_SPHERE), id(ID_QUICK_SWIRL), id(ID_QUICK_MOIRE), id(ID_QUICK_WAVE), id(ID_QUICK_BACKWARP),
          id(ID_QUICK_EMBOSS), id(ID_QUICK_EDGE_DETECTION)}},
    };
    const QList<QAction*> bar = frame->m_wndMenuBar->findChild<QMenuBar*>()->actions();
    for (const auto& p : popups) {
        const auto named = std::find_if(bar.begin(), bar.end(), [&](QAction* a) { return a->text() == p.popup; });
        // Stops at a missing popup, since the next line dereferences the iterator.
        ASSERT_NE(named, bar.end()) << p.popup;
        EXPECT_EQ(Entries((*named)->menu()), p.entries) << p.popup;
    }
    CommandTable& commands = frame->GetCommands();
    // The blank at the end belongs to the menu text.
    EXPECT_EQ(commands.Action(res::ID_MATERIAL_PROPERTY)->text(), "Material Property ");
    EXPECT_EQ(commands.Action(res::ID_DEFAULT_TEMPLATE)->text(), "Default Template");
    EXPECT_EQ(commands.Action(res::ID_SET_TEMPLATE_AS_DEFAULT)->text(), "Set Current As Default");
}
