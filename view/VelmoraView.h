#pragma once
// The view of a document. It shows either the working image (image mode) or
// the generated pattern on its sheet (pattern mode), as the document's
// pattern-mode flag says; each mode keeps its own zoom, origin and tool, so
// switching returns each to the state it was left in. The view generates the
// pattern, renders it for the screen and for pictures, and saves pictures;
// it edits the working image and undoes the edits (ImageEditor), fed by the
// mouse tools (EditController).
// Everything outside the content shows the window background.

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Tools/TaldorImage/TaldorImage.h"
#include "editing/EditController.h"
#include "platform/qt/CommandTarget.h"
#include "platform/qt/PanelMessages.h"
#include "reports/PrintLayout.h"
#include "reports/ReportDataPrinting.h"
#include "reports/ReportPdfLayout.h"

class CVelmoraDoc;
class PatternRenderer;
class QImage;
class QPrinter;
struct CToolingSettings;

// WM_SET_TEXT_TOOL as the view takes it: the kind and its value.
struct TextToolChange {
    int kind = 0;          // 1 size, 2 style, 3 font entry, 4 text, 5 colour, 6 alignment; any other: angle
    int32_t number = 0;    // kinds 1, 2, 3 (the font combo's entry), 6 and the angle in degrees
    std::string text;      // kind 4
    uint32_t color = 0;    // kind 5, 0x00BBGGRR
};

