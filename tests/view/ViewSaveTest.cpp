#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include "ViewTestSupport.h"
#include "datafiles/NativePatternFile.h"
#include "platform/core/ShortNames.h"
#include "windowmodel/ResourceTables.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MdiArea.h"
#include "view/SaveImageDialog.h"

namespace {

class ViewSave : public ViewTest {
protected:
    // The pattern of the photo with three round tools.
    void Generate() {
        SelectThreeTools();
        EnterPatternMode();
        Execute(res::ID_VIEW_FIT_ON_SCREEN);
        view->OnGeneratePattern();
        ASSERT_FALSE(doc->m_Perf.m_listHits.empty());
    }
};

}  // namespace

// The edited image saved under a new name becomes the document's image: its
// path, title and type change (the document's tab and the main window's title
// show the new name), and the saved picture reads back equal (BMP) or close
// (JPEG) to the working image.
TEST_F(ViewSave, SaveAsImageWritesTheWorkingImage) {
    view->m_matImage.setTo(cv::Scalar(10, 200, 30));
    const struct {
        const char* name;
        const char* type;
        double tolerance;
    } cases[] = {{"edited.bmp", "BMP", 0}, {"edited.jpg", "JPEG", 3}, {"edited.jpeg", "JPEG", 3}};
    for (const auto& c : cases) {
        ScopedDialogScript files;
        files.QueueFile(folder.File(c.name).string());
        Execute(res::ID_SAVE_AS_IMAGE);
        ASSERT_EQ(files.FileRequests().size(), 1u);
        EXPECT_EQ(files.FileRequests()[0].title, "Save Image file ");
        EXPECT_EQ(files.FileRequests()[0].filter, "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpeg)|*.jpeg||");
        const cv::Mat saved = cv::imread(folder.File(c.name).string(), cv::IMREAD_COLOR);
        ASSERT_EQ(saved.size(), cv::Size(300, 200)) << c.name;
        EXPECT_LE(cv::norm(saved, view->m_matImage, cv::NORM_INF), c.tolerance) << c.name;
        EXPECT_EQ(doc->GetTitle(), c.name);
        EXPECT_EQ(doc->m_strImageType, c.type);
        const QTabBar* tabs = frame->GetMdiArea()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), c.name);
        EXPECT_EQ(frame->windowTitle().toStdString(), "Velmora Corvessa - " + std::string(c.name));
        EXPECT_EQ(doc->m_strImagePath, folder.File(c.name).string());
        EXPECT_EQ(doc->m_strImageName, std::string(c.name) + "." + c.type);
        EXPECT_EQ(cv::norm(doc->m_matSource, view->m_matImage, cv::NORM_INF), 0);
    }
}

// After Save As Image the document is the picture saved: opening that file
// again finds it, and opening the file it came from opens that file anew.
TEST_F(ViewSave, SaveAsImageMakesTheSavedPictureTheDocumentsFile) {
    ScopedDialogScript files;
    files.QueueFile(folder.File("renamed.bmp").string());
    Execute(res::ID_SAVE_AS_IMAGE);
    DocumentTemplate& documents = m_app->GetDocumentTemplate();
    EXPECT_EQ(documents.OpenDocumentFile(folder.File("renamed.bmp").string()), doc);
    CVelmoraDoc* original = documents.OpenDocumentFile(folder.File("chelsea.jpg").string());
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original, doc);
    EXPECT_EQ(original->GetTitle(), "chelsea.jpg");
}

