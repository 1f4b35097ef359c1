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

// Every command and status-bar number of the program is named here once; the
// menus, bars, artwork, handlers, update rules and tests use the names. The
// numbers themselves stay as they are: profiles store them with the bars'
// states.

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

// The statistics report (a print preview of the report pages) and the report
// file, which no menu, bar or key sends.
constexpr int ID_TOOLING_STATISTIC = 32997;
constexpr int ID_SAVE_REPORT = 33125;

// The zoom toolbar and the presets of its drop-down menu.
constexpr int ID_VIEW_FIT_ON_SCREEN = 32791;
constexpr int ID_VIEW_ACTUAL_PIXEL = 32792;
constexpr int ID_VIEW_ZOOM_IN = 32793;
constexpr int ID_VIEW_ZOOM_OUT = 32794;
constexpr int ID_ZOOM_5 = 32799;
constexpr int ID_ZOOM_12_5 = 32800;
constexpr int ID_ZOOM_25 = 32801;
constexpr int ID_ZOOM_50 = 32802;
constexpr int ID_ZOOM_75 = 32803;
constexpr int ID_ZOOM_100 = 32804;
constexpr int ID_ZOOM_200 = 32805;
constexpr int ID_ZOOM_400 = 32806;
constexpr int ID_ZOOM_500 = 32807;
constexpr int ID_ZOOM_750 = 32808;
constexpr int ID_ZOOM_1000 = 32809;
constexpr int ID_ZOOM_1500 = 32810;

// The pattern view modes 1 .. 5, on consecutive numbers.
constexpr int ID_PATTERNVIEW_NORMAL_OUTLINED = 33024;
constexpr int ID_PATTERNVIEW_BLACK_OUTLINED = 33025;
constexpr int ID_PATTERNVIEW_NORMAL_SOLID = 33026;
constexpr int ID_PATTERNVIEW_BLACK_SOLID = 33027;
constexpr int ID_PATTERNVIEW_MATERIAL = 33028;

// The view's selections (menu "&Edit" and the zoom toolbar) and drawing tools.
constexpr int ID_RECTANGLE_SELECTION = 32887;
constexpr int ID_CIRCLE_SELECTION = 32888;
constexpr int ID_DRAW_LINE = 32897;
constexpr int ID_DRAW_ARC = 32898;
constexpr int ID_DRAW_TEXT = 32899;
constexpr int ID_DRAW_CIRCLE = 32900;
constexpr int ID_DRAW_RECTANGLE = 32901;
constexpr int ID_DRAW_TRIANGLE = 32902;
constexpr int ID_DRAW_ROTATABLE_RECTANGLE = 32903;
constexpr int ID_DRAW_STAR = 32904;
constexpr int ID_DRAW_HEXAGON = 32905;
constexpr int ID_DRAW_CIRCLE_SOLID = 32906;
constexpr int ID_DRAW_RECTANGLE_SOLID = 32907;
constexpr int ID_DRAW_TRIANGLE_SOLID = 32908;
constexpr int ID_DRAW_STAR_SOLID = 32909;
constexpr int ID_DRAW_HEXAGON_SOLID = 32910;
constexpr int ID_DRAW_ROTATABLE_RECTANGLE_SOLID = 32911;

// The view's image operations of the menus "Image" and "Filter".
constexpr int ID_IMAGE_CROP = 32915;
constexpr int ID_IMAGE_FLIP_VERTICAL = 32928;
constexpr int ID_IMAGE_FLIP_HORIZONTAL = 32929;
constexpr int ID_IMAGE_ROTATE_ARBITRARY = 32927;
constexpr int ID_IMAGE_ROTATE_180 = 32924;
constexpr int ID_IMAGE_ROTATE_90_CCW = 32926;
constexpr int ID_IMAGE_ROTATE_90_CW = 32925;
constexpr int ID_IMAGE_SKEW = 32914;
constexpr int ID_IMAGE_TRIM = 32916;
constexpr int ID_IMAGE_SIZE = 32912;
constexpr int ID_IMAGE_SHARPEN = 33123;
constexpr int ID_IMAGE_SOLARIZE = 33034;
constexpr int ID_IMAGE_INVERT = 32921;
constexpr int ID_IMAGE_BLACK_WHITE = 32923;
constexpr int ID_IMAGE_GRAYSCALE = 32922;
constexpr int ID_IMAGE_BRIGHTNESS = 32918;
constexpr int ID_IMAGE_SATURATION = 32917;
constexpr int ID_IMAGE_CONTRAST = 33120;
constexpr int ID_IMAGE_NOISE = 33121;
constexpr int ID_IMAGE_DIFFUSION = 33122;
constexpr int ID_FILTER_WAVE = 32957;
constexpr int ID_FILTER_SPHERE = 32955;
constexpr int ID_FILTER_BACKWARP = 33041;
constexpr int ID_FILTER_SWIRL = 32954;
constexpr int ID_FILTER_MOIRE = 33040;
constexpr int ID_FILTER_EDGE_HOMOGEN = 32951;
constexpr int ID_FILTER_EDGE_MATRIX = 32952;
constexpr int ID_FILTER_PIXELATE = 32944;
constexpr int ID_FILTER_DITHER = 32943;
constexpr int ID_FILTER_STRIPPING = 32945;
constexpr int ID_FILTER_EMBOSS = 32948;
constexpr int ID_FILTER_SHARP = 32941;
constexpr int ID_FILTER_BLUR = 32940;

