#pragma once
// "Setting Preference": the twelve preferences of a document. Shown are the
// CAD output's rectangle boundary and centre point mark and the system unit;
// the layer, cluster, project, resolution and warning controls exist hidden.
// The caller fills the twelve values, runs DoModal and reads them back on
// OK. "Save" makes the values the application's preferences and writes
// "InitGUI.d1t" at once; the dialog stays open and the document is not
// changed by it. There is no Cancel button: Escape and the close box cancel.
//
// Every radio button stands alone, so each pair is kept in step by hand.

#include <QIcon>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/qt/ModalDialog.h"

class CSkinRadioButton;
class NumberEdits;
class QCheckBox;
class QLineEdit;
class QToolButton;

class CDialog_CADPref : public ModalDialog {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_WITH_BOUNDARY = 1092;
    static constexpr int IDC_WITHOUT_BOUNDARY = 1093;
    static constexpr int IDC_METRIC = 1094;
    static constexpr int IDC_IMPERIAL = 1095;
    static constexpr int IDC_CENTER_POINT = 1151;
    static constexpr int IDC_LAYER_SYSTEM = 1163;
    static constexpr int IDC_TOOL_HITS_COLOR = 1164;
    static constexpr int IDC_TOOL_DB_REPLACED = 1165;
    static constexpr int IDC_CLUSTER_TOOL_CENTER = 1190;
    static constexpr int IDC_SAVE = 1195;
    static constexpr int IDC_PIXEL_PER_UNIT = 1206;
    static constexpr int IDC_WARN_IMAGE_RESIZE = 1266;
    static constexpr int IDC_WARN_RASTER_RESIZE = 1267;
    static constexpr int IDC_WARN_TOOL_HITS = 1268;
    static constexpr int IDC_WARN_CLUSTER_TOOL_HITS = 1270;
    // Icons of the centre point toggle.
    static constexpr int IDI_CENTER_POINT = 352;
    static constexpr int IDI_NO_CENTER_POINT = 368;

    explicit CDialog_CADPref(QWidget* parent = nullptr);

    float m_fPixelPerUnit = 1.0f;
    int32_t m_nCadBoundary = 1;   // 1 with rectangle boundary, 2 without
    int32_t m_nCenterPoint = 0;   // 1 add a centre point mark, 0 none
    int32_t m_bLayerSystem = 0;
    int32_t m_bToolHitsColor = 0;
    int32_t m_bClusterToolCenter = 0;
    int32_t m_nSystemUnit = 1;    // 1 millimetre, 0 inch
    int32_t m_bToolDbReplacedByProject = 1;
    int32_t m_bWarnImageResize = 1;
    int32_t m_bWarnRasterResize = 1;
    int32_t m_bWarnToolHits = 1;
    int32_t m_bWarnClusterToolHits = 1;

    // The icon that the centre point toggle shows.
    int CenterPointIcon() const { return m_nCenterPointIcon; }
    static QIcon Icon(int id);

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void OnSave();
    void OnCenterPoint();
    void ShowCenterPoint();
    void SetBoundary(int32_t boundary);
    void SetSystemUnit(int32_t unit);

    CSkinRadioButton* m_pWithBoundary = nullptr;
    CSkinRadioButton* m_pWithoutBoundary = nullptr;
    CSkinRadioButton* m_pMetric = nullptr;
    CSkinRadioButton* m_pImperial = nullptr;
    QToolButton* m_pCenterPoint = nullptr;
    QLineEdit* m_pPixelPerUnit = nullptr;
    NumberEdits* m_pEdits = nullptr;  // the pixels per unit
    // The check boxes with the values they set.
    std::vector<std::pair<QCheckBox*, int32_t*>> m_checkBoxes;
    int m_nCenterPointIcon = IDI_NO_CENTER_POINT;
};
