// The document's text tool commands: the choices of the text toolbar's
// drop-down menus, sent to the active view, which stores them in its
// document; the custom size and angle, asked of the parameter source (in the
// window, their dialogs); and the update handlers that offer them only while
// the image is shown.

#include "VelmoraDoc.h"

#include "DocumentFrame.h"
#include "windowmodel/ResourceTables.h"
#include "windowmodel/TextToolCommands.h"
#include "windowmodel/ParameterSource.h"

void CVelmoraDoc::RegisterTextToolCommands() {
    for (const text_tool::FixedCommand& c : text_tool::FixedCommands())
        OnCommand(c.id, [this, kind = c.kind, value = c.value] { SendTextTool(kind, value); });
    OnCommand(res::ID_TEXTSIZE_CUSTOM, [this] { OnTextSizeCustom(); });
    OnCommand(res::ID_TEXTANGLE_CUSTOM, [this] { OnTextAngleCustom(); });
    // The controls work through the main frame; their commands only make
    // them available.
    for (int id : text_tool::ControlCommands()) OnCommand(id, [] {});
    for (int id : text_tool::ImageModeCommands())
        OnUpdate(id, [this](CmdUI& ui) { ui.Enable(m_bPatternMode == 0); });

    // The first quick link shows a fixed text, the others their descriptions.
    OnUpdate(res::ID_QUICK_LINK_1, [](CmdUI& ui) { ui.SetText("QuickDescription1"); });
    for (int link = 1; link < kQuickLinkCount; ++link)
        OnUpdate(res::ID_QUICK_LINK_1 + link, [this, link](CmdUI& ui) { ui.SetText(m_strQuickLinkLabel[link]); });
}

void CVelmoraDoc::SendTextTool(int kind, int value) {
    if (DocumentFrame* frame = DocumentFrame::Get())
        frame->SendToActiveView(WM_SET_TEXT_TOOL, reinterpret_cast<WPARAM>(&kind),
                                reinterpret_cast<LPARAM>(&value));
}

// The size is sent, and shown on the toolbar, however the dialog ended.
void CVelmoraDoc::OnTextSizeCustom() {
    TextSizeValues size;
    size.m_nTextSize = m_nLineWidth;
    if (ParameterSource* source = GetParameterSource(); source && source->AskTextSize(size))
        m_nLineWidth = size.m_nTextSize;
    SendTextTool(text_tool::kSize, m_nLineWidth);
    if (DocumentFrame* frame = DocumentFrame::Get()) frame->SetLineWidthButton(m_nLineWidth);
}

// The angle is sent in whole degrees however the dialog ended.
void CVelmoraDoc::OnTextAngleCustom() {
    TextAngleValues angle;
    angle.m_bTextAngle = 1;
    angle.m_nAngle = static_cast<int>(m_fTextAngle);
    if (ParameterSource* source = GetParameterSource(); source && source->AskTextAngle(angle))
        m_fTextAngle = static_cast<float>(angle.m_nAngle);
    SendTextTool(text_tool::kAngle, static_cast<int>(m_fTextAngle));
}
