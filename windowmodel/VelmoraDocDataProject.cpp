// The document's template applied without windows, and its projects.

#include <filesystem>
#include <fstream>
#include <memory>

#include "VelmoraDocData.h"
#include "datafiles/DataFile.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TemplateUnit.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "windowmodel/ToolingPageModel.h"

namespace {

// Walks the library in order, so the first of several tools with the same name wins. The result
// points at the library's own tool, not a copy: ReconcileTemplateTools writes through it.
CToolDatabase* FindTool(const ToolLibrary& library, const std::string& name) {
    for (auto pos = library.GetToolHeadPosition(); pos;) {
        CToolDatabase* tool = library.GetNextTool(pos);
        if (tool->GetToolName() == name) return tool;
    }
    return nullptr;
}

const CToolDatabase* FindProjectTool(const CTaldorPerf& perf, const std::string& name) {
    for (auto pos = perf.GetProjectToolHeadPosition(); pos;) {
        const CToolDatabase* tool = perf.GetNextProjectTool(pos);
        if (tool->GetToolName() == name) return tool;
    }
    return nullptr;
}

}  // namespace

void VelmoraDocData::ApplyTemplateToDocument(MainFrameData& frame) {
    // The lengths are converted before the tools are reconciled, because laser mode then selects
    // automatic tools that come from this template.
    ConvertTemplateUnit(m_Perf.m_template, m_nSystemUnit);
    ReconcileTemplateTools(frame.m_toolLibrary);
    CheckTemplateMaterial(frame.m_materialLibrary);
}

// A project's own tools are consulted whenever it holds any, one tool included.
void VelmoraDocData::ReconcileTemplateTools(ToolLibrary& library) {
    // Both lists are emptied first, since the loop only appends; applying a template twice would
    // otherwise double the selection.
    m_Perf.DeleteSelectedTools();
    m_Perf.DeleteSavedPunchTools();
    for (const std::string& name : m_Perf.m_template.m_ToolSelectedNameList) {
        const CToolDatabase* projectTool = FindProjectTool(m_Perf, name);
        if (CToolDatabase* libraryTool = FindTool(library, name)) {
            auto copy = std::make_unique<CToolDatabase>(*libraryTool, false);
            if (m_bToolDbReplacedByProject == 1 && projectTool) {
                // The project's version goes into the selected copy and into the library's tool,
                // so the two stay alike.
                copy->CopyFrom(*projectTool, false);
                libraryTool->CopyFrom(*projectTool, false);
            }
            m_Perf.AddSelectedTool(std::move(copy));
        } else if (projectTool) {
            // The selection and the library each own a separate copy. Once the library has the
            // tool, a second occurrence of the same name in the list takes the branch above and
            // shows no message.
            m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*projectTool, false));
            library.AddTool(std::make_unique<CToolDatabase>(*projectTool, false));
            ShowMessage(QuotedText(name) + " is not exist in Tool Library!\n"
                                           "This tool will be added from this Project File into Tool Library.");
        } else {
            // Nothing is selected for this name, but it stays in the template's name list until
            // RefillToolNames rebuilds the list.
            ShowMessage(QuotedText(name) + " is not exist in Tool Library!\n"
                                           "This tool will be ignored and You need to recreate again this tool!.");
        }
    }
    // Comes after the loop because parking takes the whole selection at once; tools added later
    // would stand beside the automatic laser tools.
    if (m_Perf.m_template.GetToolingMode() == 0) ParkPunchSelection(m_Perf);
}

void VelmoraDocData::CheckTemplateMaterial(MaterialLibrary& materials) {
    if (materials.GetMaterialCount() == 0) {
        ShowMessage("There is no material in the Material Database\n"
                    "The Default Material Database will be loaded into the system!");
        materials.LoadDefaultMaterialDatabase();
    }
    // The count is tested again because the first material is fetched below, which needs a list
    // that is not empty even after the defaults were loaded.
    if (materials.GetMaterialCount() == 0 || materials.HasMaterialNamed(m_Perf.m_template.GetMaterialName())) return;
    auto first = materials.GetMaterialHeadPosition();
    m_Perf.m_template.SetMaterialName(materials.GetNextMaterial(first)->GetName());
}