// The quick filters at the end of the menu "Filter".
constexpr int ID_QUICK_BLUR = 32933;
constexpr int ID_QUICK_SHARP = 32932;
constexpr int ID_QUICK_SPHERE = 32936;
constexpr int ID_QUICK_SWIRL = 32937;
constexpr int ID_QUICK_MOIRE = 32938;
constexpr int ID_QUICK_WAVE = 32934;
constexpr int ID_QUICK_BACKWARP = 33035;
constexpr int ID_QUICK_EMBOSS = 33032;
constexpr int ID_QUICK_EDGE_DETECTION = 33033;

// The tool and material library editors (the main frame's "Tooling" commands).
constexpr int ID_MATERIAL_DATABASE = 33076;
constexpr int ID_TOOLING_DATABASE_NOTICE = 32972;
constexpr int ID_IMPORT_CUSTOM_TOOL_SHAPE = 33101;
// The tool library editor of one shape: the basic shapes stand in the menu and
// on the tool database toolbar, the cluster and custom shapes nowhere.
constexpr int ID_TOOL_DATABASE_ROUND = 32981;
constexpr int ID_TOOL_DATABASE_SQUARE = 32982;
constexpr int ID_TOOL_DATABASE_RECTANGLE = 32983;
constexpr int ID_TOOL_DATABASE_OBROUND_H = 32971;
constexpr int ID_TOOL_DATABASE_OBROUND_V = 32984;
constexpr int ID_TOOL_DATABASE_DIAMOND = 32974;
constexpr int ID_TOOL_DATABASE_TRIANGLE = 33066;
constexpr int ID_TOOL_DATABASE_HEXAGON = 32975;
constexpr int ID_TOOL_DATABASE_OCTAGON = 32976;
constexpr int ID_TOOL_DATABASE_CLUSTER_2X2 = 32977;
constexpr int ID_TOOL_DATABASE_CLUSTER_3X3 = 32978;
constexpr int ID_TOOL_DATABASE_CLUSTER_4X4 = 32979;
constexpr int ID_TOOL_DATABASE_CLUSTER_HOR_2X3 = 32980;
constexpr int ID_TOOL_DATABASE_CLUSTER_HOR_2X3_AGAIN = 32995;  // a second command of the same editor
constexpr int ID_TOOL_DATABASE_CLUSTER_VER_2X3 = 32985;
constexpr int ID_TOOL_DATABASE_CLUSTER_STGHOR_2X3 = 33067;
constexpr int ID_TOOL_DATABASE_CLUSTER_STGVER_2X3 = 33068;
constexpr int ID_TOOL_DATABASE_CLUSTER_HOR_4X1 = 33113;
constexpr int ID_TOOL_DATABASE_CLUSTER_VER_4X1 = 33114;
constexpr int ID_TOOL_DATABASE_CUSTOM = 33099;