class CVelmoraView : public QWidget,
                     public EditController,
                     public CommandTarget,
                     public PanelMessageTarget {
    Q_OBJECT
public:
    // Tool codes of the view: 0 normal pointer, 1 pan, 2 zoom window; the
    // drawing and selection tools go up to 20.
    static constexpr int kToolCount = 21;
    static constexpr int kToolNormal = 0;
    static constexpr int kToolPan = 1;
    static constexpr int kToolZoomWindow = 2;

    explicit CVelmoraView(CVelmoraDoc* doc, QWidget* parent = nullptr);
    ~CVelmoraView() override;

    // The bitmap catalogue of image operations, made and destroyed with the
    // view. No command, dialog or replay of the view uses it.
    CTaldorImage m_taldorImage;

    // The active view of the main frame's active document window; null when
    // there is none.
    static CVelmoraView* GetView();

    // Null once the document went.
    CVelmoraDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CVelmoraDoc* doc) { m_pDocument = doc; }

    // The first layout once the document holds its image: the working image
    // becomes a copy of the source image, both contents are centred and the
    // settings snapshot is taken.
    void OnInitialUpdate();

    // After the working image or the display mode changed: sizes, panes and,
    // in pattern mode, the raster are brought up to date; origins stay.
    void RefreshAfterImageChange();
    // The zoom toolbar and the drawing page show the current mode's tool.
    void UpdateToolButtons();
    // Ends the band of either mode without applying it.
    void CancelRubberBand();

    // Zoom and pan.
    void SelectTool(int tool);
    void SetZoom(float zoom);
    void OnViewActualPixel();
    void OnViewFitOnScreen();
    void OnViewZoomIn();
    void OnViewZoomOut();
    void OnZoomPreset(int id);

    // Generation and rendering of the pattern.
    void OnGeneratePattern();
    void GeneratePattern();
    void GenerateRasterImage(float fZoom);
    void ScaleWorkingTools(float scale);
    // m_matExportRaster at nWidth x nHeight pixels; the view's own raster and
    // sizes are left as they are. Throws cv::Exception when no picture of
    // that size can be made.
    void RenderPatternToSize(int nWidth, int nHeight);
    // m_matPrintRaster: the whole sheet at m_fDpiFactor x fScale pixels per unit.
    void RenderPatternForPrint(float fScale);
    void OnPatternViewMode(int mode);

    // Pictures and the image as loaded.
    void OnSaveImage();
    void OnSaveAsImage();
    void OnRevertImage();

    // ---- Projects and native pattern files (VelmoraViewProject.cpp) ----
    // Writes the document's project with the working image to its project
    // path: 1 when saved, 0 after a message when not.
    int WriteProjectFile();
    // Save Project asks for a file only while the document has no project path.
    void OnSaveProject();
    void OnSaveProjectAs();
    // The last generated pattern into a native pattern file of the user's choice.
    void ExportNativePatternFile();
    // ---- Projects: end ----

    // ---- Reports and printing (defined in the reports folder) ----
    // The report lines of the last generation, rebuilt into m_arrReport.
    void BuildReportData();
    // The current local date and time as the reports show it.
    static std::string FormatReportDate();
    // Print preview of the picture page (res::ID_PRINT_PREVIEW) or the report
    // pages (res::ID_TOOLING_STATISTIC).
    void OnFilePrint();
    void OnToolingStatistic();
    // In the mode chosen last: the preview, printing after the print
    // dialog (Ctrl+P, the preview's Print button) and printing without it.
    void OnFilePrintPreview();
    void OnFilePrintWithDialog();
    void OnFilePrintDirect();
    // The pages of the current mode on printer, each page after the first
    // begun anew; shownScale as the page painter of the preview has it (1
    // for the printer itself).
    void PrintPages(QPrinter& printer, double shownScale = 1);
    // The report file command: asks for a file and writes the format it names.
    void OnSaveReport();
    // Each rebuilds the report lines and writes them to the file at path;
    // false, after a message naming the file, when it cannot be written.
    bool WriteReportText(const std::string& path);
    bool WriteReportHtml(const std::string& path);
    bool WriteReportPdfFull(const std::string& path);
    bool WriteReportPdfCompact(const std::string& path);

    // ---- Editing of the working image (VelmoraViewEditing.cpp) ----
    VelmoraDocData* EditedDocument() const override;
    // Undo and Redo: the history moves one step, the image is rebuilt and
    // fitted into the window again.
    void OnUndo();
    void OnRedo();
    // One of the quick filters of the "Filter" menu.
    void OnQuickFilter(int command);
    // The enabling of every quick filter: enabled in image mode only.
    void OnUpdateQuickFilter(CmdUI& ui) const;
    // ---- Editing: end ----

    // ---- The tool and image commands of the menu and of the navigator's
    // imaging pages (VelmoraViewCommands.cpp) ----
    // A tool command selects its tool; an image command runs its operation.
    void OnViewCommand(int id);
    // The drawing page's tool: the image mode's tool, also while the pattern is shown.
    void OnSetDrawingTool(int code);
    // An operation page's button: the operation, inside the selection if any.
    void OnApplyImageOperation(int code);
    // ---- Tool and image commands: end ----

    bool m_bReportMode = false;  // report pages; otherwise the picture page
    PrintLayout m_printLayout;   // of the current print job or preview
    // The scale at which m_matPrintRaster holds the pattern of the current
    // print command, its fourth channel made 255; none before it is rendered.
    std::optional<float> m_printPictureScale;
    std::vector<CReportDataPrinting> m_arrReport;

    // ---- end of reports and printing

    // ---- The panels' messages and the settings exchange (VelmoraViewPanels.cpp)
    // Every message answers 0; those the view does not handle do nothing.
    LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) override;
    // The drawing page's colours, alpha and pen size into the document.
    void OnSetDrawingColors(const DrawingColors& colors);
    // The text toolbar's and the document's text settings into the document.
    void OnSetTextTool(const TextToolChange& change);
    // The navigator's group: 1 "Tooling" shows the pattern, 0 "Imaging" the image.
    void OnSetPatternMode(int mode);
    // The tooling page's values into the document's template; nothing is
    // checked, repainted or generated.
    void OnApplyToolingSettings(const CToolingSettings& settings);
    // The document's settings into the text toolbar and the tooling page, with
    // the navigator pages enabled and its group chosen by the document's mode;
    // with show false the pages are only disabled.
    void PushSettingsToPanels(bool show);

    // ---- Preferences and quick links (VelmoraViewPreferences.cpp)
    // "Setting Preference": the document's preferences in the preferences
    // dialog; on OK the document takes them, and a change of unit converts
    // the document's template and shows the new lengths on the wizard page.
    void OnSettingPreference();
    // The quick-link dialog: Save puts the links into the document, makes
    // them the application's and writes them; Cancel changes nothing.
    void OnSetupQuickLink();
    // Quick link 0..4 of the document.
    void OnQuickLink(int link);
    void LaunchQuickLink(std::string path, int tempFile, int programOnly);
    // ---- Preferences and quick links: end

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetUpPanelExchange();
    // When the panels show another document's settings: this document's
    // settings into them, and its mode's texts into the status panes.
    void OnSetFocus();
    // File type, size and zoom of the document's mode in the status panes.
    void ShowModePanes();
    // ---- end of the panels' messages and the settings exchange

