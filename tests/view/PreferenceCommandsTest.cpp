/*
 * Runs the preference and quick link commands as a user would and checks where each choice ends
 * up. A test queues a script for the modal dialog, executes the command, which lets the script
 * click inside the open dialog, and then compares the document, the main frame and the file
 * InitGUI.d1t. In the preference dialog, Save reaches the frame and the file, while OK reaches the
 * document; in the quick link dialog, one button serves all three. The script must be queued
 * before Execute, since the dialog opens during that call.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <cstring>

#include "ViewTestSupport.h"
#include "view/DialogCADPref.h"
#include "view/DialogQuickLink.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/ControlIds.h"
#include "tooling/ToolingDlg.h"
#include "windowmodel/ResourceTables.h"

namespace {

// The 32-bit value number n (from 1) of "InitGUI.d1t"; the first eight are
// four bytes each.
int32_t PreferenceFileValue(int n) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(data_folder::File("InitGUI.d1t"), bytes));
    int32_t value = 0;
    // Value 6 is read from bytes 20 to 23 and needs a file of at least 24 bytes; with a shorter
    // one the result stays 0. Copying the bytes avoids reading an int32_t through a pointer that
    // may not be aligned.
    if (bytes.size() >= static_cast<size_t>(4 * n)) std::memcpy(&value, &bytes[4 * (n - 1)], 4);
    return value;
}

// A failed ASSERT leaves only this helper, before the null button is used; the calling script goes
// on.
void ClickControl(ModalDialog& d, int id) {
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void PressEscape(ModalDialog& d) { PressKey(&d, Qt::Key_Escape); }

// Each test starts from the default preferences: the file is written anew.
class PreferenceCommands : public ViewTest {
protected:
    void SetUp() override {
        // Removing the file comes before the base set-up, so that nothing an earlier test saved is
        // there when the frame and document are made.
        std::filesystem::remove(data_folder::File("InitGUI.d1t"));
        ViewTest::SetUp();
    }
};

}  // namespace

TEST_F(PreferenceCommands, SaveWritesTheFileWhileTheDocumentKeepsItsUnitUntilOk) {
    const float widthMm = doc->m_Perf.m_template.m_fSheetWidth;
    ScopedModalScript script;
    script.Queue([&](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Setting Preference");
        ClickControl(d, CDialog_CADPref::IDC_IMPERIAL);
        ClickControl(d, CDialog_CADPref::IDC_SAVE);
        // These checks run while the dialog is still open, between Save and OK: the file and the
        // frame already hold inches, the document is still in millimetres.
        EXPECT_EQ(PreferenceFileValue(6), 0);
        EXPECT_EQ(frame->m_nSystemUnit, 0);
        EXPECT_EQ(doc->m_nSystemUnit, 1);
        EXPECT_EQ(doc->m_Perf.m_template.m_fSheetWidth, widthMm);
        PressButton(d, ModalDialog::IDOK);
    });
    // Returns once the script has closed the dialog, so the lines below see the outcome of OK.
    Execute(res::ID_SETTING_PREFERENCE);
    EXPECT_EQ(doc->m_nSystemUnit, 0);
    EXPECT_EQ(doc->m_Perf.m_template.GetUnit(), 0);
    EXPECT_FLOAT_EQ(doc->m_Perf.m_template.m_fSheetWidth, static_cast<float>(widthMm / 25.4));
}

TEST_F(PreferenceCommands, SaveThenEscapeChangesTheFileButNotTheDocument) {
    // A copy, because the document's template is the very object the command could convert.
    const CTemplateDatabase before = doc->m_Perf.m_template;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        ClickControl(d, CDialog_CADPref::IDC_WITHOUT_BOUNDARY);
        ClickControl(d, CDialog_CADPref::IDC_IMPERIAL);
        ClickControl(d, CDialog_CADPref::IDC_SAVE);
        PressEscape(d);
    });
    Execute(res::ID_SETTING_PREFERENCE);
    // Value 1 is the boundary choice and value 6 the unit. Both were saved before Escape, which
    // does not take them back.
    EXPECT_EQ(PreferenceFileValue(1), 2);
    EXPECT_EQ(PreferenceFileValue(6), 0);
    EXPECT_EQ(doc->m_nCadBoundary, 1);
    EXPECT_EQ(doc->m_nSystemUnit, 1);
    EXPECT_EQ(doc->m_Perf.m_template.m_fSheetWidth, before.m_fSheetWidth);
}

// OK without Save: only the document changes; the application's block and
// so the next new document keep theirs.
TEST_F(PreferenceCommands, OkWithoutSaveChangesTheDocumentOnly) {
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        ClickControl(d, CDialog_CADPref::IDC_WITHOUT_BOUNDARY);
        PressButton(d, ModalDialog::IDOK);
    });
    Execute(res::ID_SETTING_PREFERENCE);
    EXPECT_EQ(doc->m_nCadBoundary, 2);
    EXPECT_EQ(frame->m_nCadBoundary, 1);
    EXPECT_EQ(PreferenceFileValue(1), 1);
}

TEST_F(PreferenceCommands, InchToMillimetreShowsTheConvertedSheetAndClearanceOnTheWizardPage) {
    // The document and its template are both set to inches: the conversion goes by the document's
    // unit, and the template's should agree with it.
    doc->m_nSystemUnit = 0;
    // A reference, so the checks after the command read the converted lengths.
    CTemplateDatabase& t = doc->m_Perf.m_template;
    t.SetUnit(0);
    t.m_fSheetWidth = t.m_fSheetHeight = 48.0f;
    t.m_fMinClearance = 0.1f;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        ClickControl(d, CDialog_CADPref::IDC_METRIC);
        PressButton(d, ModalDialog::IDOK);
    });
    Execute(res::ID_SETTING_PREFERENCE);
    EXPECT_FLOAT_EQ(t.m_fSheetWidth, 1219.2f);
    EXPECT_FLOAT_EQ(t.m_fMinClearance, 2.54f);
    CToolingDlg* page = frame->m_wndTooling;
    // The page holds its own copy of the sheet width, so this shows that the command also
    // refreshed the page and not just the template.
    EXPECT_FLOAT_EQ(page->m_fSheetWidth, 1219.2f);
    auto* clearance = qobject_cast<QAbstractButton*>(FindControl(page, CToolingDlg::IDC_MIN_CLEARANCE));
    ASSERT_NE(clearance, nullptr);
    EXPECT_EQ(clearance->text().toStdString(), "2.540");
}

// The size pane shows the pattern's sheet in the unit chosen in the
// preferences, at once and whenever the pattern is shown again.
TEST_F(PreferenceCommands, SizePaneShowsTheSheetInTheChosenUnit) {
    // The pane drops fractions: 24 inches are 609.6 mm and show as 609, and 1220 mm are 48.03
    // inches and show as 48.
    const struct {
        int32_t unit;
        float width, height;
        int choice;
        const char* before;
        const char* after;
    } cases[] = {
        {0, 48.0f, 24.0f, CDialog_CADPref::IDC_METRIC, "Sheet Info (inch): 48 W and 24 H",
         "Sheet Info (mm): 1219 W and 609 H"},
        {1, 1220.0f, 610.0f, CDialog_CADPref::IDC_IMPERIAL, "Sheet Info (mm): 1220 W and 610 H",
         "Sheet Info (inch): 48 W and 24 H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Starts each case outside pattern mode, so that EnterPatternMode below really switches
        // and builds the pane's text for this sheet.
        frame->m_wndNavigatorTabs->setCurrentIndex(0);
        doc->m_nSystemUnit = c.unit;
        CTemplateDatabase& t = doc->m_Perf.m_template;
        t.SetUnit(c.unit);
        t.m_fSheetWidth = c.width;
        t.m_fSheetHeight = c.height;
        // As the view's first showing takes the sheet.
        view->m_fSheetWidth = c.width;
        view->m_fSheetHeight = c.height;
        // The snapshot is taken from the template, so it must follow the changes to the unit and
        // the sheet above.
        view->m_snap.Take(SnapshotOccasion::firstShowing, doc->m_Perf);
        EnterPatternMode();
        EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), c.before);

        ScopedModalScript script;
        script.Queue([&](ModalDialog& d) {
            ClickControl(d, c.choice);
            PressButton(d, ModalDialog::IDOK);
        });
        Execute(res::ID_SETTING_PREFERENCE);
        // The units are 0 and 1, so 1 minus the old unit is the other one.
        EXPECT_EQ(doc->m_nSystemUnit, 1 - c.unit);
        EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), c.after);
        // Leaving pattern mode and entering it again checks the text made on entry, which could
        // differ from the one the command had put up at once.
        frame->m_wndNavigatorTabs->setCurrentIndex(0);
        EnterPatternMode();
        EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), c.after);
    }
}

TEST_F(PreferenceCommands, CentrePointToggleTwiceReturnsToItsStateIconAndTooltip) {
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        // The cast relies on this command opening a CDialog_CADPref; the icon and the chosen value
        // are read from the dialog itself, before anything reaches the document.
        auto& dialog = static_cast<CDialog_CADPref&>(d);
        auto* toggle = qobject_cast<QAbstractButton*>(FindControl(&d, CDialog_CADPref::IDC_CENTER_POINT));
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_EQ(dialog.CenterPointIcon(), CDialog_CADPref::IDI_CENTER_POINT);
        EXPECT_EQ(toggle->toolTip().toStdString(), "Add center point");
        toggle->click();
        EXPECT_FALSE(toggle->isChecked());
        EXPECT_EQ(dialog.m_nCenterPoint, 0);
        EXPECT_EQ(dialog.CenterPointIcon(), CDialog_CADPref::IDI_NO_CENTER_POINT);
        EXPECT_EQ(toggle->toolTip().toStdString(), "No center point");
        toggle->click();
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_EQ(dialog.m_nCenterPoint, 1);
        EXPECT_EQ(toggle->toolTip().toStdString(), "Add center point");
        // Nine controls stay hidden.
        EXPECT_FALSE(FindControl(&d, CDialog_CADPref::IDC_LAYER_SYSTEM)->isVisibleTo(&d));
        // isVisibleTo asks whether the control would show if the dialog did, so the answer does
        // not depend on the dialog being on the screen.
        EXPECT_FALSE(FindControl(&d, CDialog_CADPref::IDC_PIXEL_PER_UNIT)->isVisibleTo(&d));
        EXPECT_TRUE(FindControl(&d, CDialog_CADPref::IDC_METRIC)->isVisibleTo(&d));
    });
    Execute(res::ID_SETTING_PREFERENCE);
}

// A path chosen on link 3 survives an edit of link 1's description and Erase
// empties only its own link. Cancel discards every edit; Save puts them into
// the document and the application's links.
TEST_F(PreferenceCommands, QuickLinkDialogKeepsEachLinksPathAndCancelDiscardsTheEdits) {
    const std::string program = (folder.Path() / "viewer").string();
    folder.Write("viewer", {'#', '!'});
    // The owner's execute right is what lets this file pass as a program; the refusal test below
    // uses a file without it.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    doc->m_strQuickLinkPath[4] = "/opt/cad/bin/cad";
    const std::string unassigned = "The Quick Link has not been assigned";
    // Cancel goes first because it must leave everything as it was, so the Save round starts from
    // the same links.
    for (const int button : {ModalDialog::IDCANCEL, ModalDialog::IDOK}) {
        SCOPED_TRACE(button);
        ScopedDialogScript files;
        // Answers the file chooser that the define button opens.
        files.QueueFile(program);
        ScopedModalScript script;
        script.Queue([&](ModalDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Quick Link Setup to Open a DXF File");
            // The arrays count from 0: index 2 is link 3, index 0 is link 1 and index 4 is link 5,
            // whose path was set above.
            ClickControl(d, CDialogQuickLink::IDC_DEFINE_PATH[2]);
            static_cast<QLineEdit*>(FindControl(&d, CDialogQuickLink::IDC_DESCRIPTION[0]))->setText("Viewer");
            ClickControl(d, CDialogQuickLink::IDC_ERASE_PATH[4]);
            auto* path3 = static_cast<QLabel*>(FindControl(&d, CDialogQuickLink::IDC_PATH[2]));
            // Read after the edit of link 1 and the erasing of link 5, to show that neither
            // disturbed the path just chosen.
            EXPECT_EQ(path3->text().toStdString(), program);
            if (button == ModalDialog::IDOK)
                PressButton(d, ModalDialog::IDOK);
            else
                PressEscape(d);
        });
        Execute(res::ID_SETUP_QUICK_LINK);
        // Stops the test unless there was exactly one request, as the next lines index it.
        ASSERT_EQ(files.FileRequests().size(), 1u);
        EXPECT_EQ(files.FileRequests()[0].title, "Linking a program file");
        EXPECT_EQ(files.FileRequests()[0].filter, "Programs (*)|*||");
        const bool saved = button == ModalDialog::IDOK;
        EXPECT_EQ(doc->m_strQuickLinkPath[2], saved ? program : "");
        EXPECT_EQ(doc->m_strQuickLinkPath[0], "");
        // Erasing counts only once saved: after Cancel the old path is still there, after Save it
        // is empty.
        EXPECT_EQ(doc->m_strQuickLinkPath[4], saved ? "" : "/opt/cad/bin/cad");
        EXPECT_EQ(doc->m_strQuickLinkLabel[0], saved ? "Viewer" : unassigned);
        EXPECT_EQ(doc->m_strQuickLinkLabel[1], unassigned);
        EXPECT_EQ(frame->m_strQuickLinkPath[2], saved ? program : "");
        EXPECT_EQ(frame->m_strQuickLinkLabel[0], saved ? "Viewer" : unassigned);
    }
}

// Only a program is taken as a link's path.
TEST_F(PreferenceCommands, QuickLinkRefusesAFileThatIsNotAProgram) {
    folder.Write("drawing.dxf", {'0'});
    const std::string file = folder.File("drawing.dxf").string();
    // Read and write rights only, so the file exists and can be read but cannot be run.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    doc->m_strQuickLinkPath[0] = "/opt/cad/bin/cad";
    ScopedDialogScript files;
    files.QueueFile(file);
    // Collects the message texts, so the refusal can be compared word for word, path included.
    ScopedMessageRecorder messages;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        ClickControl(d, CDialogQuickLink::IDC_DEFINE_PATH[0]);
        PressEscape(d);
    });
    Execute(res::ID_SETUP_QUICK_LINK);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The chosen file is not a program:\n" + file});
    EXPECT_EQ(doc->m_strQuickLinkPath[0], "/opt/cad/bin/cad");
}

TEST_F(PreferenceCommands, QuickLinkSaveMakesTheLinksTheApplicationsAndWritesThem) {
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        static_cast<QLineEdit*>(FindControl(&d, CDialogQuickLink::IDC_DESCRIPTION[1]))->setText("CAD");
        PressButton(d, ModalDialog::IDOK);
    });
    Execute(res::ID_SETUP_QUICK_LINK);
    EXPECT_EQ(doc->m_strQuickLinkLabel[1], "CAD");
    EXPECT_EQ(frame->m_strQuickLinkLabel[1], "CAD");
    // A fresh object loaded from the file shows that the label was written, not merely kept in
    // memory by the frame.
    Preferences written;
    written.LoadInitGUI();
    EXPECT_EQ(written.m_strQuickLinkLabel[1], "CAD");
}

TEST_F(PreferenceCommands, QuickLinkOptionsAreIndependentAndAClickKeepsThemChecked) {
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        auto* temp = qobject_cast<QAbstractButton*>(FindControl(&d, CDialogQuickLink::IDC_TEMP_FILE[0]));
        auto* only = qobject_cast<QAbstractButton*>(FindControl(&d, CDialogQuickLink::IDC_PROGRAM_ONLY[0]));
        EXPECT_TRUE(temp->isChecked());
        EXPECT_TRUE(only->isChecked());
        // A click on a checked option leaves it checked, and the other one too: the two are
        // neither toggles nor alternatives to each other.
        temp->click();
        EXPECT_TRUE(temp->isChecked());
        EXPECT_TRUE(only->isChecked());
        PressEscape(d);
    });
    Execute(res::ID_SETUP_QUICK_LINK);
    EXPECT_EQ(doc->m_bQuickLinkTempFile[0], 1);
    EXPECT_EQ(doc->m_bQuickLinkProgramOnly[0], 1);
}

namespace {

// The entry of a command in the menu bar's popups and their submenus; null
// when no menu offers it.
QAction* MenuEntry(const QList<QAction*>& entries, int id) {
    // Searches depth first and returns the first match. An entry with a submenu is searched but
    // not compared itself, and separators are passed over.
    for (QAction* a : entries) {
        if (a->menu()) {
            if (QAction* found = MenuEntry(a->menu()->actions(), id)) return found;
        } else if (!a->isSeparator() && CommandTable::CommandOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(PreferenceCommands, QuickLinksMaterialPropertyAndNativeExportAreOfferedInPatternModeOnly) {
    doc->m_strQuickLinkLabel[1] = "CAD viewer";
    // The material property and the export stand in the document's menu;
    // the quick links only on their bar, which is registered but not shown.
    const QList<QAction*> menus = frame->m_wndMenuBar->findChild<QMenuBar*>()->actions();
    std::vector<QAction*> entries;
    for (int id : {res::ID_MATERIAL_PROPERTY, res::ID_SAVE_AS_VLM}) {
        entries.push_back(MenuEntry(menus, id));
        // The loops below use every entry without a check, so a missing one has to end the test
        // here.
        ASSERT_NE(entries.back(), nullptr) << id;
    }
    // Taken from the command table, since no menu holds them. The links' ids follow one another,
    // so adding 4 gives the fifth link, and the first and last stand for all.
    for (int id : {res::ID_QUICK_LINK_1, res::ID_QUICK_LINK_1 + 4}) entries.push_back(frame->GetCommands().Action(id));
    // Idle processing brings the enabled states up to date, so it is run before each round of
    // checks, outside pattern mode and again inside it.
    frame->OnIdle();
    for (QAction* a : entries) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EnterPatternMode();
    frame->OnIdle();
    for (QAction* a : entries) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The document names the links.
    EXPECT_EQ(frame->GetCommands().Action(res::ID_QUICK_LINK_1)->text().toStdString(), "QuickDescription1");
    // Link 2 carries the label set at the start of the test, while link 1 shows its default name.
    EXPECT_EQ(frame->GetCommands().Action(res::ID_QUICK_LINK_1 + 1)->text().toStdString(), "CAD viewer");
    // Launching a link changes nothing.
    const std::array<std::string, 5> paths = doc->m_strQuickLinkPath;
    Execute(res::ID_QUICK_LINK_1 + 1);
    EXPECT_EQ(doc->m_strQuickLinkPath, paths);
}
