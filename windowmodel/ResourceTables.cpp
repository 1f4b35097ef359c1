/*
 * Holds the command texts, menus, toolbar lists, shortcut keys and status panes of the program as
 * constant tables. The menu functions put their trees together with the small builders Command,
 * Commands, Popup and Separator, and the one-argument Command takes its text from CommandStrings,
 * so a text changed there changes in each menu that uses it. Toolbars and keys list bare command
 * ids. Each public function keeps its table in a local static, filled on the first call and
 * returned by const reference, so callers can hold on to the result.
 */
#include "ResourceTables.h"

#include <map>

#include "ViewCommandMenus.h"

namespace res {

// Each entry gives a command id, a menu text and a description. A line break in the description
// parts it in two: ID_APP_EXIT has "Quit the application; prompts to save documents" before it and
// "Exit" after it. Some, such as that of ID_FILE_OPEN_FILE, have no break, so code that splits
// them has to accept a missing second part.
const std::vector<CommandString>& CommandStrings() {
    // An & marks the next letter as the menu mnemonic, so "E&xit" answers to x, and a tab, as in
    // "&Print...\tCtrl+P", sets off the key name. That key name is only text; the keys themselves
    // are listed in Accelerators. Keep the ids unique, since Command stops at the first match and
    // would pass over a second entry.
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
        {ID_LOOK_OFFICE_XP, "Office XP Theme", "Office XP Theme\nOffice XP Theme"},
        {ID_LOOK_OFFICE_2000, "Office 2000 Theme", "Office 2000 Theme\nOffice 2000 Theme"},
        {ID_LOOK_OFFICE_2003, "Office 2003 Theme", "Office 2003 Theme\nOffice 2003 Theme"},
        {ID_LOOK_OFFICE_2008_FIRST_RELEASE, "Office 2008 1st Release Theme",
         "Office 2008 1st Release Theme\nOffice 2008 1st Release Theme"},
        {ID_LOOK_OFFICE_2008_BLUE, "Office 2008 Blue Theme", "Office 2008 Blue Theme\nOffice 2008 Blue Theme"},
        {ID_LOOK_OFFICE_2008_BLACK, "Office 2008 Black Theme", "Office 2008 Black Theme\nOffice 2008 Black Theme"},
        {ID_LOOK_OFFICE_2008_SILVER, "Office 2008 Silver Theme",
         "Office 2008 Silver Theme\nOffice 2008 Silver Theme"},
        {ID_LOOK_OFFICE_2010_FIRST_RELEASE, "Office 2010 1st Release Theme",
         "Office 2010 1st Release Theme\nOffice 2010 1st Release Theme"},
        {ID_LOOK_OFFICE_2010_BLUE, "Office 2010 Blue Theme", "Office 2010 Blue Theme\nOffice 2010 Blue Theme"},
        {ID_LOOK_OFFICE_2010_BLACK, "Office 2010 Black Theme", "Office 2010 Black Theme\nOffice 2010 Black Theme"},
        {ID_LOOK_OFFICE_2010_SILVER, "Office 2010 Silver Theme",
         "Office 2010 Silver Theme\nOffice 2010 Silver Theme"},
        {ID_LOOK_VS2005, "Visual Studio 2005 Theme", "Visual Studio 2005 Theme\nVisual Studio 2005 Theme"},
        {ID_LOOK_VS2008, "Visual Studio 2008 Theme", "Visual Studio 2008 Theme\nVisual Studio 2008 Theme"},
        {ID_LOOK_VS2010, "Visual Studio 2010 Theme", "Visual Studio 2010 Theme\nVisual Studio 2010 Theme"},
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
        {ID_SAVE_PROJECT, "Save Project",
         "Save the image, the configuration and the selected tools as a project\nSave Project"},
        {ID_SAVE_PROJECT_AS, "Save Project As...",
         "Save the image, the configuration and the selected tools as a new project\nSave Project As"},
        {ID_SETTING_PREFERENCE, "Setting Preference", "Setting Preference\nSetting Preference"},
        {ID_TOOLING_STATISTIC, "Statistic", "Statistic report\nStatistic report"},
        {ID_PRINT_PREVIEW, "&Print...\tCtrl+P", "Print\nPrint"},
        {ID_UNDO, "Undo", "Undo the action\nUndo the action"},
        {ID_REDO, "Redo", "Redo the action\nRedo the action"},
        // Quick filters of the document's "Filter" menu
        {ID_QUICK_BLUR, "Quick Blur", "Instant blur effect\nInstant blur effect"},
        {ID_QUICK_SHARP, "Quick Sharp", "Instant sharp effect\nInstant sharp effect"},
        {ID_QUICK_SPHERE, "Quick Sphere", "Instant sphere effect\nInstant sphere effect"},
        {ID_QUICK_SWIRL, "Quick Swirl", "Instant swirl effect\nInstant swirl effect"},
        {ID_QUICK_MOIRE, "Quick Moire", "Instant moire effect\nInstant moire effect"},
        {ID_QUICK_WAVE, "Quick Wave", "Instant wave effect\nInstant wave effect"},
        {ID_QUICK_BACKWARP, "Quick BackWarp", "Instant backwarp effect\nInstant backwarp effect"},
        {ID_QUICK_EMBOSS, "Quick Emboss", "Instant emboss effect\nInstant emboss effect"},
        {ID_QUICK_EDGE_DETECTION, "Quick Edge Detection",
         "Instant edge detection effect\nInstant edge detection effect"},
        // Zoom toolbar
        {ID_VIEW_FIT_ON_SCREEN, "Fit on Screen", "Fit on Screen\nFit on Screen"},
        {ID_VIEW_ACTUAL_PIXEL, "Actual Pixel", "Actual Pixel\nActual Pixel"},
        {ID_VIEW_ZOOM_IN, "Zoom In", "Zoom In\nZoom In"},
        {ID_VIEW_ZOOM_OUT, "Zoom Out", "Zoom Out\nZoom Out"},
        {ID_ZOOM_OPTION, "Zoom Option", "Zoom Option\nZoom Option"},
        {ID_VIEW_NORMAL, "Normal", "Normal\nNormal"},
        {ID_VIEW_PAN, "Pan", "Pan\nPan"},
        {ID_VIEW_ZOOMWINDOW, "Zoom Window", "Zoom Window\nZoom Window"},
        {ID_CIRCLE_SELECTION, "Circle Selection", "Circle Selection\nCircle Selection"},
        {ID_RECTANGLE_SELECTION, "Rectangle Selection", "Rectangle Selection\nRectangle Selection"},
        {ID_ZOOM_5, "5%", "Zoom 5%\n5%"},
        {ID_ZOOM_12_5, "12.5%", "Zoom 12.5%\n12.5%"},
        {ID_ZOOM_25, "25%", "Zoom 25%\n25%"},
        {ID_ZOOM_50, "50%", "Zoom 50%\n50%"},
        {ID_ZOOM_75, "75%", "Zoom 75%\n75%"},
        {ID_ZOOM_100, "100%", "Zoom 100%\n100%"},
        {ID_ZOOM_200, "200%", "Zoom 200%\n200%"},
        {ID_ZOOM_400, "400%", "Zoom 400%\n400%"},
        {ID_ZOOM_500, "500%", "Zoom 500%\n500%"},
        {ID_ZOOM_750, "750%", "Zoom 750%\n750%"},
        {ID_ZOOM_1000, "1000%", "Zoom 1000%\n1000%"},
        {ID_ZOOM_1500, "1500%", "Zoom 1500%\n1500%"},
        // Text toolbar
        {ID_TEXT_EDIT, "Text", "Text to draw\nText"},
        {ID_FONT_COMBO, "Font", "Font of the text\nFont"},
        {ID_TEXT_SIZE, "Text Size", "Text size\nText Size"},
        {ID_FONT_STYLE, "Font Style", "Font style\nFont Style"},
        {ID_TEXT_COLOR, "Text Color", "Text colour\nText Color"},
        {ID_TEXT_ALIGN, "Text Alignment", "Text alignment\nText Alignment"},
        {ID_TEXT_ANGLE, "Text Angle", "Text angle\nText Angle"},
        {ID_TEXTSIZE_6, " 6  pixel", "Text size 6 pixels\n6 pixels"},
        {ID_TEXTSIZE_8, " 8  pixels", "Text size 8 pixels\n8 pixels"},
        {ID_TEXTSIZE_10, " 10  pixels", "Text size 10 pixels\n10 pixels"},
        {ID_TEXTSIZE_11, " 11  pixels", "Text size 11 pixels\n11 pixels"},
        {ID_TEXTSIZE_12, " 12  pixels", "Text size 12 pixels\n12 pixels"},
        {ID_TEXTSIZE_13, " 13  pixels", "Text size 13 pixels\n13 pixels"},
        {ID_TEXTSIZE_14, " 14  pixels", "Text size 14 pixels\n14 pixels"},
        {ID_TEXTSIZE_15, " 15  pixels", "Text size 15 pixels\n15 pixels"},
        {ID_TEXTSIZE_16, " 16  pixels", "Text size 16 pixels\n16 pixels"},
        {ID_TEXTSIZE_17, "17 pixels", "Text size 17 pixels\n17 pixels"},
        {ID_TEXTSIZE_18, "18 pixels", "Text size 18 pixels\n18 pixels"},
        {ID_TEXTSIZE_19, "19 pixels", "Text size 19 pixels\n19 pixels"},
        {ID_TEXTSIZE_20, "20 pixels", "Text size 20 pixels\n20 pixels"},
        {ID_TEXTSIZE_22, "22 pixels", "Text size 22 pixels\n22 pixels"},
        {ID_TEXTSIZE_24, "24 pixels", "Text size 24 pixels\n24 pixels"},
        {ID_TEXTSIZE_CUSTOM, "Custom pixel", "Custom text size\nCustom pixel"},
        {ID_FONTSTYLE_REGULAR, "Regular", "Regular\nRegular"},
        {ID_FONTSTYLE_BOLD, "Bold", "Bold\nBold"},
        {ID_FONTSTYLE_ITALIC, "Italic", "Italic\nItalic"},
        {ID_FONTSTYLE_BOLDITALIC, "BoldItalic", "BoldItalic\nBoldItalic"},
        {ID_FONTSTYLE_UNDERLINE, "Underline", "Underline\nUnderline"},
        {ID_FONTSTYLE_STRIKEOUT, "StrikeOUt", "StrikeOUt\nStrikeOUt"},
        {ID_ALIGN_LEFT, "Left", "Align left\nLeft"},
        {ID_ALIGN_CENTER, "Center", "Align centre\nCenter"},
        {ID_ALIGN_RIGHT, "Right", "Align right\nRight"},
        {ID_TEXTANGLE_0, "0 Degree", "Text angle 0 degrees\n0 Degree"},
        {ID_TEXTANGLE_45, "45 Degree", "Text angle 45 degrees\n45 Degree"},
        {ID_TEXTANGLE_90, "90 Degree", "Text angle 90 degrees\n90 Degree"},
        {ID_TEXTANGLE_180, "180 Degree", "Text angle 180 degrees\n180 Degree"},
        {ID_TEXTANGLE_270, "270 Degree", "Text angle 270 degrees\n270 Degree"},
        {ID_TEXTANGLE_360, "360 Degree", "Text angle 360 degrees\n360 Degree"},
        {ID_TEXTANGLE_CUSTOM, "Custom Angle", "Custom text angle\nCustom Angle"},
        // Pattern view toolbar
        {ID_PATTERNVIEW_NORMAL_OUTLINED, "Pattern viewing 1", "Pattern viewing 1\nNormal outlined pattern viewing"},
        {ID_PATTERNVIEW_BLACK_OUTLINED, "Pattern viewing 2", "Pattern viewing 2\nBlack outlined pattern viewing"},
        {ID_PATTERNVIEW_NORMAL_SOLID, "Pattern viewing 3", "Pattern viewing 3\nNormal solid pattern viewing"},
        {ID_PATTERNVIEW_BLACK_SOLID, "Pattern viewing 4", "Pattern viewing 4\nBlack solid pattern viewing"},
        {ID_PATTERNVIEW_MATERIAL, "Pattern viewing 5", "Pattern viewing 5\nMaterial pattern viewing"},
        // Tool database toolbar
        {ID_TOOL_DATABASE_ROUND, "Round", "Round tool database\nRound tool database"},
        {ID_TOOL_DATABASE_SQUARE, "Square", "Square tool database\nSquare tool database"},
        {ID_TOOL_DATABASE_RECTANGLE, "Rectangle", "Rectangle tool database\nRectangle tool database"},
        {ID_TOOL_DATABASE_OBROUND_H, "Obround H",
         "Obround Horizontal tool database\nObround horizontal tool database"},
        {ID_TOOL_DATABASE_OBROUND_V, "Obround V", "Obround vertical tool database\nObround vertical tool database"},
        {ID_TOOL_DATABASE_DIAMOND, "Diamond", "Diamond shape tool database\nDiamond shape tool database"},
        {ID_TOOL_DATABASE_TRIANGLE, "Triangle", "Triangular shape tool database\nTriangular shape tool database"},
        {ID_TOOL_DATABASE_HEXAGON, "Hexagon", "Hexagon tool database\nHexagon tool database"},
        {ID_TOOL_DATABASE_OCTAGON, "Octagon", "Octagon tool databse\nOctagon tool database"},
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

// The caller supplies the text here. This overload must stand before the one-argument form, which
// ends by calling it.
MenuItem Command(int id, const std::string& text) { return MenuItem{id, text, {}}; }
// The list is taken by value and moved into the item, so a popup owns its children. Popups made
// here all have id 0, so one is told from another by its text or place, not by its id.
MenuItem Popup(const std::string& text, std::vector<MenuItem> items) {
    return MenuItem{0, text, std::move(items)};
}
// Separators are items like the others and count in positions: in HelpPopup the web command has
// index 3, behind two commands and a separator.
MenuItem Separator() { return MenuItem{}; }

// Menu texts come from the string table.
MenuItem Command(int id) {
    // The scan is linear, but the menus are built once and kept, so its cost falls on the first
    // call of a menu function. The two-argument call picks the overload above and is no recursion.
    for (const CommandString& s : CommandStrings())
        if (s.id == id) return Command(id, s.text);
    // An id without an entry gets its number as text, so 1234 would show as "1234". A command left
    // out of CommandStrings therefore still appears in the menu, but under a bare number.
    return Command(id, std::to_string(id));
}

// Keeps the order of the ids, one item for each. It has no sign for a separator: a 0 would be
// looked up as a command id, unlike the 0 entries in ToolbarButtons. Lists with separators are
// written item by item or extended afterwards.
std::vector<MenuItem> Commands(std::initializer_list<int> ids) {
    std::vector<MenuItem> items;
    for (int id : ids) items.push_back(Command(id));
    return items;
}

}  // namespace

namespace {

// Each call builds a new tree, so the two menu bars hold separate copies of the same entries.
// IDR_ZOOMBAR, IDR_TEXTBAR and IDR_PATTERNVIEWBAR are command ids here and also keys in
// ToolbarButtons, so one id names both the bar and the command that shows or hides it.
MenuItem ViewPopup() {
    // The submenu offers 14 looks: three directly, four each under Office 2008 and Office 2010,
    // and three under Visual Studio. A new look needs a row in CommandStrings besides its place
    // here.
    return Popup(
        "&View",
        {Command(ID_VIEW_MENUBAR), Command(ID_VIEW_STANDARDBAR), Command(IDR_ZOOMBAR), Command(IDR_TEXTBAR),
         Command(IDR_PATTERNVIEWBAR), Command(ID_VIEW_NAVIGATORBAR), Command(ID_VIEW_STATUS_BAR), Separator(),
         Popup("Application Look",
               {Command(ID_LOOK_OFFICE_XP), Command(ID_LOOK_OFFICE_2000), Command(ID_LOOK_OFFICE_2003), Separator(),
                Popup("Office 2008 Theme", Commands({ID_LOOK_OFFICE_2008_FIRST_RELEASE, ID_LOOK_OFFICE_2008_BLUE,
                                                     ID_LOOK_OFFICE_2008_BLACK, ID_LOOK_OFFICE_2008_SILVER})),
                Popup("Office 2010 Theme", Commands({ID_LOOK_OFFICE_2010_FIRST_RELEASE, ID_LOOK_OFFICE_2010_BLUE,
                                                     ID_LOOK_OFFICE_2010_BLACK, ID_LOOK_OFFICE_2010_SILVER})),
                Separator(),
                Popup("Visual Studio Theme", Commands({ID_LOOK_VS2005, ID_LOOK_VS2008, ID_LOOK_VS2010}))})});
}

// The library editors: one entry per basic shape, then the materials.
// The document window's popup adds the material property of the document's
// sheet, the statistic report and the template commands of the document.
MenuItem ToolingPopup(bool document) {
    // Both variants start with these two items, so their positions do not depend on the argument.
    std::vector<MenuItem> items = {
        Popup("Tool Database",
              Commands({ID_TOOL_DATABASE_ROUND, ID_TOOL_DATABASE_SQUARE, ID_TOOL_DATABASE_RECTANGLE,
                        ID_TOOL_DATABASE_OBROUND_H, ID_TOOL_DATABASE_OBROUND_V, ID_TOOL_DATABASE_DIAMOND,
                        ID_TOOL_DATABASE_TRIANGLE, ID_TOOL_DATABASE_HEXAGON, ID_TOOL_DATABASE_OCTAGON})),
        Command(ID_MATERIAL_DATABASE)};
    // Five more items, one of them a separator, bring the popup from two to seven. They go at the
    // end, in the order in which they are pushed.
    if (document) {
        items.push_back(Command(ID_MATERIAL_PROPERTY));
        items.push_back(Command(ID_TOOLING_STATISTIC));
        items.push_back(Separator());
        items.push_back(Command(ID_DEFAULT_TEMPLATE));
        items.push_back(Command(ID_SET_TEMPLATE_AS_DEFAULT));
    }
    return Popup("&Tooling", items);
}

// The separators leave the web command in a group of its own; both menu bars end with this popup.
MenuItem HelpPopup() {
    return Popup("&Help", {Command(ID_HELP_CONTENTS), Command(ID_HELP_TUTORIAL), Separator(),
                           Command(ID_HELP_WEB), Separator(), Command(ID_HELP_DISCLAIMER),
                           Command(ID_APP_ABOUT)});
}

}  // namespace

// Four popups: File, View, Tooling and Help. The File popup has no save, project, preference or
// print command; of the print entries only the printer setup is kept.
const std::vector<MenuItem>& NoDocumentMenu() {
    // Building this list calls Command, which in turn fills CommandStrings if that has not
    // happened yet. The nesting works because CommandStrings needs no menu; a table that called
    // back into the function still filling it would re-enter the initialisation of a static, which
    // C++ leaves undefined.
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

// Nine popups, against four without a document. Edit, Drawing, Image and Filter come from
// ViewCommandPopup, so their entries are not changed here.
const std::vector<MenuItem>& DocumentMenu() {
    // The Window popup starts without items, so an empty list does not prove that an item is a
    // command. The std::string around "&" makes + join the two texts, as two plain character
    // pointers could not be added; the & makes the first letter of the name the mnemonic.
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

// The first call builds all five menus, whichever is asked for; later calls only look one up. An
// unknown resource id gives an empty list and no error, and since none of the five is empty,
// empty() tells the caller that the id has no menu.
const std::vector<MenuItem>& DropDownMenu(int resource) {
    static const std::map<int, std::vector<MenuItem>> menus = {
        {IDR_ZOOM_MENU, Commands({ID_ZOOM_5, ID_ZOOM_12_5, ID_ZOOM_25, ID_ZOOM_50, ID_ZOOM_75, ID_ZOOM_100,
                                  ID_ZOOM_200, ID_ZOOM_400, ID_ZOOM_500, ID_ZOOM_750, ID_ZOOM_1000, ID_ZOOM_1500})},
        {IDR_TEXTSIZE_MENU,
         [] {
             // The lambda runs on the spot while the map is filled. It is needed because Commands
             // cannot place a separator: the 15 fixed sizes come from Commands, then the separator
             // and the custom size follow, 17 items in all. The angle menu has no separator before
             // its custom entry, so a single Commands call is enough there.
             std::vector<MenuItem> sizes =
                 Commands({ID_TEXTSIZE_6, ID_TEXTSIZE_8, ID_TEXTSIZE_10, ID_TEXTSIZE_11, ID_TEXTSIZE_12,
                           ID_TEXTSIZE_13, ID_TEXTSIZE_14, ID_TEXTSIZE_15, ID_TEXTSIZE_16, ID_TEXTSIZE_17,
                           ID_TEXTSIZE_18, ID_TEXTSIZE_19, ID_TEXTSIZE_20, ID_TEXTSIZE_22, ID_TEXTSIZE_24});
             sizes.push_back(Separator());
             sizes.push_back(Command(ID_TEXTSIZE_CUSTOM));
             return sizes;
         }()},
        {IDR_FONTSTYLE_MENU, Commands({ID_FONTSTYLE_REGULAR, ID_FONTSTYLE_BOLD, ID_FONTSTYLE_ITALIC,
                                       ID_FONTSTYLE_BOLDITALIC, ID_FONTSTYLE_UNDERLINE, ID_FONTSTYLE_STRIKEOUT})},
        {IDR_TEXTALIGN_MENU, Commands({ID_ALIGN_LEFT, ID_ALIGN_CENTER, ID_ALIGN_RIGHT})},
        {IDR_TEXTANGLE_MENU, Commands({ID_TEXTANGLE_0, ID_TEXTANGLE_45, ID_TEXTANGLE_90, ID_TEXTANGLE_180,
                                       ID_TEXTANGLE_270, ID_TEXTANGLE_360, ID_TEXTANGLE_CUSTOM})},
    };
    // The fallback has to be static, because the function returns a reference and a plain local
    // would be gone before the caller reads it.
    static const std::vector<MenuItem> none;
    auto it = menus.find(resource);
    // Both branches are const lvalues of one type, so the result refers to the stored vector and
    // not to a temporary copy.
    return it == menus.end() ? none : it->second;
}

// Lists the command ids of one toolbar in order, with a 0 between groups. The length is therefore
// not the number of buttons: IDR_MAINFRAME has 16 entries, of which 5 are 0 and 11 are commands.
const std::vector<int>& ToolbarButtons(int resource) {
    // The tool database bar repeats the nine shapes of ToolingPopup in the same order, but as a
    // separate list. A new shape has to be added to both, and to CommandStrings for its text.
    static const std::map<int, std::vector<int>> bars = {
        {IDR_MAINFRAME,
         {ID_FILE_NEW_IMAGE, ID_FILE_OPEN_FILE, 0, ID_SAVE_IMAGE, ID_SAVE_AS_IMAGE, 0, ID_SAVE_AS_VLM,
          ID_SETTING_PREFERENCE, ID_TOOLING_STATISTIC, 0, ID_PRINT_PREVIEW, 0, ID_UNDO, ID_REDO, 0, ID_APP_ABOUT}},
        {IDR_ZOOMBAR,
         {ID_VIEW_FIT_ON_SCREEN, ID_VIEW_ACTUAL_PIXEL, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, 0, ID_ZOOM_OPTION, 0,
          ID_VIEW_NORMAL, ID_VIEW_PAN, ID_VIEW_ZOOMWINDOW, 0, ID_CIRCLE_SELECTION, ID_RECTANGLE_SELECTION}},
        {IDR_TEXTBAR,
         {ID_TEXT_EDIT, 0, ID_FONT_COMBO, ID_TEXT_SIZE, ID_FONT_STYLE, ID_TEXT_COLOR, ID_TEXT_ALIGN, ID_TEXT_ANGLE}},
        {IDR_PATTERNVIEWBAR,
         {ID_PATTERNVIEW_NORMAL_OUTLINED, ID_PATTERNVIEW_BLACK_OUTLINED, ID_PATTERNVIEW_NORMAL_SOLID,
          ID_PATTERNVIEW_BLACK_SOLID, ID_PATTERNVIEW_MATERIAL}},
        {IDR_TOOLDATABASEBAR,
         {ID_TOOL_DATABASE_ROUND, ID_TOOL_DATABASE_SQUARE, ID_TOOL_DATABASE_RECTANGLE, ID_TOOL_DATABASE_OBROUND_H,
          ID_TOOL_DATABASE_OBROUND_V, ID_TOOL_DATABASE_DIAMOND, ID_TOOL_DATABASE_TRIANGLE, ID_TOOL_DATABASE_HEXAGON,
          ID_TOOL_DATABASE_OCTAGON}},
    };
    // As in DropDownMenu, this outlives the call, and an empty result means an unknown resource
    // id.
    static const std::vector<int> none;
    auto it = bars.find(resource);
    return it == bars.end() ? none : it->second;
}

// Fourteen keys lead to ten commands, as undo, cut, copy and paste have two keys each. The keys
// are stored as names such as "Shift+Del", so the code that installs them has to understand this
// spelling.
const std::vector<Accelerator>& Accelerators() {
    // New, open, save and print have other ids here than in the File popups: Ctrl+N gives
    // ID_FILE_NEW, while the menu entry carries ID_FILE_NEW_IMAGE. A change to the handling of one
    // id should be checked against the other.
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", ID_FILE_NEW},      {"Ctrl+O", ID_FILE_OPEN},     {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},    {"Ctrl+Z", ID_EDIT_UNDO},     {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+X", ID_EDIT_CUT},      {"Shift+Del", ID_EDIT_CUT},   {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+Ins", ID_EDIT_COPY},   {"Ctrl+V", ID_EDIT_PASTE},    {"Shift+Ins", ID_EDIT_PASTE},
        {"F6", ID_NEXT_PANE},         {"Shift+F6", ID_PREV_PANE},
    };
    return table;
}

// The order of the entries is part of the table, so a pane inserted in the middle shifts the index
// of those after it. The first entry is 0 in both values; the second values of the other five add
// up to 225 + 150 + 240 + 150 + 35 = 800.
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