// The looks of "Application Look".
constexpr int ID_LOOK_OFFICE_XP = 33093;
constexpr int ID_LOOK_OFFICE_2000 = 33094;
constexpr int ID_LOOK_OFFICE_2003 = 33095;
constexpr int ID_LOOK_OFFICE_2008_FIRST_RELEASE = 33089;
constexpr int ID_LOOK_OFFICE_2008_BLUE = 33090;
constexpr int ID_LOOK_OFFICE_2008_BLACK = 33091;
constexpr int ID_LOOK_OFFICE_2008_SILVER = 33092;
constexpr int ID_LOOK_OFFICE_2010_FIRST_RELEASE = 33096;
constexpr int ID_LOOK_OFFICE_2010_BLUE = 33086;
constexpr int ID_LOOK_OFFICE_2010_BLACK = 33085;
constexpr int ID_LOOK_OFFICE_2010_SILVER = 33088;
constexpr int ID_LOOK_VS2005 = 33082;
constexpr int ID_LOOK_VS2008 = 33083;
constexpr int ID_LOOK_VS2010 = 33084;

// The quick-link bar (IDR_QUICKLINKBAR): links 1 .. 5 on consecutive numbers, and their set-up.
constexpr int ID_QUICK_LINK_1 = 33107;
constexpr int ID_QUICK_LINK_2 = 33108;
constexpr int ID_QUICK_LINK_3 = 33109;
constexpr int ID_QUICK_LINK_4 = 33110;
constexpr int ID_QUICK_LINK_5 = 33111;
constexpr int ID_SETUP_QUICK_LINK = 33112;

// The framework's standard commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;  // no menu, bar or key sends it
constexpr int ID_FILE_MRU_FILE1 = 57616;      // the recent files 1 .. 5 on consecutive numbers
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

// The choices of the text toolbar's drop-down buttons, which show the last
// one chosen as their face.
constexpr int ID_TEXTSIZE_6 = 32823;
constexpr int ID_TEXTSIZE_8 = 32825;
constexpr int ID_TEXTSIZE_10 = 32827;
constexpr int ID_TEXTSIZE_11 = 32960;
constexpr int ID_TEXTSIZE_12 = 32828;
constexpr int ID_TEXTSIZE_13 = 32961;
constexpr int ID_TEXTSIZE_14 = 32829;
constexpr int ID_TEXTSIZE_15 = 32962;
constexpr int ID_TEXTSIZE_16 = 32830;
constexpr int ID_TEXTSIZE_17 = 32963;
constexpr int ID_TEXTSIZE_18 = 32831;
constexpr int ID_TEXTSIZE_19 = 32964;
constexpr int ID_TEXTSIZE_20 = 32832;
constexpr int ID_TEXTSIZE_22 = 32965;
constexpr int ID_TEXTSIZE_24 = 32966;
constexpr int ID_TEXTSIZE_CUSTOM = 32848;
constexpr int ID_FONTSTYLE_REGULAR = 32855;
constexpr int ID_FONTSTYLE_BOLD = 32856;
constexpr int ID_FONTSTYLE_ITALIC = 32857;
constexpr int ID_FONTSTYLE_BOLDITALIC = 32858;
constexpr int ID_FONTSTYLE_UNDERLINE = 32859;
constexpr int ID_FONTSTYLE_STRIKEOUT = 32860;
constexpr int ID_ALIGN_LEFT = 32998;
constexpr int ID_ALIGN_CENTER = 32999;  // the same number as the progress indicator's
constexpr int ID_ALIGN_RIGHT = 33000;
constexpr int ID_TEXTANGLE_0 = 33001;
constexpr int ID_TEXTANGLE_45 = 33002;
constexpr int ID_TEXTANGLE_90 = 33003;
constexpr int ID_TEXTANGLE_180 = 33005;
constexpr int ID_TEXTANGLE_270 = 33007;
constexpr int ID_TEXTANGLE_360 = 33018;
constexpr int ID_TEXTANGLE_CUSTOM = 33009;

