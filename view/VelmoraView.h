#pragma once
// The view of a document. It shows either the working image (image mode) or
// the generated pattern on its sheet (pattern mode), as the document's
// pattern-mode flag says; each mode keeps its own zoom, origin and tool, so
// switching returns each to the state it was left in. The view generates the
// pattern, renders it for the screen and for pictures, and saves pictures;
// it edits the working image and undoes the edits (ImageEditor).
// Everything outside the content shows the window background.

#include <QWidget>

#include <array>
#include <cstdint>

#include "editing/ImageEditor.h"
#include "platform/qt/CommandTarget.h"
#include "platform/qt/PanelMessages.h"

class CVelmoraDoc;
class CMainFrame;
class GenerationDriver;
class PatternRenderer;

class CVelmoraView : public QWidget,
                     public ImageEditor,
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
    // Ends a zoom-window band of either mode without applying it.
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
    void OnPatternViewMode(int mode);

    // Pictures and the image as loaded.
    void OnSaveImage();
    void OnSaveAsImage();
    void OnRevertImage();

    // Messages that the view does not handle answer 0.
    LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) override;

    // ---- Editing of the working image (VelmoraViewEditing.cpp) ----
    VelmoraDocData* EditedDocument() const override;
    // Undo and Redo: the history moves one step, the image is rebuilt and
    // fitted into the window again.
    void OnUndo();
    void OnRedo();
    // One of the quick filters of the "Filter" menu.
    void OnQuickFilter(int command);
    // ---- Editing: end ----

    // Which tool is active in each mode: exactly one flag of each array is set.
    std::array<uint8_t, kToolCount> m_bImageTool{};
    std::array<uint8_t, kToolCount> m_bPatternTool{};
    int32_t m_nImageTool = kToolNormal;
    int32_t m_nPatternTool = kToolNormal;

    // Client points of the current gesture of each mode, and the origin of
    // each mode when a pan began.
    cv::Point m_ptImageStart, m_ptImageEnd;
    cv::Point m_ptPatternStart, m_ptPatternEnd;
    cv::Point m_ptImagePanOrigin, m_ptPatternPanOrigin;
    cv::Point m_ptMouse;
    cv::Point m_ptRasterDest;  // where the last paint put the pattern raster
    cv::Rect m_rcZoomRect;     // the last zoom-window rectangle, clamped to the content
    // A zoom-window band under way in each mode.
    bool m_bImagePreviewActive = false;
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
    void ApplyPatternZoom(float zoom);
    void ApplyZoomWindow(cv::Point a, cv::Point b);
    void PanTo(cv::Point point, bool patternMode);
    void ShowZoom(float zoom) const;
    void ShowCursorOfTool();
    void RegisterCommands();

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

    bool WritePicture(const std::string& path, const cv::Mat& picture) const;
    void SavePatternPicture();
    void SaveWorkingImageAs();

    PatternRenderer Renderer();
    void SetProgress(int position) const;

    CVelmoraDoc* m_pDocument;
    // Wheel turns add up until they make a whole notch (touchpads send
    // many small turns).
    int m_nWheelRemainder = 0;
    bool m_bPanning = false;
};
