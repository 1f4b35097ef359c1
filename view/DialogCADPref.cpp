/*
 * Builds the preferences dialog in code and moves twelve values between its public members and its
 * controls. The constructor creates the controls before the caller has set the values, so
 * OnInitDialog is what puts them on the screen. After that each click on a button or box writes
 * its member at once, and OnSave can copy the members without asking those controls. Since members
 * change before the dialog ends, the caller must take them over only when it ends with OK.
 */
#include "DialogCADPref.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ViewFrame.h"
#include "platform/qt/SkinRadioButton.h"
#include "windowmodel/MainFrameData.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"

namespace {

// A rectangle boundary with (icon IDI_CENTER_POINT) or without
// (IDI_NO_CENTER_POINT) a cross at its centre.
QPixmap CenterPointPixmap(bool withCenter) {
    // A new pixmap holds undefined pixels, hence the transparent fill before painting. The
    // rectangle runs from 4 to 28 on both axes, so its centre is (16, 16), where the two strokes
    // from 10 to 22 cross.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
    p.drawRect(QRectF(4, 4, 24, 24));
    if (withCenter) {
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
        p.drawLine(QPointF(16, 10), QPointF(16, 22));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
    }
    return pixmap;
}

CSkinRadioButton* MakeSkinRadio(const char* text, int id) {
    auto* radio = WithId(new CSkinRadioButton(QString::fromLatin1(text)), id);
    // With auto-exclusion on, Qt would treat sibling radio buttons as one group and uncheck the
    // others itself. With it off nothing does that, so SetBoundary and SetSystemUnit must set both
    // buttons of their pair.
    radio->setAutoExclusive(false);
    return radio;
}

}  // namespace

CDialog_CADPref::CDialog_CADPref(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Setting Preference"));
    CreateControls();
}

// Any id other than IDI_CENTER_POINT gives the plain rectangle.
QIcon CDialog_CADPref::Icon(int id) { return QIcon(CenterPointPixmap(id == IDI_CENTER_POINT)); }

void CDialog_CADPref::CreateControls() {
    m_pWithBoundary = MakeSkinRadio("With Rectangle Boundary", IDC_WITH_BOUNDARY);
    m_pWithoutBoundary = MakeSkinRadio("Without Rectangle Boundary", IDC_WITHOUT_BOUNDARY);
    m_pMetric = MakeSkinRadio("Metric System (mm)", IDC_METRIC);
    m_pImperial = MakeSkinRadio("Imperial System (inch)", IDC_IMPERIAL);
    // The signal is clicked, not toggled: the setters call setChecked, which emits toggled but
    // never clicked, so they can't call themselves again. The codes of the pairs differ: the
    // second choice is 2 for the boundary but 0 for the unit.
    connect(m_pWithBoundary, &QAbstractButton::clicked, this, [this] { SetBoundary(1); });
    connect(m_pWithoutBoundary, &QAbstractButton::clicked, this, [this] { SetBoundary(2); });
    connect(m_pMetric, &QAbstractButton::clicked, this, [this] { SetSystemUnit(1); });
    connect(m_pImperial, &QAbstractButton::clicked, this, [this] { SetSystemUnit(0); });

    m_pCenterPoint = WithId(new QToolButton, IDC_CENTER_POINT);
    m_pCenterPoint->setCheckable(true);
    m_pCenterPoint->setIconSize(QSize(32, 32));
    // The toggle follows the value, not its own checked state.
    connect(m_pCenterPoint, &QToolButton::clicked, this, [this] { OnCenterPoint(); });

    QGroupBox* boundary = MakeGroup("Rectangle Boundary", 1115);
    auto* boundaryLayout = new QVBoxLayout(boundary);
    boundaryLayout->addWidget(m_pWithBoundary);
    boundaryLayout->addWidget(m_pWithoutBoundary);
    QGroupBox* cad = MakeGroup("CAD Output Preference", 1187);
    auto* cadLayout = new QHBoxLayout(cad);
    cadLayout->addWidget(boundary, 1);
    cadLayout->addWidget(m_pCenterPoint);

    QGroupBox* unit = MakeGroup("System Unit", 1194);
    auto* unitLayout = new QVBoxLayout(unit);
    unitLayout->addWidget(m_pMetric);
    unitLayout->addWidget(m_pImperial);

    // Controls kept hidden: their values pass through the dialog unchanged.
    auto* hidden = new QWidget;
    auto* hiddenLayout = new QVBoxLayout(hidden);
    // Each row ties a box to the address of a member of this dialog. OnInitDialog reads through
    // the same addresses later, so a new preference of this kind needs only one more row here.
    const std::pair<const char*, std::pair<int, int32_t*>> boxes[] = {
        {"Enable Layer System", {IDC_LAYER_SYSTEM, &m_bLayerSystem}},
        {"Enable Tool Hits Color (only valid when layer system is enabled)",
         {IDC_TOOL_HITS_COLOR, &m_bToolHitsColor}},
        {"Enable Cluster Tool Center", {IDC_CLUSTER_TOOL_CENTER, &m_bClusterToolCenter}},
        {"Enable Tool Database replaced by Project", {IDC_TOOL_DB_REPLACED, &m_bToolDbReplacedByProject}},
        {"Warning on image auto resize", {IDC_WARN_IMAGE_RESIZE, &m_bWarnImageResize}},
        {"Warning on image raster auto resize", {IDC_WARN_RASTER_RESIZE, &m_bWarnRasterResize}},
        {"Warning on over 1 million toolhits", {IDC_WARN_TOOL_HITS, &m_bWarnToolHits}},
        {"Warning on cluster recognition over 1 million toolhits",
         {IDC_WARN_CLUSTER_TOOL_HITS, &m_bWarnClusterToolHits}},
    };
    for (const auto& [text, control] : boxes) {
        QCheckBox* box = MakeCheckBox(text, control.first);
        // Copied out because the lambda outlives the local table; capturing a reference to the row
        // would dangle once CreateControls returns.
        int32_t* value = control.second;
        connect(box, &QCheckBox::clicked, this, [value](bool checked) { *value = checked ? 1 : 0; });
        m_checkBoxes.emplace_back(box, value);
        hiddenLayout->addWidget(box);
    }
    QGroupBox* resolution = MakeGroup("Perforated Pattern Image Resolution", 1204);
    auto* resolutionLayout = new QHBoxLayout(resolution);
    resolutionLayout->addWidget(MakeLabel("Pixel per Unit Measurement", 1205));
    m_pPixelPerUnit = MakeEdit(IDC_PIXEL_PER_UNIT);
    // A text that is not a number leaves the value as it was.
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddFloat(m_pPixelPerUnit, m_fPixelPerUnit);
    resolutionLayout->addWidget(m_pPixelPerUnit);
    hiddenLayout->addWidget(resolution);
    hiddenLayout->addWidget(MakeGroup("Warning Option", 1276));
    // Hiding the container explicitly keeps everything in it off the screen when the dialog is
    // shown, and the layout gives it no room.
    hidden->setVisible(false);

    QPushButton* save = MakeButton("Save", IDC_SAVE);
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    QPushButton* ok = WithId(new QPushButton(QStringLiteral("OK")), IDOK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cad, 1);
    layout->addWidget(unit, 1);
    layout->addLayout(buttons);
    // Adding the container to the layout makes the dialog its parent, so it is destroyed with the
    // dialog although it is never seen.
    layout->addWidget(hidden);
}

