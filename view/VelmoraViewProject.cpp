// Projects (the document's image, template and punch tools in one file) and
// native pattern files (the last generated pattern for the machine side).

#include <filesystem>
#include <optional>

#include "VelmoraView.h"
#include "ViewFrame.h"
#include "windowmodel/ResourceTables.h"
#include "document/VelmoraDoc.h"
#include "datafiles/DataFile.h"
#include "datafiles/NativePatternFile.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/CommonDialogs.h"
#include "records/ToolDatabase.h"

namespace {

// The part of a title before its last '.'; the whole title when it has none.
std::string WithoutExtension(const std::string& title) {
    const size_t dot = title.rfind('.');
    return dot == std::string::npos ? title : title.substr(0, dot);
}

}  // namespace

void CVelmoraView::RegisterProjectCommands() {
    OnCommand(res::ID_SAVE_PROJECT, [this] { OnSaveProject(); });
    OnCommand(res::ID_SAVE_PROJECT_AS, [this] { OnSaveProjectAs(); });
    OnCommand(res::ID_SAVE_AS_VLM, [this] { ExportNativePatternFile(); });
    OnUpdate(res::ID_SAVE_AS_VLM, [this](CmdUI& ui) { ui.Enable(IsPatternMode()); });
}

// The project holds the working image: its edits are saved with it.
int CVelmoraView::WriteProjectFile() {
    if (!m_pDocument->WriteProjectArchive(m_matImage)) return 0;
    m_pDocument->MarkSaved();
    return 1;
}

void CVelmoraView::OnSaveProject() {
    if (m_pDocument->m_strProjectPath == "NEW") {
        OnSaveProjectAs();
        return;
    }
    NoticeGathering why;
    if (WriteProjectFile() == 1)
        ShowMessage("The Configuration, Selected Tool list and the Image has been successfully saved as a Project!");
    else
        why.ShowWith("The Project cannot be saved !");
}

void CVelmoraView::OnSaveProjectAs() {
    CVelmoraDoc& doc = *m_pDocument;
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.title = "Save The current image and configuration as Project";
    request.initialName = WithoutExtension(doc.GetTitle());
    request.defaultExtension = "vlx";
    request.filter = "Velmora Project File (*.VLX)|*.vlx||";
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = ChooseFile(request);
    if (!chosen) return;
    doc.m_strProjectPath = std::filesystem::absolute(*chosen).lexically_normal().string();
    doc.m_strProjectTitle = VelmoraDocData::ProjectTitleOf(*chosen);
    NoticeGathering why;
    if (WriteProjectFile() != 1) {
        why.ShowWith("The Project cannot be saved !");
        return;
    }
    if (ViewFrame* frame = ViewFrame::Get()) frame->AddToRecentFileList(doc.m_strProjectPath);
    ShowMessage("The Configuration, Selected Tool list and the Image has been successfully saved as a Project!");
}

// The sheet and borders are those of the last generation, which the hits
// were made for, not the tooling page's values of now.
void CVelmoraView::ExportNativePatternFile() {
    CVelmoraDoc& doc = *m_pDocument;
    if (doc.m_Perf.m_listHits.empty()) {
        ShowMessage("Please generate the perforated raster pattern");
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.title = "Save As Velmora Native File ";
    request.initialName = "VLM-" + WithoutExtension(doc.GetTitle());
    request.defaultExtension = "vlm";
    request.filter = "VLM Files (*.VLM)|*.vlm||";
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = ChooseFile(request);
    if (!chosen) return;

    NativePatternHeader header;
    header.m_fSheetWidth = m_fSheetWidth;
    header.m_fSheetHeight = m_fSheetHeight;
    header.m_nCadBoundary = doc.m_nCadBoundary;
    header.m_nCenterPoint = doc.m_nCenterPoint;
    header.m_bToolHitsColor = doc.m_bToolHitsColor;
    header.m_bLayerSystem = doc.m_bLayerSystem;
    header.m_fBorderTop = m_snap.m_fBorderTop;
    header.m_fBorderBottom = m_snap.m_fBorderBottom;
    header.m_fBorderLeft = m_snap.m_fBorderLeft;
    header.m_fBorderRight = m_snap.m_fBorderRight;
    std::vector<const CToolDatabase*> tools;
    for (auto pos = doc.m_Perf.GetWorkingToolHeadPosition(); pos;) tools.push_back(doc.m_Perf.GetNextWorkingTool(pos));

    // Working tools that reading would refuse are not written (ToolsFitOneFile,
    // native_pattern::ValuesAccepted), and the user is told why.
    if (!SaveTellingFailure(*chosen, [&] {
            return (ToolsFitOneFile(tools) || RefuseToWrite(*chosen, kToolsBeyondOneFile)) &&
                   data_file::InRange(native_pattern::ValuesAccepted(header, tools, doc.m_Perf.m_listHits), *chosen) &&
                   native_pattern::WriteFile(*chosen, data_folder::File(native_pattern::kPlainFileName),
                                             native_pattern::ArchiveBytes(header, tools, doc.m_Perf.m_listHits));
        }))
        return;
    ShowMessage("The Perforated Pattern in VLM File format has been created");
}
