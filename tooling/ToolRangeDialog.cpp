/*
 * Asks for a base shape, a smallest and a largest size and a number of tools, and closes with OK
 * only when all checks pass. The constructor builds the controls and ties the edits to the
 * members; OnInitDialog later shows the members' values. A shape click changes its member at once
 * and switches which sizes can be edited, while typed values are read at OK. AddSizeField appends
 * further fields to the same exchange, and RefusalAtOK has the last say before the dialog is
 * accepted.
 */
#include "ToolRangeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "BasicShapes.h"
#include "resources/Artwork.h"
#include "windowmodel/ResourceTables.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "records/ValueRules.h"

namespace {

constexpr int kIconSize = 24;      // pixels
constexpr int kPictureSize = 96;

QLabel* Label(const char* text, int id) {
    auto* label = new QLabel(QString::fromLatin1(text));
    SetControlId(label, id);
    return label;
}

// The tool database toolbar shows the nine basic shapes in shape order.
QPixmap ShapePicture(int shape, int size) {
    // Shapes count from 1 and toolbar buttons from 0, so shape 1 takes the first button.
    return artwork::CommandPixmap(res::ToolbarButtons(res::IDR_TOOLDATABASEBAR).at(shape - 1), size);
}

}  // namespace

ToolRangeDialog::ToolRangeDialog(const char* caption, QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QString::fromLatin1(caption));
    // The controls must exist before BindEdits, which hands the edit pointers to the exchange.
    CreateControls();
    BindEdits();
}

// The edit is created without a parent; it gets one, and with it an owner, once its layout belongs
// to a widget.
QLineEdit* ToolRangeDialog::AddEdit(int id) {
    auto* edit = new QLineEdit;
    SetControlId(edit, id);
    return edit;
}

void ToolRangeDialog::CreateControls() {
    auto* shapes = new QGroupBox(QStringLiteral("Select the Base Tool Shape"));
    SetControlId(shapes, 1187);
    auto* shapeLayout = new QHBoxLayout(shapes);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const BasicShape& shape : kBasicShapes) {
        auto* button = new QToolButton;
        SetControlId(button, IDC_FIRST_SHAPE + shape.shape - 1);
        button->setCheckable(true);
        button->setIcon(QIcon(ShapePicture(shape.shape, kIconSize)));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setToolTip(QString::fromLatin1(shape.tooltip));
        // The group id is the shape number itself, so idClicked delivers a value that
        // OnShapeButton can store directly. The signal comes from user clicks only, so the
        // setChecked calls in ShowShape do not lead back here.
        group->addButton(button, shape.shape);
        shapeLayout->addWidget(button);
        // Same offset as the control ids: shape 1 sits at index 0. ShowShape looks its button up
        // in this way.
        m_pShapeButtons[shape.shape - 1] = button;
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int shape) { OnShapeButton(shape); });

    m_pPicture = new QToolButton;
    SetControlId(m_pPicture, IDC_PICTURE);
    m_pPicture->setIconSize(QSize(kPictureSize, kPictureSize));

    m_pMinWidth = AddEdit(IDC_MIN_WIDTH);
    m_pMinHeight = AddEdit(IDC_MIN_HEIGHT);
    m_pMinDiameter = AddEdit(IDC_MIN_DIAMETER);
    m_pMaxWidth = AddEdit(IDC_MAX_WIDTH);
    m_pMaxHeight = AddEdit(IDC_MAX_HEIGHT);
    m_pMaxDiameter = AddEdit(IDC_MAX_DIAMETER);
    m_pTotalTools = AddEdit(IDC_TOTAL_TOOLS);

    // Lays out three label and edit pairs, one per row, so both arrays must list the sizes in the
    // same order.
    const auto sizeBox = [](const char* title, int id, QLabel* labels[3], QLineEdit* edits[3]) {
        auto* box = new QGroupBox(QString::fromLatin1(title));
        SetControlId(box, id);
        auto* layout = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            layout->addWidget(labels[i], i, 0);
            layout->addWidget(edits[i], i, 1);
        }
        return box;
    };
    // Index 0 is the smallest tool and index 1 the largest. These texts are placeholders: ShowUnit
    // replaces all six with the size name and unit, and "Radius" becomes "Diameter".
    m_pWidthLabels[0] = Label("Width", IDC_MIN_WIDTH_LABEL);
    m_pHeightLabels[0] = Label("Height", IDC_MIN_HEIGHT_LABEL);
    m_pDiameterLabels[0] = Label("Radius", IDC_MIN_DIAMETER_LABEL);
    m_pWidthLabels[1] = Label("Width", IDC_MAX_WIDTH_LABEL);
    m_pHeightLabels[1] = Label("Height", IDC_MAX_HEIGHT_LABEL);
    m_pDiameterLabels[1] = Label("Radius", IDC_MAX_DIAMETER_LABEL);
    QLabel* smallestLabels[3] = {m_pWidthLabels[0], m_pHeightLabels[0], m_pDiameterLabels[0]};
    QLineEdit* smallestEdits[3] = {m_pMinWidth, m_pMinHeight, m_pMinDiameter};
    QLabel* largestLabels[3] = {m_pWidthLabels[1], m_pHeightLabels[1], m_pDiameterLabels[1]};
    QLineEdit* largestEdits[3] = {m_pMaxWidth, m_pMaxHeight, m_pMaxDiameter};

    // Kept as a member because AddSizeField adds its rows to this grid after construction.
    m_pCountLayout = new QGridLayout;
    m_pCountLayout->addWidget(Label("Total Tools", 1090), 0, 0);
    m_pCountLayout->addWidget(m_pTotalTools, 0, 1);

    m_pUnitNote = Label("", IDC_UNIT_NOTE);

    auto* buttons = MakeOkCancel(this, [this] { OnOK(); });

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(sizeBox("Smallest Tool", 1127, smallestLabels, smallestEdits));
    sizes->addWidget(sizeBox("Largest Tool", 1115, largestLabels, largestEdits));
    auto* top = new QHBoxLayout;
    top->addWidget(shapes, 1);
    top->addWidget(m_pPicture);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sizes);
    layout->addLayout(m_pCountLayout);
    layout->addWidget(m_pUnitNote);
    layout->addWidget(buttons);
}

