/*
 * Lets the user finish one tool that is not in the library yet. CreateControls binds the number
 * edits to member fields, OnInitDialog fills those fields from the tool, and the handlers carry
 * later changes from the fields into the tool, redrawing the preview after an angle or colour
 * change. The opener must set m_pTool before DoModal; without it the handlers change no tool. OnOk
 * is the one way to accept, and it checks the numbers, the size and the name in that order.
 */
#include "DialogDXFParser.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "ToolPreview.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "platform/core/VectorState.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ToolDatabase.h"

namespace {

const QSize kPreviewSize(150, 150);

// Whole turns come off an angle above 360; 360 and negative angles stay.
// The remainder is worked out exactly and a float holds it as it is, so it
// lies below 360 however large the angle; worked out in floats, the whole
// turns of a large angle round, and what is left may be far from 0..360.
float ReducedAngle(float angle) {
    // 360 stays 360 and -90 stays -90, while 725 becomes 5.
    if (angle <= 360) return angle;
    return static_cast<float>(std::fmod(static_cast<double>(angle), 360.0));
}

}  // namespace

CDialogDXFParser::CDialogDXFParser(const ToolLibrary& tools, const MaterialLibrary& materials, QWidget* parent)
    : ModalDialog(parent), m_tools(tools), m_materials(materials) {
    setWindowTitle(QStringLiteral("Import DXF Geometry"));
    CreateControls();
}