// In laser mode the selection holds the automatic laser tools, so the user's punch tools are read
// from the parked list. The pointers are borrowed from the engine and hold only until its tool
// lists change.
std::vector<const CToolDatabase*> VelmoraDocData::PunchSelection() const {
    std::vector<const CToolDatabase*> tools;
    if (m_Perf.m_template.GetToolingMode() == 0) {
        for (auto pos = m_Perf.GetSavedPunchToolHeadPosition(); pos;) tools.push_back(m_Perf.GetNextSavedPunchTool(pos));
    } else {
        for (auto pos = m_Perf.GetSelectedToolHeadPosition(); pos;) tools.push_back(m_Perf.GetNextSelectedTool(pos));
    }
    return tools;
}

void VelmoraDocData::RefillToolNames() {
    std::vector<std::string>& names = m_Perf.m_template.m_ToolSelectedNameList;
    // Clearing first loses nothing, because PunchSelection reads the tools themselves and not
    // these names.
    names.clear();
    for (const CToolDatabase* tool : PunchSelection()) names.push_back(tool->GetToolName());
}

std::string VelmoraDocData::ProjectTitleOf(const std::string& path) {
    // Only the last extension is removed: "panel.v2.vlx" gives "panel.v2".
    return std::filesystem::path(path).stem().string();
}

bool VelmoraDocData::OpenProjectFile(const std::string& path, MainFrameData& frame) {
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        ShowMessage("The file cannot be opened:\n" + QuotedPath(path));
        return false;
    }
    m_strImagePath = path;
    // The project is read into a local object, so a failed read leaves the document's template,
    // tools and image alone.
    ProjectContents project;
    const ProjectFailure failure = project_file::ReadFile(path, m_strTempProjectPath, project);
    if (failure != ProjectFailure::none) {
        for (const std::string& text : project_file::FailureMessages(failure)) ShowMessage(text);
        return false;
    }
    m_strProjectPath = path;
    m_strProjectTitle = ProjectTitleOf(path);
    // The project's tools must be in the engine before the template is applied, because
    // ReconcileTemplateTools looks there for names that the library lacks.
    m_Perf.DeleteAllProjectTools();
    for (const auto& tool : project.tools) m_Perf.AddProjectTool(std::make_unique<CToolDatabase>(*tool, false));
    m_Perf.m_template = project.settings;
    ApplyTemplateToDocument(frame);
    // This shares the pixels with the local project; the reference count of cv::Mat keeps them
    // alive after the function returns.
    m_matSource = project.image;
    m_nBitsPerPixel = static_cast<int32_t>(m_matSource.elemSize() * 8);
    frame.SetFileTypeText("VLX");
    m_strImageType = "VLX";
    // The project's tools served only the reconciling; the selection and the library hold their
    // own copies by now.
    m_Perf.DeleteAllProjectTools();
    return true;
}

int32_t VelmoraDocData::CipherProjectFile(bool encipher) {
    // The source depends on the direction, while the call below passes the two paths in the same
    // order both ways.
    const std::string& source = encipher ? m_strTempProjectPath : m_strProjectPath;
    if (!data_file::Exists(source)) {
        ShowMessage(encipher ? "Encryption failed !" : "Decryption failed !");
        return 0;
    }
    return project_file::Cipher(encipher, m_strProjectPath, m_strTempProjectPath) ? 1 : 0;
}

bool VelmoraDocData::WriteProjectArchive(const cv::Mat& image) {
    // The names are refilled before the template is copied, so that the stored copy lists the same
    // tools as the archive.
    RefillToolNames();
    CTemplateDatabase settings(m_Perf.m_template);
    // Only the copy is renamed; the document's own template keeps its name.
    settings.SetTemplateName(m_strProjectTitle);
    const std::vector<const CToolDatabase*> tools = PunchSelection();
    // A selection that reading would refuse is not written (ToolsFitOneFile,
    // project_file::ValuesAccepted). A write that fails has said why itself.
    if (image.empty() || image.type() != CV_8UC3 || !ToolsFitOneFile(tools) ||
        !project_file::ValuesAccepted(tools, settings)) {
        ShowMessage("The Project cannot be saved because of corrupt file !");
        return false;
    }
    return project_file::WriteFile(m_strProjectPath, m_strTempProjectPath,
                                   project_file::ArchiveBytes(tools, settings, image));
}