// A save that cannot be done says so, once, and leaves the document as it
// was.
TEST_F(ViewSave, FailedOrRefusedSavesChangeNothing) {
    const std::string title = doc->GetTitle(), path = doc->m_strImagePath;
    const cv::Mat source = doc->m_matSource.clone();
    view->m_matImage.setTo(cv::Scalar(0, 0, 255));
    doc->m_nUndoCount = 2;
    const std::string missing = (folder.Path() / "missing" / "picture.bmp").string();
    const std::filesystem::path pipe = folder.File("pipe.bmp");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const struct {
        std::string chosen;
        std::vector<std::string> messages;
    } cases[] = {
        {folder.File("picture.png").string(), {"The image extension is not recognized!"}},
        {folder.File("photo.v2.png").string(), {"The image extension is not recognized!"}},
        {folder.File("plaque 1.5 mm.gif").string(), {"The image extension is not recognized!"}},
        {missing, {"The file cannot be written:\n" + missing + "\nIts folder does not exist."}},
        {pipe.string(),
         {pipe.string() + " already exists.\nDo you want to replace it?",
          "This is not a regular file and cannot be replaced:\n" + pipe.string()}},
    };
    for (const auto& c : cases) {
        ScopedDialogScript files;
        files.QueueFile(c.chosen);
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_EQ(doc->GetTitle(), title);
        EXPECT_EQ(doc->m_strImagePath, path);
        EXPECT_EQ(doc->m_nUndoCount, 2);
        EXPECT_EQ(cv::norm(doc->m_matSource, source, cv::NORM_INF), 0);
        EXPECT_EQ(std::filesystem::exists(c.chosen), c.chosen == pipe.string());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// An image opened from a JPEG file is written over it, and nothing before
// the save can be undone. One from a PNG file is not: Save Image asks for a
// new name instead.
TEST_F(ViewSave, SaveImageWritesOverItsOwnFileForBitmapsAndJpegOnly) {
    view->m_matImage.setTo(cv::Scalar(90, 90, 90));
    doc->m_nUndoCount = 3;
    Execute(res::ID_SAVE_IMAGE);
    const cv::Mat saved = cv::imread(folder.File("chelsea.jpg").string(), cv::IMREAD_COLOR);
    EXPECT_LE(cv::norm(saved, cv::Mat(200, 300, CV_8UC3, cv::Scalar(90, 90, 90)), cv::NORM_INF), 2);
    EXPECT_EQ(doc->m_nUndoCount, 0);
    EXPECT_EQ(cv::norm(doc->m_matSource, view->m_matImage, cv::NORM_INF), 0);

    ASSERT_TRUE(cv::imwrite(folder.File("flat.png").string(), cv::Mat(20, 30, CV_8UC3, cv::Scalar(1, 2, 3))));
    CVelmoraDoc* png = m_app->GetDocumentTemplate().OpenDocumentFile(folder.File("flat.png").string());
    ASSERT_NE(png, nullptr);
    const auto before = std::filesystem::last_write_time(folder.File("flat.png"));
    ScopedDialogScript files;
    files.QueueFile(std::nullopt);
    Execute(res::ID_SAVE_IMAGE);
    ASSERT_EQ(files.FileRequests().size(), 1u);
    EXPECT_EQ(files.FileRequests()[0].title, "Save Image file ");
    EXPECT_EQ(std::filesystem::last_write_time(folder.File("flat.png")), before);
}

// Save Image encodes by the type of the picture, not by its file's ending:
// endings without an encoder of their own (".jfif", ".rle") are written as
// JPEG and BMP as well.
TEST_F(ViewSave, SaveImageWritesThePictureInItsOwnFormatWhateverTheEnding) {
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(cv::imencode(".bmp", cv::Mat(20, 30, CV_8UC3, cv::Scalar(1, 2, 3)), bitmap));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* type;
        std::vector<uint8_t> signature;
        double tolerance;
    } cases[] = {
        {"photo.jfif", ReadFixture("view/chelsea.jpg"), "JFIF", {0xFF, 0xD8}, 3},
        {"photo.JPG", ReadFixture("view/chelsea.jpg"), "JPG", {0xFF, 0xD8}, 3},
        {"flat.rle", bitmap, "RLE", {'B', 'M'}, 0},
        {"flat.dib", bitmap, "DIB", {'B', 'M'}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, c.bytes);
        CVelmoraDoc* opened = m_app->GetDocumentTemplate().OpenDocumentFile(folder.File(c.name).string());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->m_strImageType, c.type);
        CVelmoraView* own = CVelmoraView::GetView();
        own->m_matImage.setTo(cv::Scalar(40, 140, 240));
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_IMAGE);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        const std::vector<uint8_t> saved = folder.Read(c.name);
        ASSERT_GE(saved.size(), 2u);
        EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 2), c.signature);
        const cv::Mat picture = cv::imdecode(saved, cv::IMREAD_COLOR);
        ASSERT_EQ(picture.size(), own->m_matImage.size());
        EXPECT_LE(cv::norm(picture, own->m_matImage, cv::NORM_INF), c.tolerance);
    }
}

