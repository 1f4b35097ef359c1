/*
 * Edits pictures, then closes them, quits or saves, and checks which questions are asked and which
 * documents survive. A message recorder stands in for the user: answers are queued before the
 * action, and the texts, buttons and default answers are read afterwards. The undo count serves as
 * evidence that a document kept its edits. The last test makes a real write fail by lowering the
 * process's file size limit, so it depends on signal handling set at start-up and restores the
 * limit itself.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "platform/qt/MdiArea.h"
#include "support/ApplicationTestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

class UnsavedEdits : public ApplicationTest {
protected:
    CVelmoraDoc* Open(const std::string& name) {
        return OpenPicture("pictures", name, cv::Mat(40, 60, CV_8UC3, cv::Scalar(30, 120, 220)));
    }

    // A crop and a filter of the active document's image.
    void CropAndFilter(CVelmoraDoc* doc) {
        // The ASSERT macros return from this function only, which is why it is void; a caller
        // carries on after a failure here.
        CVelmoraView* view = ViewOf(doc);
        ASSERT_TRUE(view->CropWorkingImage(cv::Rect(5, 5, 40, 30), cv::Size(view->width(), view->height())));
        Execute(res::ID_QUICK_BLUR);  // an edit without a dialog
        // The crop and the blur each add one undo step, so two undos bring back the opened image.
        ASSERT_EQ(doc->m_nUndoCount, 2);
    }
};

std::vector<MsgButtons> ButtonsOf(const ScopedMessageRecorder& messages) {
    std::vector<MsgButtons> buttons;
    for (const Message& message : messages.Messages()) buttons.push_back(message.buttons);
    return buttons;
}

}  // namespace

// Closing a document's window asks, naming the document, only while its image
// holds edits that no save took; No keeps it open with its edits, Yes closes it.
TEST_F(UnsavedEdits, ClosingADocumentAsksOnlyForUnsavedEdits) {
    // Each case does its work on a freshly opened document and says whether closing it should then
    // ask.
    const struct {
        const char* name;
        std::function<void(CVelmoraDoc*)> work;
        bool asked;
    } cases[] = {
        {"opened.bmp", [](CVelmoraDoc*) {}, false},
        {"edited.bmp", [this](CVelmoraDoc* doc) { CropAndFilter(doc); }, true},
        {"undone.bmp",
         [this](CVelmoraDoc* doc) {
             CropAndFilter(doc);
             // Two undos cancel the two edits, so nothing is left to lose.
             Execute(res::ID_UNDO);
             Execute(res::ID_UNDO);
         },
         false},
        {"redone.bmp",
         [this](CVelmoraDoc* doc) {
             CropAndFilter(doc);
             Execute(res::ID_UNDO);
             // The redo brings the blur back, so the image again holds edits that were never
             // saved.
             Execute(res::ID_REDO);
         },
         true},
        {"saved.bmp",
         [this](CVelmoraDoc* doc) {
             CropAndFilter(doc);
             Execute(res::ID_SAVE_IMAGE);
         },
         false},
        {"saved-as.bmp",
         [this](CVelmoraDoc* doc) {
             CropAndFilter(doc);
             ScopedDialogScript files;
             // The file name is queued for this dialog only; the script ends with the lambda,
             // before the close is tested.
             files.QueueFile(folder.File("other.bmp").string());
             Execute(res::ID_SAVE_AS_IMAGE);
         },
         false},
        {"project.bmp",
         [this](CVelmoraDoc* doc) {
             CropAndFilter(doc);
             ScopedDialogScript files;
             files.QueueFile(folder.File("project.vlx").string());
             // Saving a project shows a message of its own. It is caught here so that it can't be
             // mistaken for the question asked on closing.
             ScopedMessageRecorder saved;
             Execute(res::ID_SAVE_PROJECT_AS);
             EXPECT_EQ(saved.Texts().size(), 1u);
         },
         false},
        {"project-then-undone.bmp",
         [this](CVelmoraDoc* doc) {
             CropAndFilter(doc);
             ScopedDialogScript files;
             files.QueueFile(folder.File("undone.vlx").string());
             ScopedMessageRecorder saved;
             Execute(res::ID_SAVE_PROJECT_AS);
             // The save took both edits, and this undo moves the image away from what was saved.
             // The close has to ask even though the image now holds fewer edits than the file.
             Execute(res::ID_UNDO);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVelmoraDoc* doc = Open(c.name);
        ASSERT_NE(doc, nullptr);
        c.work(doc);
        // Title and count are copied while the document is open; the title is still needed after
        // it has closed.
        const std::string title = doc->GetTitle();
        const int edits = doc->m_nUndoCount;
        {
            ScopedMessageRecorder messages;
            // The No is queued even where no question is expected: a question asked by mistake
            // would then keep the document open and fail the count as well.
            messages.QueueAnswer(MsgAnswer::no);
            CloseActive();
            if (!c.asked) {
                EXPECT_TRUE(messages.Texts().empty());
                EXPECT_EQ(Documents(), 0);
                continue;
            }
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{DiscardEditsQuestion(title)});
            EXPECT_EQ(ButtonsOf(messages), std::vector<MsgButtons>{MsgButtons::yesNo});
            // The default is No, so confirming without reading keeps the edits.
            EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::no);
            ASSERT_EQ(Documents(), 1);
            EXPECT_EQ(CVelmoraDoc::GetActiveDoc(), doc);
            EXPECT_EQ(doc->m_nUndoCount, edits);
        }
        // The first recorder went out of scope with the block above, so this one starts with no
        // messages and its own answer.
        ScopedMessageRecorder messages;
        messages.QueueAnswer(MsgAnswer::yes);
        CloseActive();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{DiscardEditsQuestion(title)});
        EXPECT_EQ(Documents(), 0);
    }
}

// File > Exit and the main window's close box ask once for each document with
// unsaved edits, oldest first; a No stops the quit with every document open.
TEST_F(UnsavedEdits, QuittingAsksOncePerEditedDocumentAndANoStopsIt) {
    const struct {
        const char* route;
        std::function<void(CMainFrame*)> quit;
    } routes[] = {
        {"File > Exit", [](CMainFrame* f) { f->GetCommands().Execute(res::ID_APP_EXIT); }},
        {"the main window's close box", [](CMainFrame* f) { f->close(); }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        CVelmoraDoc* first = Open("first.bmp");
        ASSERT_NE(first, nullptr);
        CropAndFilter(first);
        ASSERT_NE(Open("unedited.bmp"), nullptr);
        CVelmoraDoc* last = Open("last.bmp");
        ASSERT_NE(last, nullptr);
        CropAndFilter(last);
        // The unedited document lies between the two edited ones and must not appear among the
        // questions.
        const std::vector<std::string> questions = {DiscardEditsQuestion("first.bmp"),
                                                    DiscardEditsQuestion("last.bmp")};
        {
            ScopedMessageRecorder messages;
            // Yes for the first document and No for the last: the Yes must not close anything by
            // itself, so all three documents are still there afterwards.
            messages.QueueAnswer(MsgAnswer::yes);
            messages.QueueAnswer(MsgAnswer::no);
            r.quit(frame);
            // Pending deletions are carried out now, so a window wrongly scheduled for deletion
            // would be missing from the checks below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(messages.Texts(), questions);
            ASSERT_EQ(AfxGetMainWnd(), frame);
            EXPECT_EQ(Documents(), 3);
            EXPECT_EQ(first->m_nUndoCount, 2);
            EXPECT_EQ(last->m_nUndoCount, 2);
        }
        ScopedMessageRecorder messages;
        // This time the quit goes through, and both questions are asked afresh: the earlier Yes
        // was not remembered.
        r.quit(frame);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages.Texts(), questions);
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
        EXPECT_EQ(Documents(), 0);
        // The quit destroyed the main window, and the next route needs a new one.
        ASSERT_NO_FATAL_FAILURE(Restart());
    }
}

// A save past the file size limit fails like one on a full disk: the
// program's start-up makes the limit fail the write instead of ending the
// process, so the save is reported, the old file stays, and every document
// stays open with its edits.
TEST_F(UnsavedEdits, ASavePastTheFileSizeLimitIsReportedAndLosesNoDocument) {
    std::signal(SIGXFSZ, SIG_DFL);  // as in a new process
    ASSERT_NO_FATAL_FAILURE(Restart());
    struct sigaction action {};
    // A null new action makes sigaction report the current handler without changing it.
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &action), 0);
    ASSERT_EQ(action.sa_handler, SIG_IGN);  // otherwise the save below would end the test
    CVelmoraDoc* other = Open("other.bmp");
    ASSERT_NE(other, nullptr);
    CropAndFilter(other);
    CVelmoraDoc* doc = Open("edited.bmp");
    ASSERT_NE(doc, nullptr);
    CropAndFilter(doc);
    const std::vector<uint8_t> before = folder.Read("pictures/edited.bmp");

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    rlimit limited = saved;
    limited.rlim_cur = 1000;  // the cropped picture takes more
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ScopedMessageRecorder messages;
    Execute(res::ID_SAVE_IMAGE);
    // The limit holds for every file the process writes, so it is lifted before the checks. No
    // assertion stands between setting and lifting it, since an early return would leave it in
    // force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The file cannot be written:\n" + folder.File("pictures/edited.bmp").string() +
                                       "\nIt would pass the file size limit."});
    // The refused save must leave the old file byte for byte as it was.
    EXPECT_EQ(folder.Read("pictures/edited.bmp"), before);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"pictures"});
    EXPECT_EQ(Documents(), 2);
    EXPECT_EQ(doc->m_nUndoCount, 2);
    EXPECT_EQ(other->m_nUndoCount, 2);
}
