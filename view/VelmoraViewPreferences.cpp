// The view's preference and quick-link commands: "Setting Preference" with
// its unit conversion of the document's template, the quick-link set-up and
// the five quick links.

#include "VelmoraView.h"
#include "ViewFrame.h"


#include "PreferenceChoice.h"
#include "view/DialogCADPref.h"
#include "view/DialogQuickLink.h"
#include "windowmodel/ResourceTables.h"
#include "document/VelmoraDoc.h"

// Connects the preference and quick-link menu commands to handlers that work on the view's
// document. Both dialogs follow the same path: the document's values are copied into the dialog, a
// modal run lets the user edit them, and only an OK carries them back. Preferences return through
// preference_choice::Apply and then refresh the frame, while quick links are written to the
// document and to the frame's data, which is then saved. Without a document the handlers do
// nothing.
void CVelmoraView::RegisterPreferenceCommands() {
    OnCommand(res::ID_SETTING_PREFERENCE, [this] { OnSettingPreference(); });
    OnCommand(res::ID_SETUP_QUICK_LINK, [this] { OnSetupQuickLink(); });
    for (int link = 0; link < PreferenceValues::kQuickLinkCount; ++link) {
        // The ids must be consecutive from ID_QUICK_LINK_1: link 2 is registered as
        // ID_QUICK_LINK_1 + 2. The zero-based link is captured by value, since the loop variable
        // is gone when the command runs.
        OnCommand(res::ID_QUICK_LINK_1 + link, [this, link] { OnQuickLink(link); });
        // The document names the links.
        OnUpdate(res::ID_QUICK_LINK_1 + link, [this](CmdUI& ui) {
            ui.Enable(m_pDocument && m_pDocument->m_bPatternMode == 1);
            ui.ContinueRouting();
        });
    }
}

void CVelmoraView::OnSettingPreference() {
    CVelmoraDoc* doc = m_pDocument;
    if (!doc) return;
    CDialog_CADPref dialog;
    dialog.m_nCadBoundary = doc->m_nCadBoundary;
    dialog.m_nCenterPoint = doc->m_nCenterPoint;
    dialog.m_bLayerSystem = doc->m_bLayerSystem;
    dialog.m_bToolHitsColor = doc->m_bToolHitsColor;
    dialog.m_bToolDbReplacedByProject = doc->m_bToolDbReplacedByProject;
    dialog.m_bClusterToolCenter = doc->m_bClusterToolCenter;
    dialog.m_nSystemUnit = doc->m_nSystemUnit;
    dialog.m_fPixelPerUnit = doc->m_fPixelPerUnit;
    dialog.m_bWarnImageResize = doc->m_bWarnImageResize;
    dialog.m_bWarnRasterResize = doc->m_bWarnRasterResize;
    dialog.m_bWarnToolHits = doc->m_bWarnToolHits;
    dialog.m_bWarnClusterToolHits = doc->m_bWarnClusterToolHits;
    if (dialog.DoModal() != CDialog_CADPref::IDOK) return;

    // The choices are gathered apart from the document, so it still holds its old unit and values
    // when Apply receives both.
    PreferenceValues chosen;
    chosen.m_nCadBoundary = dialog.m_nCadBoundary;
    chosen.m_nCenterPoint = dialog.m_nCenterPoint;
    chosen.m_bLayerSystem = dialog.m_bLayerSystem;
    chosen.m_bToolHitsColor = dialog.m_bToolHitsColor;
    chosen.m_bToolDbReplacedByProject = dialog.m_bToolDbReplacedByProject;
    chosen.m_bClusterToolCenter = dialog.m_bClusterToolCenter;
    chosen.m_nSystemUnit = dialog.m_nSystemUnit;
    chosen.m_fPixelPerUnit = dialog.m_fPixelPerUnit;
    chosen.m_bWarnImageResize = dialog.m_bWarnImageResize;
    chosen.m_bWarnRasterResize = dialog.m_bWarnRasterResize;
    chosen.m_bWarnToolHits = dialog.m_bWarnToolHits;
    chosen.m_bWarnClusterToolHits = dialog.m_bWarnClusterToolHits;
    // When Apply returns false, the panels are left as they are. The refresh has to come after it,
    // because both calls below read the document and its template.
    if (!preference_choice::Apply(chosen, *doc, doc->m_Perf.m_template)) return;
    ShowConvertedLengths();
    ShowModePanes();
}

// The caller must have checked the document; only the frame may be absent here.
void CVelmoraView::ShowConvertedLengths() {
    if (ViewFrame* frame = ViewFrame::Get()) frame->ShowConvertedLengths(m_pDocument->m_Perf.m_template);
}

void CVelmoraView::OnSetupQuickLink() {
    CVelmoraDoc* doc = m_pDocument;
    if (!doc) return;
    CDialogQuickLink dialog;
    dialog.m_strPath = doc->m_strQuickLinkPath;
    dialog.m_strLabel = doc->m_strQuickLinkLabel;
    dialog.m_bTempFile = doc->m_bQuickLinkTempFile;
    dialog.m_bProgramOnly = doc->m_bQuickLinkProgramOnly;
    // "Cancel" (or Escape) leaves the links as they were.
    if (dialog.DoModal() != CDialogQuickLink::IDOK) return;

    doc->m_strQuickLinkPath = dialog.m_strPath;
    doc->m_strQuickLinkLabel = dialog.m_strLabel;
    doc->m_bQuickLinkTempFile = dialog.m_bTempFile;
    doc->m_bQuickLinkProgramOnly = dialog.m_bProgramOnly;
    // The document already has the new links at this point; without a frame they stay there and
    // SaveInitGUI is not reached.
    MainFrameData* frame = ViewFrame::Get() ? &ViewFrame::Get()->GetFrameData() : nullptr;
    if (!frame) return;
    frame->m_strQuickLinkPath = dialog.m_strPath;
    frame->m_strQuickLinkLabel = dialog.m_strLabel;
    frame->m_bQuickLinkTempFile = dialog.m_bTempFile;
    frame->m_bQuickLinkProgramOnly = dialog.m_bProgramOnly;
    frame->SaveInitGUI();
}

// The link indexes the document's arrays unchecked, relying on the range registered above, 0 to
// kQuickLinkCount - 1.
void CVelmoraView::OnQuickLink(int link) {
    const CVelmoraDoc* doc = m_pDocument;
    if (!doc) return;
    LaunchQuickLink(doc->m_strQuickLinkPath[link], doc->m_bQuickLinkTempFile[link],
                    doc->m_bQuickLinkProgramOnly[link]);
}

// Launching a program from a quick link is not offered by this system: the
// link's values arrive here and nothing is started.
void CVelmoraView::LaunchQuickLink(std::string, int, int) {}