// Save Image and Save As Image replace the file behind a link, keep the
// file's permissions, and refuse a file the user may not write, changing
// nothing.
TEST_F(ViewSave, SavesReplaceTheRealFileWithItsPermissionsOrRefuseIt) {
    namespace fs = std::filesystem;
    const std::vector<uint8_t> jpeg = ReadFixture("view/chelsea.jpg");
    fs::create_directory(folder.File("real"));
    const struct {
        const char* name;
        int command;
        fs::perms mode;
        bool link;
        bool written;
    } cases[] = {
        {"own.jpg", res::ID_SAVE_IMAGE, fs::perms(0640), false, true},
        {"linked.jpg", res::ID_SAVE_IMAGE, fs::perms(0604), true, true},
        {"copy.bmp", res::ID_SAVE_AS_IMAGE, fs::perms(0600), false, true},
        {"linkedcopy.jpg", res::ID_SAVE_AS_IMAGE, fs::perms(0660), true, true},
        {"locked.jpg", res::ID_SAVE_IMAGE, fs::perms(0444), false, false},
        {"lockedlink.jpg", res::ID_SAVE_IMAGE, fs::perms(0444), true, false},
        {"lockedcopy.bmp", res::ID_SAVE_AS_IMAGE, fs::perms(0444), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path real = folder.File("real") / c.name;
        folder.Write((fs::path("real") / c.name).string(), jpeg);
        fs::permissions(real, c.mode);
        const fs::path path = c.link ? folder.File(c.name) : real;
        if (c.link) fs::create_symlink(real, path);
        CVelmoraDoc* opened = m_app->GetDocumentTemplate().OpenDocumentFile(path.string());
        ASSERT_NE(opened, nullptr);
        CVelmoraView* own = CVelmoraView::GetView();
        own->m_matImage.setTo(cv::Scalar(40, 140, 240));
        opened->m_nUndoCount = 1;
        const std::string title = opened->GetTitle();

        ScopedDialogScript files;
        if (c.command == res::ID_SAVE_AS_IMAGE) files.QueueFile(path.string());
        ScopedMessageRecorder messages;
        {
            const ScopedOrdinaryFileRights ordinaryUser;
            Execute(c.command);
        }
        std::vector<std::string> expected;
        if (c.command == res::ID_SAVE_AS_IMAGE)
            expected.push_back(QuotedPath(path.string()) + " already exists.\nDo you want to replace it?");
        if (!c.written) expected.push_back("The file cannot be written:\n" + real.string() + "\nIt is read-only.");
        EXPECT_EQ(messages.Texts(), expected);
        EXPECT_EQ(fs::is_symlink(path), c.link);
        EXPECT_EQ(fs::status(real).permissions(), c.mode);
        const std::vector<uint8_t> saved = folder.Read((fs::path("real") / c.name).string());
        if (c.written) {
            const cv::Mat picture = cv::imdecode(saved, cv::IMREAD_COLOR);
            ASSERT_EQ(picture.size(), own->m_matImage.size());
            EXPECT_LE(cv::norm(picture, own->m_matImage, cv::NORM_INF), 3);
            EXPECT_EQ(opened->m_nUndoCount, 0);
        } else {
            EXPECT_EQ(saved, jpeg);
            EXPECT_EQ(opened->m_nUndoCount, 1);
            EXPECT_EQ(opened->GetTitle(), title);
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("real")), fs::directory_iterator()), 7);
}

