#pragma once
// The application's resources as data: command numbers, the string table
// (menu texts, status prompts and tooltips), the menu without a document,
// the accelerators, the toolbars' buttons and their drop-down menus. The
// main window builds its menus and bars from these tables.

#include <string>
#include <vector>

namespace res {

// Resource and bar numbers.
constexpr int IDR_MAINFRAME = 128;        // menu without a document, accelerators, standard toolbar
constexpr int IDR_VELMOTYPE = 129;        // menu while a document is open
constexpr int IDR_ZOOMBAR = 191;
constexpr int IDR_ZOOM_MENU = 193;
constexpr int IDR_TEXTBAR = 194;
constexpr int IDR_TEXTSIZE_MENU = 196;
constexpr int IDR_FONTSTYLE_MENU = 199;
constexpr int IDR_TOOLDATABASEBAR = 256;
constexpr int IDR_TEXTANGLE_MENU = 322;
constexpr int IDR_TEXTALIGN_MENU = 325;
constexpr int IDR_PATTERNVIEWBAR = 331;
constexpr int IDR_QUICKLINKBAR = 471;

// Bars, each shown and hidden by the command of its number.
constexpr int ID_VIEW_MENUBAR = 23366;
constexpr int ID_VIEW_STANDARDBAR = 33043;
constexpr int ID_VIEW_NAVIGATORBAR = 32896;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Commands of the frame's menus and bars.
constexpr int ID_FILE_NEW_IMAGE = 32771;
constexpr int ID_FILE_OPEN_FILE = 32772;
constexpr int ID_SAVE_AS_IMAGE = 32773;
constexpr int ID_SAVE_AS_VLM = 33124;

// Projects (the view) and templates (the document).
constexpr int ID_SAVE_PROJECT = 33129;
constexpr int ID_SAVE_PROJECT_AS = 33130;
constexpr int ID_SET_TEMPLATE_AS_DEFAULT = 33115;
constexpr int ID_EXPORT_TEMPLATE = 33116;
constexpr int ID_IMPORT_TEMPLATE = 33117;
constexpr int ID_DEFAULT_TEMPLATE = 33118;
constexpr int ID_SETTING_PREFERENCE = 32775;
constexpr int ID_PRINT_PREVIEW = 33031;
constexpr int ID_UNDO = 32778;
constexpr int ID_REDO = 32779;
constexpr int ID_SAVE_IMAGE = 32789;
constexpr int ID_REVERT_IMAGE = 32790;
constexpr int ID_MATERIAL_PROPERTY = 32996;
constexpr int ID_ZOOM_OPTION = 32795;
constexpr int ID_VIEW_NORMAL = 32796;
constexpr int ID_VIEW_PAN = 32797;
constexpr int ID_VIEW_ZOOMWINDOW = 32798;
constexpr int ID_TEXT_EDIT = 32812;
constexpr int ID_FONT_COMBO = 32814;
constexpr int ID_FONT_STYLE = 32815;
constexpr int ID_TEXT_COLOR = 32816;
constexpr int ID_TEXT_SIZE = 32817;
constexpr int ID_TEXT_ALIGN = 33020;
constexpr int ID_TEXT_ANGLE = 33021;
constexpr int ID_PASTE_FROM_PRINT_SCREEN = 33097;
constexpr int ID_HELP_CONTENTS = 33044;
constexpr int ID_HELP_WEB = 33046;
constexpr int ID_HELP_TUTORIAL = 33053;
constexpr int ID_HELP_DISCLAIMER = 33055;

// The tool and material library editors (the main frame's "Tooling" commands).
constexpr int ID_MATERIAL_DATABASE = 33076;
constexpr int ID_TOOLING_DATABASE_NOTICE = 32972;
constexpr int ID_IMPORT_CUSTOM_TOOL_SHAPE = 33101;

// The framework's standard commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

// Status bar indicators (numbers of their own, not commands).
constexpr int ID_INDICATOR_FILETYPE = 32967;
constexpr int ID_INDICATOR_IMAGESIZE = 32968;
constexpr int ID_INDICATOR_CURSOR = 32969;
constexpr int ID_INDICATOR_ZOOM = 32970;
constexpr int ID_INDICATOR_PROGRESS = 32999;

// Faces of the text toolbar's drop-down buttons.
constexpr int ID_TEXTSIZE_10 = 32827;
constexpr int ID_TEXTSIZE_CUSTOM = 32848;
constexpr int ID_FONTSTYLE_REGULAR = 32855;
constexpr int ID_FONTSTYLE_STRIKEOUT = 32860;
constexpr int ID_ALIGN_LEFT = 32998;
constexpr int ID_ALIGN_CENTER = 32999;
constexpr int ID_ALIGN_RIGHT = 33000;
constexpr int ID_TEXTANGLE_0 = 33001;
constexpr int ID_TEXTANGLE_CUSTOM = 33009;

struct CommandString {
    int id;
    const char* text;    // menu text
    const char* prompt;  // "status prompt\ntooltip"; without a tooltip part the menu text stands in
};
const std::vector<CommandString>& CommandStrings();

// A menu entry: a command (id, text), a popup (id 0, text, items) or a
// separator (id 0, no text).
struct MenuItem {
    int id = 0;
    std::string text;
    std::vector<MenuItem> items;
    bool IsSeparator() const { return id == 0 && text.empty(); }
};
// Menu 128, shown while no document is open.
const std::vector<MenuItem>& NoDocumentMenu();
// Menu 129, shown while a document is open. Its popup named "Window" lists the
// open documents.
const std::vector<MenuItem>& DocumentMenu();
constexpr const char* kWindowPopupName = "Window";
// The drop-down menus of the toolbar buttons (193, 196, 199, 322, 325).
const std::vector<MenuItem>& DropDownMenu(int resource);

// Toolbar buttons in order, 0 for a separator.
const std::vector<int>& ToolbarButtons(int resource);

struct Accelerator {
    const char* keys;  // as Qt names key sequences
    int id;
};
// Accelerator table 128.
const std::vector<Accelerator>& Accelerators();

struct StatusPane {
    int indicator;
    int width;  // pixels; the message pane stretches
};
// The six panes of the status bar, in order.
const std::vector<StatusPane>& StatusPanes();

}  // namespace res
