#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <filesystem>

#include <opencv2/imgcodecs.hpp>

#include "ViewTestSupport.h"
#include "windowmodel/ResourceTables.h"
#include "platform/qt/ControlIds.h"
#include "view/SaveImageDialog.h"

namespace {

constexpr int ID_VIEW_FIT_ON_SCREEN = 32791;

class ViewSave : public ViewTest {
protected:
    // The pattern of the photo with three round tools.
    void Generate() {
        SelectThreeTools();
        EnterPatternMode();
        Execute(ID_VIEW_FIT_ON_SCREEN);
        view->OnGeneratePattern();
        ASSERT_FALSE(doc->m_Perf.m_listHits.empty());
    }
};

}  // namespace

// The edited image saved under a new name becomes the document's image: its
// path, title and type change, and the saved picture reads back equal (BMP)
// or close (JPEG) to the working image.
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
        EXPECT_EQ(doc->m_strImagePath, folder.File(c.name).string());
        EXPECT_EQ(doc->m_strImageName, std::string(c.name) + "." + c.type);
        EXPECT_EQ(cv::norm(doc->m_matSource, view->m_matImage, cv::NORM_INF), 0);
    }
}

// A save that cannot be done says so and leaves the document as it was.
TEST_F(ViewSave, FailedOrRefusedSavesChangeNothing) {
    const std::string title = doc->GetTitle(), path = doc->m_strImagePath;
    const cv::Mat source = doc->m_matSource.clone();
    view->m_matImage.setTo(cv::Scalar(0, 0, 255));
    doc->m_nUndoCount = 2;
    const struct {
        std::string chosen;
        const char* message;
    } cases[] = {
        {folder.File("picture.png").string(), "The image extension is not recognized!"},
        {(folder.Path() / "missing" / "picture.bmp").string(),
         nullptr},  // the folder does not exist: the write fails
    };
    for (const auto& c : cases) {
        ScopedDialogScript files;
        files.QueueFile(c.chosen);
        ScopedMessageRecorder messages;
        Execute(res::ID_SAVE_AS_IMAGE);
        const std::string expected = c.message ? c.message : "The file cannot be written:\n" + c.chosen;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{expected});
        EXPECT_EQ(doc->GetTitle(), title);
        EXPECT_EQ(doc->m_strImagePath, path);
        EXPECT_EQ(doc->m_nUndoCount, 2);
        EXPECT_EQ(cv::norm(doc->m_matSource, source, cv::NORM_INF), 0);
        EXPECT_FALSE(std::filesystem::exists(c.chosen));
    }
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

TEST_F(ViewSave, SavePatternPictureAtTheChosenSize) {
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
}

TEST_F(ViewSave, PatternPictureWithAnotherExtensionIsNotWritten) {
    Generate();
    ScopedDialogScript files;
    files.QueueFile(folder.File("pattern.png").string());
    ScopedModalScript sizes;
    sizes.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    ScopedMessageRecorder messages;
    Execute(res::ID_SAVE_AS_IMAGE);
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[1], "Invalid Image format! Only BMP and JPG file format.");
    EXPECT_FALSE(std::filesystem::exists(folder.File("pattern.png")));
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
