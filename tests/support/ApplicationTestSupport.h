#pragma once
// The running application with its main window, for tests that work on open
// documents: File > New and File > Open through their scripted dialogs, and
// the status panes as the idle update shows them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "app/ChildFrame.h"
#include "app/DocumentTemplate.h"
#include "app/ExtEditToolbar.h"
#include "app/MainFrame.h"
#include "app/ToolBarCombo.h"
#include "windowmodel/ResourceTables.h"
#include "app/VelmoraApp.h"
#include "document/VelmoraDoc.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/IndicatorBar.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/SplitButton.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "view/VelmoraView.h"

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        CMainFrame::SetStartupWaits(0, 0);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override {
        CloseDiscardingEdits();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }

    void Start() {
        m_app = std::make_unique<CVelmoraApp>();
        ScopedMessageRecorder helpMissing;
        ASSERT_TRUE(m_app->InitInstance());
        frame = AfxGetMainWnd();
    }

    // Quits and starts the application again on the same data folder. A main
    // window still open is closed as the user closes it, so a question it asks
    // fails the test.
    void Restart() {
        if (AfxGetMainWnd()) AfxGetMainWnd()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    // Closes the main window; the edits that a test left unsaved are discarded.
    static void CloseDiscardingEdits() {
        if (!AfxGetMainWnd()) return;
        ScopedMessageRecorder discarding;
        AfxGetMainWnd()->close();
        for (const Message& message : discarding.Messages())
            EXPECT_EQ(message.buttons, MsgButtons::yesNo) << message.text;
    }

    // File > New, the new-image dialog answered with OK as it opens.
    CVelmoraDoc* NewDocument() {
        ScopedModalScript script;
        script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
        frame->GetCommands().Execute(res::ID_FILE_NEW_IMAGE);
        return CVelmoraDoc::GetActiveDoc();
    }

    // File > Open of picture, written as name into a folder of its own.
    CVelmoraDoc* OpenPicture(const std::string& folderName, const std::string& name, const cv::Mat& picture) {
        const std::filesystem::path dir = folder.Path() / folderName;
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(cv::imwrite(path, picture));
        ScopedDialogScript files;
        files.QueueFile(path);
        frame->GetCommands().Execute(res::ID_FILE_OPEN_FILE);
        return CVelmoraDoc::GetActiveDoc();
    }

    // Closes the active document's window as its close button does.
    void CloseActive() {
        frame->GetMdiArea()->activeSubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs command as its menu entry does; a command that nothing handles fails the test.
    void Execute(int command) { ASSERT_TRUE(frame->GetCommands().Execute(command)); }

    // The documents open in the application.
    int Documents() const { return m_app->GetDocumentTemplate().GetDocumentCount(); }

    static CVelmoraView* ViewOf(const CVelmoraDoc* doc) { return doc->GetFrame()->GetActiveView(); }

    std::string PaneText(int indicator) {
        frame->OnIdle();
        IndicatorBar* bar = frame->m_wndStatusBar;
        return bar->GetPaneText(bar->CommandToIndex(indicator)).toStdString();
    }

    // Which of the text toolbar's seven controls a user can reach, in the
    // bar's order: text, font, size, style, colour, alignment, angle.
    std::vector<bool> TextToolbarReachable() const {
        const QWidget* controls[] = {frame->m_wndTextEdit,      frame->m_wndFontCombo,      frame->m_pLineWidthButton,
                                     frame->m_pFontStyleButton, frame->m_pTextColorButton, frame->m_pTextAlignButton,
                                     frame->m_pTextAngleButton};
        std::vector<bool> reachable;
        for (const QWidget* control : controls) reachable.push_back(control->isEnabled());
        return reachable;
    }

    TempFolder folder;
    CMainFrame* frame = nullptr;
    std::unique_ptr<CVelmoraApp> m_app;
};
