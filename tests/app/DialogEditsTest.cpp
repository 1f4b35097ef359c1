// Every dialog of the program that has edits, walked edit by edit: OK takes
// no notice of an edit that is disabled, whatever text it holds. Each edit in
// turn gets a text that no number reads and is disabled, as a control of its
// dialog disables it (a mode, a check box, a group); OK must then close the
// dialog without a word.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/NewImageDialog.h"
#include "editing/DialogAlpha.h"
#include "editing/DialogDiffusion.h"
#include "editing/DialogFilter1.h"
#include "editing/DialogFilter1B.h"
#include "editing/DialogFilter1C.h"
#include "editing/DialogFilter1E.h"
#include "editing/DialogFilter2.h"
#include "editing/DialogFilter3.h"
#include "editing/DialogFilter4.h"
#include "editing/DialogFilterGrayscale.h"
#include "editing/DialogNoise.h"
#include "editing/DialogResize.h"
#include "editing/DialogTextAngle.h"
#include "editing/DialogTextSize.h"
#include "library/DialogDXFParser.h"
#include "platform/qt/ControlIds.h"
#include "records/ToolDatabase.h"
#include "support/ApplicationTestSupport.h"
#include "tooling/DialogAddGroup.h"
#include "tooling/DialogCluster.h"
#include "tooling/DialogColorCalculation.h"
#include "tooling/DialogDataRange.h"
#include "tooling/DialogLaserModeTooling.h"
#include "tooling/DialogMaterialProp.h"
#include "tooling/DialogMinClearance.h"
#include "tooling/DialogNonPunchArea.h"
#include "tooling/DialogPerfPattern.h"
#include "tooling/DialogPerfpatternMain.h"
#include "tooling/ToolSizeRange.h"
#include "view/DialogCADPref.h"
#include "view/DialogQuickLink.h"
#include "view/SaveImageDialog.h"

namespace {

// A dialog as its opener fills it, and the number of its OK button.
struct DialogMaker {
    const char* name;
    // Builds a new dialog at each call, because a run alters and closes the one it gets.
    std::function<std::unique_ptr<ModalDialog>()> make;
    // The control to press, not the answer to expect: the pattern type dialog closes through its
    // own IDC_OK and must still answer IDOK.
    int ok = ModalDialog::IDOK;
};

template <class Dialog>
DialogMaker Plain(const char* name, int ok = ModalDialog::IDOK) {
    // For a dialog that opens with what its default constructor sets.
    return {name, [] { return std::make_unique<Dialog>(); }, ok};
}

// The dialog, filled by `fill`.
template <class Dialog>
DialogMaker Filled(const char* name, std::function<void(Dialog&)> fill) {
    // The fill function is copied into the maker, which outlives this call; a reference to the
    // parameter would dangle. Left out of the braces, ok keeps its default, IDOK.
    return {name, [fill] {
                auto dialog = std::make_unique<Dialog>();
                fill(*dialog);
                return dialog;
            }};
}

// The dialogs over the frame's libraries; the custom tool import shows `imported`.
std::vector<DialogMaker> Dialogs(CMainFrame& frame, CToolDatabase& imported) {
    // No dialog is built yet. Makers hold references to the frame and the imported tool, so both
    // must outlive the list and its calls of make.
    return {
        Plain<CDialogAlpha>("alpha"),
        Plain<CDialogDiffusion>("error diffusion"),
        Plain<CDialogFilter1>("filter 1"),
        Plain<CDialogFilter1B>("filter 1B"),
        Filled<CDialogFilter1C>("trim",
                                [](CDialogFilter1C& d) {
                                    d.m_nImageWidth = 640;
                                    d.m_nImageHeight = 480;
                                }),
        Plain<CDialogFilter1E>("filter 1E"),
        Plain<CDialogFilter2>("filter 2"),
        Plain<CDialogFilter3>("filter 3"),
        Plain<CDialogFilter4>("filter 4"),
        Plain<CDialogFilterGrayscale>("grey scale"),
        Plain<CDialogNoise>("noise"),
        Plain<CDialogResize>("resize"),
        Plain<CDialogTextAngle>("text angle"),
        Plain<CDialogTextSize>("text size"),
        Plain<NewImageDialog>("new image"),
        Plain<CDialogColorCalculation>("pixel calculation"),
        Plain<CDialogDataRange>("data range"),
        Plain<CDialogMinClearance>("minimum clearance"),
        Plain<CDialogNonPunchArea>("non-punch range"),
        Plain<CDialogPerfPattern>("pattern type, one page"),
        Plain<CDialogPerfpatternMain>("pattern type", CDialogPerfpatternMain::IDC_OK),
        Filled<CDialogAddGroup>("group range",
                                [&frame](CDialogAddGroup& d) {
                                    // Assigns through the base class: the size range within the
                                    // dialog is replaced, the rest stays as constructed.
                                    static_cast<ToolSizeRange&>(d) = GroupRangeOf(frame.m_defaultTemplate.GetTemplate());
                                }),
        Filled<CDialogLaserModeTooling>("laser mode tooling",
                                        [&frame](CDialogLaserModeTooling& d) {
                                            static_cast<ToolSizeRange&>(d) =
                                                LaserRangeOf(frame.m_defaultTemplate.GetTemplate());
                                        }),
        Plain<CDialog_CADPref>("preferences"),
        Plain<CDialogQuickLink>("quick links"),
        {"cluster recognition", [&frame] { return std::make_unique<CDialogCluster>(frame.m_toolLibrary); }},
        {"sheet and material",
         [&frame] {
             auto dialog = std::make_unique<CDialogMaterialProp>(frame.m_materialLibrary);
             const CTemplateDatabase& job = frame.m_defaultTemplate.GetTemplate();
             dialog->m_fSheetWidth = job.GetSheetWidth();
             dialog->m_fSheetHeight = job.GetSheetHeight();
             dialog->m_fThickness = job.m_fThickness;
             auto first = frame.m_materialLibrary.GetMaterialHeadPosition();
             // The name is read straight through the returned pointer, so the frame's library must
             // hold at least one material.
             dialog->m_strMaterialName = frame.m_materialLibrary.GetNextMaterial(first)->GetName();
             return dialog;
         }},
        {"custom tool import",
         [&frame, &imported] {
             auto dialog = std::make_unique<CDialogDXFParser>(frame.m_toolLibrary, frame.m_materialLibrary);
             // The dialog points at the caller's tool, so every run of this dialog works with the
             // same one.
             dialog->m_pTool = &imported;
             return dialog;
         }},
        {"pattern picture size",
         [] {
             auto dialog = std::make_unique<CSaveImageDialog>();
             dialog->m_fSheetWidth = 600.0f;
             dialog->m_fSheetHeight = 500.0f;
             dialog->m_nMaxPixels = 1000010;
             return dialog;
         }},
    };
}

class DialogEdits : public ApplicationTest {
protected:
    // Runs a dialog made by maker through step; DoModal's answer and the messages shown.
    int Run(const DialogMaker& maker, const std::function<void(ModalDialog&)>& step,
            std::vector<std::string>& told) {
        std::unique_ptr<ModalDialog> dialog = maker.make();
        ScopedModalScript script;
        // Queued before DoModal, which does not return until the dialog has closed; the step has
        // to act while it is open.
        script.Queue(step);
        ScopedMessageRecorder messages;
        const int answer = dialog->DoModal();
        // Replaces what an earlier run left in told, so the list covers this run alone.
        told = messages.Texts();
        return answer;
    }
};

}  // namespace