public:
    // Which tool is active in each mode: exactly one flag of each array is set.
    std::array<uint8_t, kToolCount> m_bImageTool{};
    std::array<uint8_t, kToolCount> m_bPatternTool{};
    int32_t m_nImageTool = kToolNormal;
    int32_t m_nPatternTool = kToolNormal;

    // Client points of the current gesture of pattern mode (image mode's
    // are EditController's), and the origin of each mode when a pan began.
    cv::Point m_ptPatternStart, m_ptPatternEnd;
    cv::Point m_ptImagePanOrigin, m_ptPatternPanOrigin;
    cv::Point m_ptMouse;
    cv::Point m_ptRasterDest;  // where the last paint put the pattern raster
    cv::Rect m_rcZoomRect;     // the last zoom-window rectangle, clamped to the content
    // A zoom-window band under way in pattern mode.
    bool m_bPatternPreviewActive = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsPatternMode() const;
    float& CurrentZoom();
    cv::Point& CurrentOrigin();
    int CurrentTool() const;
    // The shown content of the current mode in client coordinates.
    cv::Rect ContentRect() const;
    // Unzoomed content size: image pixels, or the sheet at zoom 1.
    cv::Size2f ContentSizeAt1() const;
    bool ZoomFits(float zoom) const;
    void ApplyPatternZoom(float zoom);
    void ApplyZoomWindow(cv::Point a, cv::Point b);
    void PanTo(cv::Point point, bool patternMode);
    void ShowZoom(float zoom) const;
    // The size pane: the sheet of the last generation in the document's unit.
    void ShowSheetSize() const;
    void ShowCursorOfTool();
    void RegisterCommands();
    void RegisterZoomCommands();
    void RegisterPatternCommands();
    void RegisterSaveCommands();
    void RegisterPreferenceCommands();
    void ShowConvertedLengths();
    void RegisterProjectCommands();

    void OnDraw(QPainter& painter);
    void DrawImage(QPainter& painter);
    void DrawPattern(QPainter& painter);
    void DrawBand(QPainter& painter);

    // ---- Editing (VelmoraViewEditing.cpp) ----
    void OnWorkingImageChanged() override;
    void RegisterEditingCommands();
    void RefitAfterHistoryStep();
    // The active selection over the image, as every paint shows it.
    void DrawSelection(QPainter& painter);
    // ---- Editing: end ----

    // ---- The mouse tools of image mode (VelmoraViewMouse.cpp) ----
    void ApplyImageZoomWindow(cv::Point a, cv::Point b) override;
    cv::Size ClientSize() const override;
    void InvalidateView() override;
    // The preview of the image band, inverting what lies under it.
    void DrawImageBand(QPainter& painter);
    // ---- Mouse tools: end ----

    void RegisterViewCommands();
    // The drawing page's tool buttons show the current mode's tool.
    void UpdateDrawingPageButtons();
    // The document's drawing values into the drawing page.
    void PushDrawingSettings();

    // Writes picture to path in the format of the file ending `encoding`
    // (".bmp" or ".jpg"); false after a message when it cannot.
    bool WritePicture(const std::string& path, const cv::Mat& picture, const char* encoding) const;
    void SavePatternPicture();
    void SaveWorkingImageAs();

    PatternRenderer Renderer();
    void SetProgress(int position) const;

    // Reports and printing.
    void RegisterReportCommands();
    void RegisterReportFileCommands();
    // Page geometry and report lines for a job on the painter's device; the page count.
    int OnBeginPrinting(QPainter& painter);
    void OnPrint(QPainter& painter, int page, double shownScale);
    void OnEndPrinting();
    void EnablePrintingBars(bool enable);
    // The picture of the picture page; it keeps its pixels.
    QImage PrintPicture();
    // Printing after the print dialog, from the picture of the command that
    // runs it.
    void PrintWithDialog();
    bool WriteReportFile(const std::string& path, const std::string& text);
    bool WriteReportPdf(const std::string& path, PdfReportLayout layout);

    CVelmoraDoc* m_pDocument;
    // Wheel turns add up until they make a whole notch (touchpads send
    // many small turns).
    int m_nWheelRemainder = 0;
    bool m_bPanning = false;
};
