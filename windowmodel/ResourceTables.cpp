#include "ResourceTables.h"

#include <map>

#include "ViewCommandMenus.h"

namespace res {

const std::vector<CommandString>& CommandStrings() {
    static const std::vector<CommandString> strings = {
        // File
        {ID_FILE_NEW_IMAGE, "&New...", "Create a new image"},
        {ID_FILE_OPEN_FILE, "&Open...", "Open an image or project file"},
        {ID_PASTE_FROM_PRINT_SCREEN, "Paste From Print Screen",
         "Create a new image from the picture on the clipboard\nPaste From Print Screen"},
        {ID_FILE_PRINT_SETUP, "P&rint Setup...", "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_MRU_FILE1, "Recent File", "Open this document"},
        {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
        {ID_FILE_NEW, "New", "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open", "Open an existing document\nOpen"},
        {ID_FILE_SAVE, "Save", "Save the active document\nSave"},
        {ID_FILE_PRINT, "Print", "Print the active document\nPrint"},
        {ID_EDIT_UNDO, "Undo", "Undo the last action\nUndo"},
        {ID_EDIT_CUT, "Cut", "Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_COPY, "Copy", "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_PASTE, "Paste", "Insert Clipboard contents\nPaste"},
        {ID_NEXT_PANE, "Next Pane", "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane"},
        // View
        {ID_VIEW_MENUBAR, "Menu ToolBar", "Show or hide the menu bar\nToggle Menu ToolBar"},
        {ID_VIEW_STANDARDBAR, "Standard Toolbar", "Show or hide the standard toolbar\nToggle Standard Toolbar"},
        {IDR_ZOOMBAR, "Zoom Toolbar", "Show or hide the zoom toolbar\nToggle Zoom Toolbar"},
        {IDR_TEXTBAR, "Text Toolbar", "Show or hide the text toolbar\nToggle Text Toolbar"},
        {IDR_PATTERNVIEWBAR, "Pattern View Toolbar",
         "Show or hide the pattern view toolbar\nToggle Pattern View Toolbar"},
        {ID_VIEW_NAVIGATORBAR, "Navigator Bar", "Show or hide the navigator bar\nToggle Navigator Bar"},
        {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
        {33093, "Office XP Theme", "Office XP Theme\nOffice XP Theme"},
        {33094, "Office 2000 Theme", "Office 2000 Theme\nOffice 2000 Theme"},
        {33095, "Office 2003 Theme", "Office 2003 Theme\nOffice 2003 Theme"},
        {33089, "Office 2008 1st Release Theme", "Office 2008 1st Release Theme\nOffice 2008 1st Release Theme"},
        {33090, "Office 2008 Blue Theme", "Office 2008 Blue Theme\nOffice 2008 Blue Theme"},
        {33091, "Office 2008 Black Theme", "Office 2008 Black Theme\nOffice 2008 Black Theme"},
        {33092, "Office 2008 Silver Theme", "Office 2008 Silver Theme\nOffice 2008 Silver Theme"},
        {33096, "Office 2010 1st Release Theme", "Office 2010 1st Release Theme\nOffice 2010 1st Release Theme"},
        {33086, "Office 2010 Blue Theme", "Office 2010 Blue Theme\nOffice 2010 Blue Theme"},
        {33085, "Office 2010 Black Theme", "Office 2010 Black Theme\nOffice 2010 Black Theme"},
        {33088, "Office 2010 Silver Theme", "Office 2010 Silver Theme\nOffice 2010 Silver Theme"},
        {33082, "Visual Studio 2005 Theme", "Visual Studio 2005 Theme\nVisual Studio 2005 Theme"},
        {33083, "Visual Studio 2008 Theme", "Visual Studio 2008 Theme\nVisual Studio 2008 Theme"},
        {33084, "Visual Studio 2010 Theme", "Visual Studio 2010 Theme\nVisual Studio 2010 Theme"},
        // Help
        {ID_HELP_CONTENTS, "Content...", "Open the help file\nHelp Content"},
        {ID_HELP_TUTORIAL, "Online Tutorial", "Open the online tutorial\nOnline Tutorial"},
        {ID_HELP_WEB, "Velmora On the Web", "Visit the Velmora web site\nVelmora On the Web"},
        {ID_HELP_DISCLAIMER, "Disclaimer", "Show the disclaimer\nDisclaimer"},
        {ID_APP_ABOUT, "&About Velmora Corvessa", "Display program information, version number and copyright"},
        // Standard toolbar
        {ID_SAVE_IMAGE, "Save Image", "Save the image\nSave Image"},
        {ID_SAVE_AS_IMAGE, "Save As Image", "Save the image or the pattern as a picture\nSave As Image"},
        {ID_SAVE_AS_VLM, "Save As VLM Format", "Save file in VLM format"},
        {ID_SAVE_PROJECT, "Save Project", "Save the image, the configuration and the selected tools as a project\nSave Project"},
        {ID_SAVE_PROJECT_AS, "Save Project As...",
         "Save the image, the configuration and the selected tools as a new project\nSave Project As"},
        {ID_SETTING_PREFERENCE, "Setting Preference", "Setting Preference\nSetting Preference"},
        {32997, "Statistic", "Statistic report\nStatistic report"},
        {ID_PRINT_PREVIEW, "&Print...\tCtrl+P", "Print\nPrint"},
        {ID_UNDO, "Undo", "Undo the action\nUndo the action"},
        {ID_REDO, "Redo", "Redo the action\nRedo the action"},
        // Quick filters of the document's "Filter" menu
        {32933, "Quick Blur", "Instant blur effect\nInstant blur effect"},
        {32932, "Quick Sharp", "Instant sharp effect\nInstant sharp effect"},
        {32936, "Quick Sphere", "Instant sphere effect\nInstant sphere effect"},
        {32937, "Quick Swirl", "Instant swirl effect\nInstant swirl effect"},
        {32938, "Quick Moire", "Instant moire effect\nInstant moire effect"},
        {32934, "Quick Wave", "Instant wave effect\nInstant wave effect"},
        {33035, "Quick BackWarp", "Instant backwarp effect\nInstant backwarp effect"},
        {33032, "Quick Emboss", "Instant emboss effect\nInstant emboss effect"},
        {33033, "Quick Edge Detection", "Instant edge detection effect\nInstant edge detection effect"},
        // Zoom toolbar
        {32791, "Fit on Screen", "Fit on Screen\nFit on Screen"},
        {32792, "Actual Pixel", "Actual Pixel\nActual Pixel"},
        {32793, "Zoom In", "Zoom In\nZoom In"},
        {32794, "Zoom Out", "Zoom Out\nZoom Out"},
        {ID_ZOOM_OPTION, "Zoom Option", "Zoom Option\nZoom Option"},
        {ID_VIEW_NORMAL, "Normal", "Normal\nNormal"},
        {ID_VIEW_PAN, "Pan", "Pan\nPan"},
        {ID_VIEW_ZOOMWINDOW, "Zoom Window", "Zoom Window\nZoom Window"},
        {32888, "Circle Selection", "Circle Selection\nCircle Selection"},
        {32887, "Rectangle Selection", "Rectangle Selection\nRectangle Selection"},
        {32799, "5%", "Zoom 5%\n5%"},
        {32800, "12.5%", "Zoom 12.5%\n12.5%"},
        {32801, "25%", "Zoom 25%\n25%"},
        {32802, "50%", "Zoom 50%\n50%"},
        {32803, "75%", "Zoom 75%\n75%"},
        {32804, "100%", "Zoom 100%\n100%"},
        {32805, "200%", "Zoom 200%\n200%"},
        {32806, "400%", "Zoom 400%\n400%"},
        {32807, "500%", "Zoom 500%\n500%"},
        {32808, "750%", "Zoom 750%\n750%"},
        {32809, "1000%", "Zoom 1000%\n1000%"},
        {32810, "1500%", "Zoom 1500%\n1500%"},
        // Text toolbar
        {ID_TEXT_EDIT, "Text", "Text to draw\nText"},
        {ID_FONT_COMBO, "Font", "Font of the text\nFont"},
        {ID_TEXT_SIZE, "Text Size", "Text size\nText Size"},
        {ID_FONT_STYLE, "Font Style", "Font style\nFont Style"},
        {ID_TEXT_COLOR, "Text Color", "Text colour\nText Color"},
        {ID_TEXT_ALIGN, "Text Alignment", "Text alignment\nText Alignment"},
        {ID_TEXT_ANGLE, "Text Angle", "Text angle\nText Angle"},
        {32823, " 6  pixel", "Text size 6 pixels\n6 pixels"},
        {32825, " 8  pixels", "Text size 8 pixels\n8 pixels"},
        {32827, " 10  pixels", "Text size 10 pixels\n10 pixels"},
        {32960, " 11  pixels", "Text size 11 pixels\n11 pixels"},
        {32828, " 12  pixels", "Text size 12 pixels\n12 pixels"},
        {32961, " 13  pixels", "Text size 13 pixels\n13 pixels"},
        {32829, " 14  pixels", "Text size 14 pixels\n14 pixels"},
        {32962, " 15  pixels", "Text size 15 pixels\n15 pixels"},
        {32830, " 16  pixels", "Text size 16 pixels\n16 pixels"},
        {32963, "17 pixels", "Text size 17 pixels\n17 pixels"},
        {32831, "18 pixels", "Text size 18 pixels\n18 pixels"},
        {32964, "19 pixels", "Text size 19 pixels\n19 pixels"},
        {32832, "20 pixels", "Text size 20 pixels\n20 pixels"},
        {32965, "22 pixels", "Text size 22 pixels\n22 pixels"},
        {32966, "24 pixels", "Text size 24 pixels\n24 pixels"},
        {ID_TEXTSIZE_CUSTOM, "Custom pixel", "Custom text size\nCustom pixel"},
        {32855, "Regular", "Regular\nRegular"},
        {32856, "Bold", "Bold\nBold"},
        {32857, "Italic", "Italic\nItalic"},
        {32858, "BoldItalic", "BoldItalic\nBoldItalic"},
        {32859, "Underline", "Underline\nUnderline"},
        {32860, "StrikeOUt", "StrikeOUt\nStrikeOUt"},
        {ID_ALIGN_LEFT, "Left", "Align left\nLeft"},
        {ID_ALIGN_CENTER, "Center", "Align centre\nCenter"},
        {ID_ALIGN_RIGHT, "Right", "Align right\nRight"},
        {33001, "0 Degree", "Text angle 0 degrees\n0 Degree"},
        {33002, "45 Degree", "Text angle 45 degrees\n45 Degree"},
        {33003, "90 Degree", "Text angle 90 degrees\n90 Degree"},
        {33005, "180 Degree", "Text angle 180 degrees\n180 Degree"},
        {33007, "270 Degree", "Text angle 270 degrees\n270 Degree"},
        {33018, "360 Degree", "Text angle 360 degrees\n360 Degree"},
        {ID_TEXTANGLE_CUSTOM, "Custom Angle", "Custom text angle\nCustom Angle"},
        // Pattern view toolbar
        {33024, "Pattern viewing 1", "Pattern viewing 1\nNormal outlined pattern viewing"},
        {33025, "Pattern viewing 2", "Pattern viewing 2\nBlack outlined pattern viewing"},
        {33026, "Pattern viewing 3", "Pattern viewing 3\nNormal solid pattern viewing"},
        {33027, "Pattern viewing 4", "Pattern viewing 4\nBlack solid pattern viewing"},
        {33028, "Pattern viewing 5", "Pattern viewing 5\nMaterial pattern viewing"},
        // Tool database toolbar
        {32981, "Round", "Round tool database\nRound tool database"},
        {32982, "Square", "Square tool database\nSquare tool database"},
        {32983, "Rectangle", "Rectangle tool database\nRectangle tool database"},
        {32971, "Obround H", "Obround Horizontal tool database\nObround horizontal tool database"},
        {32984, "Obround V", "Obround vertical tool database\nObround vertical tool database"},
        {32974, "Diamond", "Diamond shape tool database\nDiamond shape tool database"},
        {33066, "Triangle", "Triangular shape tool database\nTriangular shape tool database"},
        {32975, "Hexagon", "Hexagon tool database\nHexagon tool database"},
        {32976, "Octagon", "Octagon tool databse\nOctagon tool database"},
        // Tooling menu
        {ID_MATERIAL_DATABASE, "Material Database", "Edit Material Database\nEdit Material Database"},
        {ID_MATERIAL_PROPERTY, "Material Property ", "Material property of the sheet\nMaterial Property"},
        {ID_DEFAULT_TEMPLATE, "Default Template",
         "Reset the settings to the built-in defaults, keeping the selected tools\nDefault Template"},
        {ID_SET_TEMPLATE_AS_DEFAULT, "Set Current As Default",
         "Make the current settings the default of every new image\nSet Current As Default"},
    };
    return strings;
}

namespace {

MenuItem Command(int id, const std::string& text) { return MenuItem{id, text, {}}; }
MenuItem Popup(const std::string& text, std::vector<MenuItem> items) {
    return MenuItem{0, text, std::move(items)};
}
MenuItem Separator() { return MenuItem{}; }

// Menu texts come from the string table.
MenuItem Command(int id) {
    for (const CommandString& s : CommandStrings())
        if (s.id == id) return Command(id, s.text);
    return Command(id, std::to_string(id));
}

std::vector<MenuItem> Commands(std::initializer_list<int> ids) {
    std::vector<MenuItem> items;
    for (int id : ids) items.push_back(Command(id));
    return items;
}

}  // namespace

namespace {

MenuItem ViewPopup() {
    return Popup("&View",
                 {Command(ID_VIEW_MENUBAR), Command(ID_VIEW_STANDARDBAR), Command(IDR_ZOOMBAR),
                  Command(IDR_TEXTBAR), Command(IDR_PATTERNVIEWBAR), Command(ID_VIEW_NAVIGATORBAR),
                  Command(ID_VIEW_STATUS_BAR), Separator(),
                  Popup("Application Look",
                        {Command(33093), Command(33094), Command(33095), Separator(),
                         Popup("Office 2008 Theme", Commands({33089, 33090, 33091, 33092})),
                         Popup("Office 2010 Theme", Commands({33096, 33086, 33085, 33088})), Separator(),
                         Popup("Visual Studio Theme", Commands({33082, 33083, 33084}))})});
}

// The library editors: one entry per basic shape, then the materials.
// The document window's popup adds the material property of the document's
// sheet, the statistic report and the template commands of the document.
MenuItem ToolingPopup(bool document) {
    std::vector<MenuItem> items = {
        Popup("Tool Database", Commands({32981, 32982, 32983, 32971, 32984, 32974, 33066, 32975, 32976})),
        Command(ID_MATERIAL_DATABASE)};
    if (document) {
        items.push_back(Command(ID_MATERIAL_PROPERTY));
        items.push_back(Command(32997));
        items.push_back(Separator());
        items.push_back(Command(ID_DEFAULT_TEMPLATE));
        items.push_back(Command(ID_SET_TEMPLATE_AS_DEFAULT));
    }
    return Popup("&Tooling", items);
}

MenuItem HelpPopup() {
    return Popup("&Help", {Command(ID_HELP_CONTENTS), Command(ID_HELP_TUTORIAL), Separator(),
                           Command(ID_HELP_WEB), Separator(), Command(ID_HELP_DISCLAIMER),
                           Command(ID_APP_ABOUT)});
}

}  // namespace

const std::vector<MenuItem>& NoDocumentMenu() {
    static const std::vector<MenuItem> menu = {
        Popup("&File", {Command(ID_FILE_NEW_IMAGE), Command(ID_FILE_OPEN_FILE),
                        Command(ID_PASTE_FROM_PRINT_SCREEN), Separator(),
                        Command(ID_FILE_PRINT_SETUP), Separator(), Command(ID_FILE_MRU_FILE1),
                        Separator(), Command(ID_APP_EXIT)}),
        ViewPopup(),
        ToolingPopup(false),
        HelpPopup(),
    };
    return menu;
}

const std::vector<MenuItem>& DocumentMenu() {
    static const std::vector<MenuItem> menu = {
        Popup("&File", {Command(ID_FILE_NEW_IMAGE), Command(ID_FILE_OPEN_FILE),
                        Command(ID_PASTE_FROM_PRINT_SCREEN), Separator(), Command(ID_SAVE_IMAGE),
                        Command(ID_SAVE_AS_IMAGE), Command(ID_SAVE_AS_VLM), Separator(),
                        Command(ID_SAVE_PROJECT), Command(ID_SAVE_PROJECT_AS), Separator(),
                        Command(ID_SETTING_PREFERENCE), Separator(), Command(ID_PRINT_PREVIEW),
                        Command(ID_FILE_PRINT_SETUP), Separator(), Command(ID_FILE_MRU_FILE1), Separator(),
                        Command(ID_APP_EXIT)}),
        ViewCommandPopup("&Edit"),
        ViewPopup(),
        ViewCommandPopup("Drawing"),
        ViewCommandPopup("Image"),
        ViewCommandPopup("Filter"),
        ToolingPopup(true),
        Popup(std::string("&") + kWindowPopupName, {}),
        HelpPopup(),
    };
    return menu;
}

const std::vector<MenuItem>& DropDownMenu(int resource) {
    static const std::map<int, std::vector<MenuItem>> menus = {
        {IDR_ZOOM_MENU, Commands({32799, 32800, 32801, 32802, 32803, 32804, 32805, 32806, 32807,
                                  32808, 32809, 32810})},
        {IDR_TEXTSIZE_MENU, [] {
             std::vector<MenuItem> sizes = Commands({32823, 32825, 32827, 32960, 32828, 32961, 32829, 32962,
                                                     32830, 32963, 32831, 32964, 32832, 32965, 32966});
             sizes.push_back(Separator());
             sizes.push_back(Command(ID_TEXTSIZE_CUSTOM));
             return sizes;
         }()},
        {IDR_FONTSTYLE_MENU, Commands({32855, 32856, 32857, 32858, 32859, 32860})},
        {IDR_TEXTALIGN_MENU, Commands({ID_ALIGN_LEFT, ID_ALIGN_CENTER, ID_ALIGN_RIGHT})},
        {IDR_TEXTANGLE_MENU, Commands({33001, 33002, 33003, 33005, 33007, 33018,
                                       ID_TEXTANGLE_CUSTOM})},
    };
    static const std::vector<MenuItem> none;
    auto it = menus.find(resource);
    return it == menus.end() ? none : it->second;
}

const std::vector<int>& ToolbarButtons(int resource) {
    static const std::map<int, std::vector<int>> bars = {
        {IDR_MAINFRAME, {ID_FILE_NEW_IMAGE, ID_FILE_OPEN_FILE, 0, ID_SAVE_IMAGE, ID_SAVE_AS_IMAGE, 0,
                         ID_SAVE_AS_VLM, ID_SETTING_PREFERENCE, 32997, 0, ID_PRINT_PREVIEW, 0, ID_UNDO, ID_REDO, 0,
                         ID_APP_ABOUT}},
        {IDR_ZOOMBAR, {32791, 32792, 32793, 32794, 0, ID_ZOOM_OPTION, 0, ID_VIEW_NORMAL,
                       ID_VIEW_PAN, ID_VIEW_ZOOMWINDOW, 0, 32888, 32887}},
        {IDR_TEXTBAR, {ID_TEXT_EDIT, 0, ID_FONT_COMBO, ID_TEXT_SIZE, ID_FONT_STYLE, ID_TEXT_COLOR,
                       ID_TEXT_ALIGN, ID_TEXT_ANGLE}},
        {IDR_PATTERNVIEWBAR, {33024, 33025, 33026, 33027, 33028}},
        {IDR_TOOLDATABASEBAR, {32981, 32982, 32983, 32971, 32984, 32974, 33066, 32975, 32976}},
    };
    static const std::vector<int> none;
    auto it = bars.find(resource);
    return it == bars.end() ? none : it->second;
}

const std::vector<Accelerator>& Accelerators() {
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", ID_FILE_NEW},      {"Ctrl+O", ID_FILE_OPEN},     {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},    {"Ctrl+Z", ID_EDIT_UNDO},     {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+X", ID_EDIT_CUT},      {"Shift+Del", ID_EDIT_CUT},   {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+Ins", ID_EDIT_COPY},   {"Ctrl+V", ID_EDIT_PASTE},    {"Shift+Ins", ID_EDIT_PASTE},
        {"F6", ID_NEXT_PANE},         {"Shift+F6", ID_PREV_PANE},
    };
    return table;
}

const std::vector<StatusPane>& StatusPanes() {
    static const std::vector<StatusPane> panes = {
        {0, 0},
        {ID_INDICATOR_PROGRESS, 225},
        {ID_INDICATOR_FILETYPE, 150},
        {ID_INDICATOR_IMAGESIZE, 240},
        {ID_INDICATOR_CURSOR, 150},
        {ID_INDICATOR_ZOOM, 35},
    };
    return panes;
}

}  // namespace res