TEST_F(DialogEdits, OkTakesNoNoticeOfADisabledEdit) {
    // A copy of a library tool that must exist under this name, since the result is dereferenced.
    // Renaming sets the copy apart from its original.
    CToolDatabase imported(*frame->m_toolLibrary.FindTool("ROUND R3.00"), false);
    imported.SetToolName("IMPORTED");
    for (const DialogMaker& maker : Dialogs(*frame, imported)) {
        SCOPED_TRACE(maker.name);
        std::vector<std::string> told;
        qsizetype edits = 0;
        // As it opens, OK takes it.
        const int opened = Run(maker,
                               [&](ModalDialog& d) {
                                   // findChildren searches all levels, so edits inside group
                                   // boxes, and the one Qt puts within a spin box, count as well.
                                   edits = d.findChildren<QLineEdit*>().size();
                                   PressButton(d, maker.ok);
                               },
                               told);
        EXPECT_EQ(opened, ModalDialog::IDOK);
        EXPECT_EQ(told, std::vector<std::string>{});
        // EXPECT does not end the test. A dialog that fails as it opens can tell nothing about its
        // disabled edits, so the walk goes on to the next.
        if (opened != ModalDialog::IDOK) continue;
        // Without an edit the loop below would not run and the dialog would pass untested.
        EXPECT_GT(edits, 0);
        for (qsizetype k = 0; k < edits; ++k) {
            int id = 0;
            // A new dialog for each edit, so that one alone is altered at a time. The index relies
            // on one maker's dialogs creating their edits in the same order.
            const int answer = Run(maker,
                                   [&](ModalDialog& d) {
                                       QLineEdit* edit = d.findChildren<QLineEdit*>().at(k);
                                       id = GetControlId(edit);
                                       // setText is not held back by a validator, so the text gets
                                       // in where typing could not. Disabling comes second, after
                                       // whatever the change of text sets off.
                                       edit->setText("no number");
                                       edit->setEnabled(false);
                                       PressButton(d, maker.ok);
                                   },
                                   told);
            // The step sets the id by reference, to name the edit on failure. told[0] may be read
            // only when a message was shown.
            EXPECT_EQ(answer, ModalDialog::IDOK) << "edit " << id << (told.empty() ? "" : ": " + told[0]);
            EXPECT_EQ(told, std::vector<std::string>{}) << "edit " << id;
        }
    }
}
