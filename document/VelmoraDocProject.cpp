// The document's template: applied to the document, reset, made the
// default, and exchanged with template files.

#include <filesystem>
#include <optional>

#include "DocumentFrame.h"
#include "windowmodel/MainFrameData.h"
#include "windowmodel/ResourceTables.h"
#include "VelmoraDoc.h"
#include "datafiles/DataFile.h"
#include "datafiles/TemplateFile.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/CommonDialogs.h"

namespace {

const char* const kTemplateFileName = "Template and Tool Configuration";

}  // namespace

void CVelmoraDoc::RegisterTemplateCommands() {
    OnCommand(res::ID_DEFAULT_TEMPLATE, [this] { LoadDefaultTemplate(); });
    OnCommand(res::ID_SET_TEMPLATE_AS_DEFAULT, [this] { SetTemplateAsDefault(); });
    OnCommand(res::ID_EXPORT_TEMPLATE, [this] { ExportTemplate(); });
    OnCommand(res::ID_IMPORT_TEMPLATE, [this] { ImportTemplate(); });
}

void CVelmoraDoc::ApplyTemplateConfiguration() {
    if (DocumentFrame* frame = DocumentFrame::Get()) ApplyTemplateToDocument(frame->GetFrameData());
    PushTemplateToPanels();
}

// The defaults leave the tool names and come in millimetres; applying them
// brings them into the document's unit and selects the tools by those names,
// so the names are first those of the selection: the selected tools stay.
void CVelmoraDoc::LoadDefaultTemplate() {
    RefillToolNames();
    m_Perf.m_template.SetDefaults();
    ApplyTemplateConfiguration();
    ShowMessage("The Default setting for Template and Tool Configuration  has been loaded!");
}

// The default keeps the document's unit; new documents convert it into theirs.
void CVelmoraDoc::SetTemplateAsDefault() {
    RefillToolNames();
    DocumentFrame* frame = DocumentFrame::Get();
    if (!frame || !frame->GetFrameData().m_defaultTemplate.ReplaceAndSave(m_Perf.m_template)) return;
    ShowMessage("The current Tool Configuration has been set as a New Default");
}

void CVelmoraDoc::ExportTemplate() {
    RefillToolNames();
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.title = "Export current Template and Tool Configuration into a file";
    request.initialName = kTemplateFileName;
    request.defaultExtension = "d1t";
    request.filter = "Template and Tool Configuration File (*.D1T)|*.d1t||";
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = ChooseFile(request);
    if (!chosen) return;
    // The copy is named after the file; the document's template keeps its name.
    CTemplateDatabase copy(m_Perf.m_template);
    copy.SetTemplateName(ProjectTitleOf(*chosen));
    if (!SaveTellingFailure(*chosen, [&] { return template_file::WriteFile(*chosen, copy); })) return;
    ShowMessage("The current Template and Tool Configuration has been saved into a file");
}

void CVelmoraDoc::ImportTemplate() {
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.title = "Import Template and Tool Configuration into Velmora";
    request.initialName = kTemplateFileName;
    request.defaultExtension = "d1t";
    request.filter = "Material Database Files (*.D1T)|*.d1t||";
    request.fileMustExist = true;
    const std::optional<std::string> chosen = ChooseFile(request);
    if (!chosen) return;
    if (!data_file::Exists(*chosen)) {
        ShowMessage("The File does not exist or already delete!\nPlease select another one.");
        return;
    }
    CTemplateDatabase read;
    if (!template_file::ReadFile(*chosen, read)) {
        ShowMessage("The Template and Tool Configuration is incorrect!");
        return;
    }
    m_Perf.m_template = read;
    ApplyTemplateConfiguration();
    ShowMessage("The New Template and Tool Configuration has been applied");
}