// A picture whose name is as long as the system allows is saved, new or
// over itself; a picture of another user in the user's group with a second
// hard link stays that one file, with its owner, group and mode.
TEST_F(ViewSave, SavesTakeTheLongestNamesAndKeepTheUsersFile) {
    namespace fs = std::filesystem;
    const std::vector<uint8_t> jpeg = ReadFixture("view/chelsea.jpg");
    const fs::path user = folder.File("user");
    fs::create_directory(user);
    const struct {
        std::string name;
        int command;
        bool existing;  // another user's, with a second name
    } cases[] = {
        {LongestName('b', ".bmp"), res::ID_SAVE_AS_IMAGE, false},
        {LongestName('j', ".jpg"), res::ID_SAVE_AS_IMAGE, true},
        {LongestName('s', ".jpeg"), res::ID_SAVE_IMAGE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(250));
        const fs::path path = user / c.name;
        CVelmoraView* own = view;
        if (c.existing) {
            ASSERT_NO_FATAL_FAILURE(PlantFile(path, jpeg, kOtherUser, getegid(), 0664, user / "second"));
            ASSERT_NE(m_app->GetDocumentTemplate().OpenDocumentFile(path.string()), nullptr);
            own = CVelmoraView::GetView();
        }
        own->m_matImage.setTo(cv::Scalar(40, 140, 240));

        ScopedDialogScript files;
        if (c.command == res::ID_SAVE_AS_IMAGE) files.QueueFile(path.string());
        ScopedMessageRecorder messages;
        {
            const ScopedOrdinaryFileRights ordinaryUser;
            Execute(c.command);
        }
        std::vector<std::string> expected;
        if (c.existing && c.command == res::ID_SAVE_AS_IMAGE)
            expected.push_back(QuotedPath(path.string()) + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(messages.Texts(), expected);
        const cv::Mat picture = cv::imread(path.string(), cv::IMREAD_COLOR);
        ASSERT_EQ(picture.size(), own->m_matImage.size());
        EXPECT_LE(cv::norm(picture, own->m_matImage, cv::NORM_INF), 3);
        if (c.existing) {
            ExpectFileKept(path, kOtherUser, getegid(), 0664, user / "second");
            fs::remove(user / "second");
        }
        fs::remove(path);
        EXPECT_TRUE(fs::is_empty(user));
    }
}

// The pattern picture is no picture of the image: an edit of the image stays
// unsaved.
TEST_F(ViewSave, SavePatternPictureAtTheChosenSize) {
    Execute(res::ID_QUICK_BLUR);
    {
        ScopedMessageRecorder messages;
        EnterPatternMode();
        Execute(res::ID_SAVE_AS_IMAGE);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please Generate the Perforated Pattern first !"});
    }
    Generate();
    const cv::Size raster = view->m_sizeRaster, shown = view->m_sizeView;
    for (const char* name : {"pattern.bmp", "pattern.jpg"}) {
        ScopedDialogScript files;
        files.QueueFile(folder.File(name).string());
        ScopedModalScript sizes;
        sizes.Queue([](ModalDialog& d) {
            auto& dialog = static_cast<CSaveImageDialog&>(d);
            // The 1220 mm square sheet at one pixel per mm opens on "Largest".
            EXPECT_EQ(dialog.m_nImageWidth, 1000);
            EXPECT_EQ(dialog.m_arrPresetWidth[0], 447);
            PressButton(d, ModalDialog::IDOK);
        });
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        EXPECT_EQ(files.FileRequests().at(0).initialName, "chelsea_Pattern");
        EXPECT_EQ(files.FileRequests().at(0).filter, "JPEG files (*.jpeg)|*.jpeg|Bitmap files (*.bmp)|*.bmp||");
        const std::string format = std::string(name) == "pattern.bmp" ? "BMP" : "JPEG";
        // The sheet has more square millimetres than the picture may have pixels.
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"The Maximum Total pixels (Width x Height) of the Image size for saving the "
                                            "pattern will be reduced to 1000 x 1000 pixels ! ",
                                            "The Image has been saved in " + format + " Format."}));
        const cv::Mat saved = cv::imread(folder.File(name).string(), cv::IMREAD_COLOR);
        EXPECT_EQ(saved.size(), cv::Size(1000, 1000));
        // Hits drawn on the grey sheet.
        EXPECT_GT(cv::countNonZero(cv::Mat(saved.reshape(1) < 200)), 1000);
    }
    EXPECT_EQ(view->m_sizeRaster, raster);
    EXPECT_EQ(view->m_sizeView, shown);
    EXPECT_EQ(doc->GetTitle(), "chelsea.jpg");
    EXPECT_TRUE(doc->HasUnsavedEdits());
}