// In the order in which the data exchange reads them.
void ToolRangeDialog::BindEdits() {
    using namespace value_rules;
    const auto add = [this](QLineEdit* edit, float& value, const FloatRange& range) {
        m_exchange.AddFloat(edit, value, range.lower, range.upper);
    };
    m_exchange.ReadAtOKOnly();
    m_exchange.AddInt(m_pTotalTools, m_nTotalTools, kRangeToolCount.lower, kRangeToolCount.upper);
    add(m_pMinDiameter, m_fMinDiameter, kRangeDiameter);
    add(m_pMaxDiameter, m_fMaxDiameter, kRangeDiameter);
    add(m_pMinWidth, m_fMinWidth, kRangeMinWidth);
    add(m_pMaxWidth, m_fMaxWidth, kRangeMaxWidth);
    add(m_pMinHeight, m_fMinHeight, kRangeMinHeight);
    add(m_pMaxHeight, m_fMaxHeight, kRangeMaxHeight);
}

// Appends below the last used row: "Total Tools" fills row 0, so the first added field lands in
// row 1 and the next in row 2. The field joins the exchange behind the built-in ones and is read
// after them. Call it before OnInitDialog, which writes the values into the edits, or the new edit
// starts out empty.
QLineEdit* ToolRangeDialog::AddSizeField(const char* label, int labelId, int editId, float& value, float minimum,
                                         float maximum) {
    QLineEdit* edit = AddEdit(editId);
    const int row = m_pCountLayout->rowCount();
    m_pCountLayout->addWidget(Label(label, labelId), row, 0);
    m_pCountLayout->addWidget(edit, row, 1);
    m_exchange.AddFloat(edit, value, minimum, maximum);
    return edit;
}

// The unit texts and the edits are filled only here, so the unit system and the sizes must be set
// before this runs. ShowShape also runs again on each shape click.
void ToolRangeDialog::OnInitDialog() {
    ShowUnit();
    m_exchange.Write();
    ShowShape();
}

void ToolRangeDialog::ShowUnit() {
    // Any value other than 1 is shown as inches. Only the texts change; the sizes are not
    // converted.
    const bool metric = m_nUnitSystem == 1;
    m_pUnitNote->setText(metric ? QStringLiteral("Note: The current unit system used is Metric (mm)")
                                : QStringLiteral("Note: The current unit system used is Imperial (inch)"));
    const QString unit = metric ? QStringLiteral(" (mm)") : QStringLiteral(" (inch)");
    for (int i = 0; i < 2; ++i) {
        m_pWidthLabels[i]->setText(QStringLiteral("Width") + unit);
        m_pHeightLabels[i]->setText(QStringLiteral("Height") + unit);
        m_pDiameterLabels[i]->setText(QStringLiteral("Diameter") + unit);
    }
}

// Checks the button of the shape, shows its picture and enables the edits of
// its sizes. A shape the buttons do not offer is shown as the octagon and
// keeps its value until a shape button is clicked.
void ToolRangeDialog::ShowShape() {
    const BasicShape* offered = FindBasicShape(m_nToolShape);
    // The fallback is dereferenced without a test, so FindBasicShape must keep an entry for shape
    // 9. Only the local reference changes, not m_nToolShape.
    const BasicShape& shape = offered ? *offered : *FindBasicShape(9);
    // Qt ignores unchecking the checked button of an exclusive group; checking the new one
    // releases the old, so the order of the loop does not matter.
    for (QToolButton* button : m_pShapeButtons) button->setChecked(button == m_pShapeButtons[shape.shape - 1]);
    m_pPicture->setIcon(QIcon(ShapePicture(shape.shape, kPictureSize)));
    // There are three cases: diameters alone, widths with heights, and, when neither flag is set,
    // widths alone. Disabled edits keep their text, so switching shapes back and forth loses
    // nothing typed.
    const bool diameters = shape.sizes == ShapeSizes::diameters;
    const bool heights = shape.sizes == ShapeSizes::widthsAndHeights;
    m_pMinDiameter->setEnabled(diameters);
    m_pMaxDiameter->setEnabled(diameters);
    m_pMinWidth->setEnabled(!diameters);
    m_pMaxWidth->setEnabled(!diameters);
    m_pMinHeight->setEnabled(heights);
    m_pMaxHeight->setEnabled(heights);
}

void ToolRangeDialog::OnShapeButton(int shape) {
    m_nToolShape = shape;
    ShowShape();
}

// Sizes are read at OK only: a box at every keystroke would stop the user in
// the middle of typing "0.5" (its "0" is below every bound).
void ToolRangeDialog::OnOK() {
    // Comes first because CheckSizeRange works on the dialog's members, which hold the typed
    // values only after this read. Each failing step returns before accept(), so the dialog stays
    // open with the user's entries.
    if (!m_exchange.Validate()) return;
    if (const std::string message = CheckSizeRange(*this); !message.empty()) {
        ShowMessage(message);
        return;
    }
    // Asked last, so it can count on sizes that passed both checks above. As with CheckSizeRange,
    // an empty string means no objection.
    if (const std::string message = RefusalAtOK(); !message.empty()) {
        ShowMessage(message);
        return;
    }
    accept();
}