void CDialogDXFParser::CreateControls() {
    m_pName = MakeEdit(IDC_TOOL_NAME);
    m_pAngle = MakeEdit(IDC_ANGLE);
    m_pStation = MakeEdit(IDC_STATION);
    m_pCircleCenter = MakeEdit(IDC_CIRCLE_CENTER);
    m_pMetric = MakeRadio("Metric ( mm)", IDC_METRIC);
    m_pImperial = MakeRadio("Imperial ( inch)", IDC_IMPERIAL);
    // OnUnit sets both buttons itself. With Qt's exclusion off, a click on the button already
    // checked would clear it; the clicked handler runs after that and checks it again, so one of
    // the two stays set.
    m_pMetric->setAutoExclusive(false);
    m_pImperial->setAutoExclusive(false);
    m_pDiameterMax = MakeLabel("", IDC_DIAMETER_MAX);
    m_pCuttingLength = MakeLabel("", IDC_CUTTING_LENGTH);
    m_pPreview = WithId(new QToolButton, IDC_PREVIEW);
    m_pPreview->setIconSize(kPreviewSize);
    QPushButton* color = MakeButton("Tool Color", IDC_TOOL_COLOR);
    // A focused auto-default button becomes the dialog's default, and Enter would then open the
    // colour chooser instead of pressing ADD TOOL.
    color->setAutoDefault(false);

    m_pEdits = new NumberEdits(this);
    m_pEdits->AddFloat(m_pCircleCenter, m_fCircleCenter);
    m_pEdits->AddInt(m_pStation, m_nStation);
    m_pEdits->AddFloat(m_pAngle, m_fAngle);
    // The handler reads the bound field, not the text of the edit. The angle takes its own path
    // because it may be reduced and changes the drawing; station and circle centre are stored
    // without a redraw.
    m_pEdits->SetChangeHandler([this](QLineEdit* edit) {
        if (!m_pTool) return;
        if (edit == m_pAngle) OnChangeAngle();
        if (edit == m_pStation) m_pTool->SetStation(m_nStation);
        if (edit == m_pCircleCenter) m_pTool->SetClusterCenterRadius(m_fCircleCenter);
    });

    auto* unit = MakeGroup("Unit Measurement", 1114);
    auto* unitLayout = new QVBoxLayout(unit);
    unitLayout->addWidget(m_pMetric);
    unitLayout->addWidget(m_pImperial);

    auto* fields = new QGridLayout;
    fields->addWidget(MakeLabel("Tool Name", 1057), 0, 0);
    fields->addWidget(m_pName, 0, 1);
    fields->addWidget(MakeLabel("Angle", 1058), 1, 0);
    fields->addWidget(m_pAngle, 1, 1);
    fields->addWidget(MakeLabel("Station", 1059), 2, 0);
    fields->addWidget(m_pStation, 2, 1);
    fields->addWidget(MakeLabel("Circle Center", 1060), 3, 0);
    fields->addWidget(m_pCircleCenter, 3, 1);
    fields->addWidget(unit, 4, 0, 1, 2);
    fields->addWidget(color, 5, 0, 1, 2);
    fields->addWidget(m_pDiameterMax, 6, 0, 1, 2);
    fields->addWidget(m_pCuttingLength, 7, 0, 1, 2);
    fields->addWidget(MakeLabel("Note: \nAll Open curves/shapes will be ignored and deleted in The result displayed "
                                "and saved on Velmora",
                                1133),
                      8, 0, 1, 2);

    QPushButton* ok = MakeButton("ADD TOOL", IDOK);
    QPushButton* cancel = MakeButton("CANCEL", IDCANCEL);
    ok->setToolTip(QStringLiteral("Add This new custom tool shape into database"));
    cancel->setToolTip(QStringLiteral("Cancel this custom tool shape from database"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pPreview, 0, 0);
    layout->addLayout(fields, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);

    // Qt sends editingFinished on Return or when the edit loses the focus, so a half-typed name is
    // not checked.
    connect(m_pName, &QLineEdit::editingFinished, this, [this] { CheckToolName(); });
    connect(m_pMetric, &QRadioButton::clicked, this, [this] { OnUnit(1); });
    connect(m_pImperial, &QRadioButton::clicked, this, [this] { OnUnit(0); });
    connect(color, &QPushButton::clicked, this, [this] { OnToolColor(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The tool comes with its outlines built (ReadCustomTool).
void CDialogDXFParser::OnInitDialog() {
    if (!m_pTool) return;
    // The dialog has just made its widgets: a long measure runs clear of
    // what they left in the vector registers.
    ClearUpperVectorState();
    // Measured first because the label below shows the result.
    m_pTool->ComputeDiameterMax();
    DrawPreview();
    m_fAngle = m_pTool->GetAngle();
    m_fCircleCenter = m_pTool->GetClusterCenterRadius();
    m_nStation = m_pTool->GetStation();
    m_strToolName = m_pTool->GetToolName();
    // A unit value other than 1 counts as inches, and OnUnit writes that 0 or 1 back into the
    // tool.
    OnUnit(m_pTool->GetMetric() == 1 ? 1 : 0);
    m_strDiameterMax = "Diameter Maximum : " + FormatFixed(m_pTool->GetDiameterMax());
    m_strCuttingLength = "Total cutting length : " + FormatFixed(m_pTool->GetPerimeter());
    m_pName->setText(QString::fromStdString(m_strToolName));
    m_pDiameterMax->setText(QString::fromStdString(m_strDiameterMax));
    m_pCuttingLength->setText(QString::fromStdString(m_strCuttingLength));
    // Shows the bound fields in their edits, so it has to come after they were loaded from the
    // tool.
    m_pEdits->Write();
}

void CDialogDXFParser::DrawPreview() {
    m_pPreview->setIcon(QIcon(QPixmap::fromImage(DrawToolPreview(*m_pTool, kPreviewSize))));
}

void CDialogDXFParser::CheckToolName() {
    if (!m_pTool) return;
    m_strToolName = m_pName->text().toStdString();
    // The tool being edited is still outside the library, so a match is another tool and not this
    // one.
    if (m_tools.FindTool(m_strToolName)) {
        ShowMessage("The Tool name is not unique!\nA unique tool name will be generate automatically.");
        m_strToolName = m_tools.GetNewToolName(CToolDatabase::toolCustom, m_materials);
        // The edit shows the generated name, so a later check, such as the one in OnOk, reads the
        // free name and gives no second message.
        m_pName->setText(QString::fromStdString(m_strToolName));
    }
    m_pTool->SetToolName(m_strToolName);
}

void CDialogDXFParser::OnChangeAngle() {
    const float reduced = ReducedAngle(m_fAngle);
    // The edit is rewritten only when whole turns came off: 725 is replaced by 5, while an entry
    // of 90 keeps the text as the user typed it.
    if (reduced != m_fAngle) {
        m_fAngle = reduced;
        m_pEdits->Write(m_pAngle);
    }
    m_pTool->SetAngle(m_fAngle);
    DrawPreview();
}

// The flag declares the unit of the outline; nothing is converted.
void CDialogDXFParser::OnUnit(int32_t metric) {
    m_pMetric->setChecked(metric == 1);
    m_pImperial->setChecked(metric != 1);
    if (m_pTool) m_pTool->SetMetric(metric);
}

void CDialogDXFParser::OnToolColor() {
    if (!m_pTool) return;
    // A cancelled chooser keeps the old colour; the redraw then gives the same picture.
    if (const std::optional<uint32_t> chosen = ChooseColor(m_pTool->GetToolColor())) m_pTool->SetToolColor(*chosen);
    DrawPreview();
}

// A drawing declared in inches must fit the largest tool in inches too.
void CDialogDXFParser::OnOk() {
    // A failed check returns before accept, so the dialog stays open with the entries kept.
    if (!m_pEdits->Validate()) return;
    if (m_pTool && !m_pTool->WithinExtent()) {
        // The limit depends on the unit flag, so choosing the other unit can change the outcome
        // for the same outline.
        ShowMessage(CToolDatabase::ExtentMessage(m_pTool->ElementExtent(),
                                                 CToolDatabase::MaxExtent(m_pTool->GetMetric())));
        return;
    }
    // Checked again here because a name that came with the file may never have been edited. It
    // runs after the refusals above, so no name is generated for a tool that is turned back.
    CheckToolName();
    accept();
}