// A name typed without an extension is saved as the type chosen in the file
// dialog, with that type's extension, the image in image mode and the pattern
// in pattern mode; so is a name whose ending after its last dot names no
// picture type ("1.5 mm", "v2"). A typed extension still decides.
TEST_F(ViewSave, ABareNameIsSavedAsTheTypeChosen) {
    const std::vector<uint8_t> bmp = {'B', 'M'}, jpeg = {0xFF, 0xD8, 0xFF};
    struct Case {
        const char* typed;
        int filter;  // the entry chosen in the file dialog
        const char* file;
        const std::vector<uint8_t>& magic;
        const char* type;
    };
    const auto saved = [&](const Case& c) {
        const std::vector<uint8_t> bytes = folder.Read(c.file);
        EXPECT_TRUE(bytes.size() > c.magic.size() && std::equal(c.magic.begin(), c.magic.end(), bytes.begin()));
        return cv::imdecode(bytes, cv::IMREAD_COLOR);
    };
    // Image mode: "Bitmap Files" first, "JPEG Files" second.
    const Case imageCases[] = {
        {"my picture", 1, "my picture.bmp", bmp, "BMP"},
        {"my picture", 2, "my picture.jpeg", jpeg, "JPEG"},
        {"Grüße Bild ñ 1", 2, "Grüße Bild ñ 1.jpeg", jpeg, "JPEG"},
        {"Grüße Bild ñ 1", 1, "Grüße Bild ñ 1.bmp", bmp, "BMP"},
        {"typed.jpg", 1, "typed.jpg", jpeg, "JPEG"},
        {"plaque 1.5 mm", 1, "plaque 1.5 mm.bmp", bmp, "BMP"},
        {"plaque 1.5 mm", 2, "plaque 1.5 mm.jpeg", jpeg, "JPEG"},
        {"photo.v2", 2, "photo.v2.jpeg", jpeg, "JPEG"},
        {"plaque 1.5 mm.BMP", 2, "plaque 1.5 mm.BMP", bmp, "BMP"},
    };
    for (const Case& c : imageCases) {
        SCOPED_TRACE(std::string(c.typed) + " as entry " + std::to_string(c.filter));
        ScopedDialogScript files;
        files.QueueFile(folder.File(c.typed).string(), c.filter);
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        EXPECT_EQ(saved(c).size(), cv::Size(300, 200));
        EXPECT_EQ(doc->GetTitle(), c.file);
        EXPECT_EQ(doc->m_strImageType, c.type);
    }

    // Pattern mode: "JPEG files" first, "Bitmap files" second.
    Generate();
    const Case patternCases[] = {
        {"my pattern", 1, "my pattern.jpeg", jpeg, "JPEG"},
        {"my pattern", 2, "my pattern.bmp", bmp, "BMP"},
        {"Grüße Muster ñ 1", 1, "Grüße Muster ñ 1.jpeg", jpeg, "JPEG"},
        {"Grüße Muster ñ 1", 2, "Grüße Muster ñ 1.bmp", bmp, "BMP"},
        {"typed.bmp", 1, "typed.bmp", bmp, "BMP"},
        {"plaque 1.5 mm", 1, "plaque 1.5 mm.jpeg", jpeg, "JPEG"},
        {"plaque 1.5 mm", 2, "plaque 1.5 mm.bmp", bmp, "BMP"},
        {"pattern 0.8 x 2", 2, "pattern 0.8 x 2.bmp", bmp, "BMP"},
    };
    for (const Case& c : patternCases) {
        SCOPED_TRACE(std::string(c.typed) + " as entry " + std::to_string(c.filter));
        ScopedDialogScript files;
        files.QueueFile(folder.File(c.typed).string(), c.filter);
        ScopedModalScript sizes;
        sizes.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().back(), "The Image has been saved in " + std::string(c.type) + " Format.");
        EXPECT_EQ(saved(c).size(), cv::Size(1000, 1000));
    }
}