// The buttons of the navigator's four imaging pages, which the pages build
// and the main frame enables; control numbers are unique only on their page.
// "Drawing Tool" (18 consecutive numbers, line to crop):
constexpr int IDC_DRAWING_LINE = 1016;
constexpr int IDC_DRAWING_ARC = 1017;
constexpr int IDC_DRAWING_CIRCLE = 1018;
constexpr int IDC_DRAWING_CIRCLE_SOLID = 1019;
constexpr int IDC_DRAWING_RECTANGLE = 1020;
constexpr int IDC_DRAWING_RECTANGLE_SOLID = 1021;
constexpr int IDC_DRAWING_ROTATABLE_RECTANGLE = 1022;
constexpr int IDC_DRAWING_ROTATABLE_RECTANGLE_SOLID = 1023;
constexpr int IDC_DRAWING_TRIANGLE = 1024;
constexpr int IDC_DRAWING_TRIANGLE_SOLID = 1025;
constexpr int IDC_DRAWING_HEXAGON = 1026;
constexpr int IDC_DRAWING_HEXAGON_SOLID = 1027;
constexpr int IDC_DRAWING_STAR = 1028;
constexpr int IDC_DRAWING_STAR_SOLID = 1029;
constexpr int IDC_DRAWING_CIRCLE_SELECTION = 1030;
constexpr int IDC_DRAWING_RECTANGLE_SELECTION = 1031;
constexpr int IDC_DRAWING_TEXT = 1032;
constexpr int IDC_DRAWING_CROP = 1033;
// "Image Adjustment":
constexpr int IDC_IMAGE_SATURATION = 1018;
constexpr int IDC_IMAGE_BRIGHTNESS = 1020;
constexpr int IDC_IMAGE_GRAYSCALE = 1023;
constexpr int IDC_IMAGE_BLACK_WHITE = 1024;
constexpr int IDC_IMAGE_INVERT = 1025;
constexpr int IDC_IMAGE_CONTRAST = 1026;
constexpr int IDC_IMAGE_COLOR_STRETCH = 1027;
constexpr int IDC_IMAGE_EQUALIZATION = 1028;
constexpr int IDC_IMAGE_DIFFUSION = 1029;
constexpr int IDC_IMAGE_SOLARIZE = 1030;
constexpr int IDC_IMAGE_NOISE = 1031;
constexpr int IDC_IMAGE_SHARPEN = 1032;
// "Pixel Manipulation":
constexpr int IDC_PIXEL_BLUR = 1019;
constexpr int IDC_PIXEL_SHARP = 1027;
constexpr int IDC_PIXEL_DITHERING = 1028;
constexpr int IDC_PIXEL_PIXELLATE = 1029;
constexpr int IDC_PIXEL_STRIPPING = 1030;
constexpr int IDC_PIXEL_EMBOSS = 1031;
constexpr int IDC_PIXEL_EDGE_HOMOGEN = 1036;
constexpr int IDC_PIXEL_EDGE_MATRIX = 1037;
// "Pixel Dislocation":
constexpr int IDC_DISLOCATION_SPHERE = 1038;
constexpr int IDC_DISLOCATION_SWIRL = 1039;
constexpr int IDC_DISLOCATION_MOIRE = 1040;
constexpr int IDC_DISLOCATION_WAVE = 1041;
constexpr int IDC_DISLOCATION_BACKWARP = 1042;
constexpr int IDC_DISLOCATION_SHEAR = 1043;
constexpr int IDC_DISLOCATION_ROTATE_90_CW = 1044;
constexpr int IDC_DISLOCATION_ROTATE_90_CCW = 1045;
constexpr int IDC_DISLOCATION_ROTATE_180 = 1046;
constexpr int IDC_DISLOCATION_ROTATE_ARBITRARY = 1047;
constexpr int IDC_DISLOCATION_FLIP_HORIZONTAL = 1048;
constexpr int IDC_DISLOCATION_FLIP_VERTICAL = 1049;
constexpr int IDC_DISLOCATION_TRIM = 1050;
constexpr int IDC_DISLOCATION_SKEW = 1051;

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
// Menu IDR_MAINFRAME, shown while no document is open.
const std::vector<MenuItem>& NoDocumentMenu();
// Menu IDR_VELMOTYPE, shown while a document is open. Its popup named
// "Window" lists the open documents.
const std::vector<MenuItem>& DocumentMenu();
constexpr const char* kWindowPopupName = "Window";
// The drop-down menus of the toolbar buttons (IDR_ZOOM_MENU, IDR_TEXTSIZE_MENU,
// IDR_FONTSTYLE_MENU, IDR_TEXTANGLE_MENU, IDR_TEXTALIGN_MENU).
const std::vector<MenuItem>& DropDownMenu(int resource);

// Toolbar buttons in order, 0 for a separator.
const std::vector<int>& ToolbarButtons(int resource);

struct Accelerator {
    const char* keys;  // as Qt names key sequences
    int id;
};
// Accelerator table IDR_MAINFRAME.
const std::vector<Accelerator>& Accelerators();

struct StatusPane {
    int indicator;
    int width;  // pixels; the message pane stretches
};
// The six panes of the status bar, in order.
const std::vector<StatusPane>& StatusPanes();

}  // namespace res