// Shows the members without changing the boundary, unit or check box values. A boundary other than
// 1 appears as "Without" and a unit other than 1 as imperial, yet the stored number stays as it
// was until the user clicks.
void CDialog_CADPref::OnInitDialog() {
    m_pEdits->Write();
    m_pWithBoundary->m_nSkinBitmapId = CSkinRadioButton::kRadioSkin;
    m_pWithoutBoundary->m_nSkinBitmapId = CSkinRadioButton::kRadioSkin;
    m_pWithBoundary->setChecked(m_nCadBoundary == 1);
    m_pWithoutBoundary->setChecked(m_nCadBoundary != 1);
    m_pMetric->setChecked(m_nSystemUnit == 1);
    m_pImperial->setChecked(m_nSystemUnit != 1);
    ShowCenterPoint();
    for (const auto& [box, value] : m_checkBoxes) box->setChecked(*value != 0);
}

// Sets both buttons whatever the click did to them. A second click on a chosen button may uncheck
// it, and this checks it again, so one of the two is always marked.
void CDialog_CADPref::SetBoundary(int32_t boundary) {
    m_pWithBoundary->setChecked(boundary == 1);
    m_pWithoutBoundary->setChecked(boundary == 2);
    m_nCadBoundary = boundary;
}

// Only records the choice; no length is converted here, so m_fPixelPerUnit keeps its number when
// the unit changes.
void CDialog_CADPref::SetSystemUnit(int32_t unit) {
    m_pMetric->setChecked(unit == 1);
    m_pImperial->setChecked(unit == 0);
    m_nSystemUnit = unit;
}

void CDialog_CADPref::OnCenterPoint() {
    // Any value other than 1 counts as off and turns to 1, so the result is always 0 or 1.
    m_nCenterPoint = m_nCenterPoint == 1 ? 0 : 1;
    ShowCenterPoint();
}

void CDialog_CADPref::ShowCenterPoint() {
    const bool on = m_nCenterPoint == 1;
    m_nCenterPointIcon = on ? IDI_CENTER_POINT : IDI_NO_CENTER_POINT;
    // The button is checkable and has already flipped itself on a click. Setting it from
    // m_nCenterPoint keeps mark, icon and tooltip in agreement, also when OnInitDialog calls this
    // without a click.
    m_pCenterPoint->setChecked(on);
    m_pCenterPoint->setIcon(Icon(m_nCenterPointIcon));
    m_pCenterPoint->setToolTip(on ? QStringLiteral("Add center point") : QStringLiteral("No center point"));
}

void CDialog_CADPref::OnSave() {
    MainFrameData* frame = ViewFrame::Get() ? &ViewFrame::Get()->GetFrameData() : nullptr;
    // Without a registered view frame there is nowhere to store the preferences, and Save does
    // nothing, without a message.
    if (!frame) return;
    frame->m_nCadBoundary = m_nCadBoundary;
    frame->m_nCenterPoint = m_nCenterPoint;
    frame->m_bLayerSystem = m_bLayerSystem;
    frame->m_bToolHitsColor = m_bToolHitsColor;
    frame->m_bClusterToolCenter = m_bClusterToolCenter;
    frame->m_nSystemUnit = m_nSystemUnit;
    frame->m_fPixelPerUnit = m_fPixelPerUnit;
    frame->m_bToolDbReplacedByProject = m_bToolDbReplacedByProject;
    frame->m_bWarnImageResize = m_bWarnImageResize;
    frame->m_bWarnRasterResize = m_bWarnRasterResize;
    frame->m_bWarnToolHits = m_bWarnToolHits;
    frame->m_bWarnClusterToolHits = m_bWarnClusterToolHits;
    // Must stay after the assignments above, as the file is to hold the values just copied into
    // the frame.
    frame->SaveInitGUI();
}