// In Qt's chooser, the type picked after the name was typed (or the proposed
// name kept) leaves the name as typed but for a picture extension it ends in,
// which becomes the type's; the picture is saved as that type, on both pages.
// A name of only an extension is refused and nothing is written.
TEST_F(ViewSave, TheTypePickedAfterTheNameKeepsTheName) {
    const std::vector<uint8_t> bmp = {'B', 'M'}, jpeg = {0xFF, 0xD8, 0xFF};
    struct Case {
        const char* typed;  // empty: the proposed name kept
        int entry;
        const char* shown;
        const std::vector<uint8_t>& magic;
    };
    const auto save = [&](const Case& c, bool pattern) {
        SCOPED_TRACE(std::string(c.typed) + " then type " + std::to_string(c.entry));
        ScopedQtFileChooser chooser(folder.Path().string());
        chooser.Queue(c.typed, c.entry);
        ScopedModalScript sizes;
        if (pattern) sizes.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        EXPECT_EQ(chooser.Shown(), std::vector<std::string>{c.shown});
        const std::string file = c.shown + std::string(c.magic == bmp ? ".bmp" : ".jpeg");
        const std::string written = std::filesystem::exists(folder.File(c.shown)) ? c.shown : file;
        const std::vector<uint8_t> bytes = folder.Read(written);
        EXPECT_TRUE(bytes.size() > c.magic.size() && std::equal(c.magic.begin(), c.magic.end(), bytes.begin()))
            << written;
        EXPECT_EQ(messages.Texts().empty(), !pattern);
        if (!pattern) {
            EXPECT_EQ(doc->GetTitle(), written);
        }
    };
    // Image mode: "Bitmap Files" first, "JPEG Files" second; the proposed
    // name is the document's title.
    for (const Case& c : {Case{"", 2, "chelsea.jpeg", jpeg}, Case{"plaque 2.5 mm", 2, "plaque 2.5 mm", jpeg},
                          Case{"plaque 2.5 mm", 1, "plaque 2.5 mm", bmp}, Case{"edited.JPG", 1, "edited.bmp", bmp},
                          Case{"photo.v2", 2, "photo.v2", jpeg}})
        save(c, false);
    // Pattern mode: "JPEG files" first, "Bitmap files" second; the proposed
    // name is the title's part before its last dot and "_Pattern".
    Generate();
    for (const Case& c : {Case{"", 2, "photo.v2_Pattern", bmp}, Case{"bmp name first 2", 2, "bmp name first 2", bmp},
                          Case{"plaque 3.5 mm", 1, "plaque 3.5 mm", jpeg}, Case{"pattern.bmp", 1, "pattern.jpeg", jpeg}})
        save(c, true);

    const std::vector<std::string> before = folder.Entries();
    for (const char* name : {".gif", ".bmp"}) {
        ScopedQtFileChooser chooser(folder.Path().string());
        chooser.Queue(name, 1);
        chooser.Queue(std::nullopt);
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        ASSERT_EQ(messages.Texts().size(), 2u) << name;  // the size warning, then the refusal
        EXPECT_EQ(messages.Texts()[1], folder.File(name).string() +
                                           "\nThe file has no name, only an extension.\nType a name for it and try again.");
    }
    EXPECT_EQ(folder.Entries(), before);
}

// A picture type typed that cannot be written is refused before a size is
// asked for, and nothing is written, whatever dots the name holds before it.
TEST_F(ViewSave, PatternPictureWithAnotherExtensionIsNotWritten) {
    Generate();
    for (const char* name : {"pattern.png", "photo.v2.png", "plaque 1.5 mm.gif"}) {
        SCOPED_TRACE(name);
        ScopedDialogScript files;
        files.QueueFile(folder.File(name).string());
        ScopedModalScript sizes;
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        EXPECT_EQ(sizes.Shown(), 0);
        ASSERT_EQ(messages.Texts().size(), 2u);
        EXPECT_EQ(messages.Texts()[1], "Invalid Image format! Only BMP and JPG file format.");
        EXPECT_FALSE(std::filesystem::exists(folder.File(name)));
    }
}

// The dialog's controls follow its model: a typed height gives its width, one
// above the largest preset falls back to it with the message, the presets
// answer only while "Enable Resize" is off.
TEST(SaveImageDialog, EditsAndPresetsFollowEachOther) {
    TestApplication();
    CSaveImageDialog dialog;
    dialog.m_fSheetWidth = 600.0f;
    dialog.m_fSheetHeight = 500.0f;
    dialog.m_nMaxPixels = 1000010;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        auto* width = qobject_cast<QLineEdit*>(FindControl(&d, CSaveImageDialog::IDC_WIDTH));
        auto* height = qobject_cast<QLineEdit*>(FindControl(&d, CSaveImageDialog::IDC_HEIGHT));
        auto* resize = qobject_cast<QCheckBox*>(FindControl(&d, CSaveImageDialog::IDC_ENABLE_RESIZE));
        auto* small = qobject_cast<QRadioButton*>(FindControl(&d, CSaveImageDialog::IDC_PRESETS[1]));
        ASSERT_TRUE(width && height && resize && small);
        EXPECT_EQ(width->text(), "600");
        EXPECT_TRUE(resize->isChecked());
        EXPECT_FALSE(small->isEnabled());
        height->setText("250");
        EXPECT_EQ(width->text(), "300");
        {
            ScopedMessageRecorder messages;
            height->setText("2000");
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{"The Height cannot be greater than the maximum height size"});
        }
        EXPECT_EQ(height->text(), "912");
        EXPECT_EQ(width->text(), "1094");
        resize->click();
        EXPECT_FALSE(height->isEnabled());
        small->click();
        PressButton(d, ModalDialog::IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_nImageWidth, dialog.m_arrPresetWidth[1]);
    EXPECT_EQ(dialog.m_nImageHeight, dialog.m_arrPresetHeight[1]);
}

