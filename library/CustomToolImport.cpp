#include "CustomToolImport.h"

#include "DialogDXFParser.h"
#include "LibraryFiles.h"
#include "platform/qt/CommonDialogs.h"
#include "records/ToolDatabase.h"

std::unique_ptr<CToolDatabase> AskCustomToolShape(const ToolLibrary& tools, const MaterialLibrary& materials,
                                                  float clusterCenterRadius, QWidget* parent) {
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.title = "Importing Custom Shape from DXF File to Velmora";
    request.initialName = "*.dxf";
    request.defaultExtension = "DXF";
    request.filter = "DXF Files (*.DXF)|*.dxf||";
    request.fileMustExist = true;
    const std::optional<std::string> path = ChooseFile(request);
    if (!path) return nullptr;
    auto tool = ReadCustomTool(*path, tools, materials, clusterCenterRadius);
    if (!tool) return nullptr;
    CDialogDXFParser dialog(tools, materials, parent);
    dialog.m_pTool = tool.get();
    // The outlines were chained when the file was read, and nothing in the
    // dialog changes the elements: they are not chained again.
    if (dialog.DoModal() != CDialogDXFParser::IDOK) return nullptr;
    return tool;
}