// A size that OK refuses is refused while the user can correct it; once
// "Enable Resize" greys the edits out, they show the size they had before it
// and OK takes that size.
TEST(SaveImageDialog, OkTakesNoNoticeOfEditsGreyedOut) {
    TestApplication();
    const struct {
        int edit;
        const char* text;
        const char* refusal;
    } cases[] = {
        {CSaveImageDialog::IDC_WIDTH, "abc", "Enter an integer."},
        {CSaveImageDialog::IDC_HEIGHT, "", "Enter an integer."},
        {CSaveImageDialog::IDC_WIDTH, "0", "The picture must be at least 1 pixel wide and high."},
        {CSaveImageDialog::IDC_HEIGHT, "-7", "The picture must be at least 1 pixel wide and high."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        CSaveImageDialog dialog;
        dialog.m_fSheetWidth = 600.0f;
        dialog.m_fSheetHeight = 500.0f;
        dialog.m_nMaxPixels = 1000010;
        ScopedModalScript script;
        script.Queue([&c](ModalDialog& d) {
            auto* width = qobject_cast<QLineEdit*>(FindControl(&d, CSaveImageDialog::IDC_WIDTH));
            auto* height = qobject_cast<QLineEdit*>(FindControl(&d, CSaveImageDialog::IDC_HEIGHT));
            auto* typed = qobject_cast<QLineEdit*>(FindControl(&d, c.edit));
            auto* resize = qobject_cast<QCheckBox*>(FindControl(&d, CSaveImageDialog::IDC_ENABLE_RESIZE));
            ASSERT_TRUE(width && height && typed && resize);
            height->setText("250");
            typed->setText(QString::fromLatin1(c.text));
            {
                ScopedMessageRecorder messages;
                PressButton(d, ModalDialog::IDOK);
                EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.refusal});
                EXPECT_EQ(d.result(), QDialog::Rejected);
            }
            resize->click();
            EXPECT_FALSE(typed->isEnabled());
            EXPECT_EQ(width->text(), "300");
            EXPECT_EQ(height->text(), "250");
            PressButton(d, ModalDialog::IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), ModalDialog::IDOK);
        EXPECT_EQ(dialog.m_nImageWidth, 300);
        EXPECT_EQ(dialog.m_nImageHeight, 250);
    }
}

// The generation converts an inch round of diameter 16 into this millimetre
// document: radius 203.2, its unit flag kept, well within the largest tool
// of 5000 mm. Its native pattern file is written with the tool as the
// generation made it, and reads back.
TEST_F(ViewSave, NativeExportWritesAnInchToolConvertedIntoMillimetres) {
    SelectThreeTools();
    auto round = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 116, "ROUND D16 IN", 0u, 8.0f, 1.0f, 1.0f,
                                                 0.0, 0.0f, 0.75f, 0);
    doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*round, false));
    frame->m_toolLibrary.AddTool(std::move(round));
    EnterPatternMode();
    {
        ScopedMessageRecorder messages;
        view->OnGeneratePattern();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    }
    ASSERT_FALSE(doc->m_Perf.m_listHits.empty());
    ScopedDialogScript files;
    files.QueueFile(folder.File("pattern").string());
    ScopedMessageRecorder messages;
    view->ExportNativePatternFile();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Perforated Pattern in VLM File format has been created"});
    NativePatternContents read;
    ASSERT_TRUE(native_pattern::ReadFile(folder.File("pattern.vlm"), folder.File("plain"), read));
    ASSERT_EQ(read.tools.GetCount(), 4);
    const auto converted = std::find_if(read.tools.begin(), read.tools.end(),
                                        [](const auto& tool) { return tool->GetToolName() == "ROUND D16 IN"; });
    ASSERT_NE(converted, read.tools.end());
    EXPECT_EQ((*converted)->GetRadius(), 203.2f);
    EXPECT_EQ((*converted)->GetMetric(), 0);
    EXPECT_EQ(read.hits.size(), doc->m_Perf.m_listHits.size());
}
