/*
 * Collects the size, name and background colour of a new image in public members, which the caller
 * may preset and reads after OK. OnInitDialog writes the members to the controls. From then on a
 * typed width or height goes through NumberEdits into its member, is capped, and moves the size
 * list to the matching entry. Choosing an entry goes the other way, from the list to the members
 * and on to the edits.
 */
#include "NewImageDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "NewImageSizes.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"

namespace {

QLabel* Label(const char* text, int id) {
    auto* label = new QLabel(QString::fromLatin1(text));
    SetControlId(label, id);
    return label;
}

QLineEdit* Edit(int id) {
    auto* edit = new QLineEdit;
    SetControlId(edit, id);
    return edit;
}

}  // namespace

NewImageDialog::NewImageDialog(QWidget* parent) : ModalDialog(parent) {
    // Without a screen both resolutions stay 0; new_image::ToPixels uses them only for millimetres
    // and inches.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_fDpiX = static_cast<float>(screen->logicalDotsPerInchX());
        m_fDpiY = static_cast<float>(screen->logicalDotsPerInchY());
    }
    setWindowTitle(QStringLiteral("New Image File Dialog"));
    CreateControls();
}

void NewImageDialog::CreateControls() {
    m_pSizeList = new QComboBox;
    SetControlId(m_pSizeList, IDC_SIZE_LIST);
    m_pFileName = Edit(IDC_FILE_NAME);
    m_pWidth = Edit(IDC_WIDTH);
    m_pHeight = Edit(IDC_HEIGHT);

    auto* commands = new CommandTable(this);
    QAction* colorCommand = commands->Define(IDC_BACKGROUND, "Background Color",
                                             "Background colour of the new image\nBackground Color");
    m_pBackground = new ColorButton(colorCommand, m_clrBackground, 0xFFFFFF, QStringLiteral("Default Color"),
                                    QStringLiteral("Custom Color"));
    m_pBackground->setText(colorCommand->text());
    m_pBackground->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SetControlId(m_pBackground, IDC_BACKGROUND);

    auto* custom = new QGroupBox(QStringLiteral("Custom Image Size"));
    SetControlId(custom, 1012);
    auto* customLayout = new QGridLayout(custom);
    customLayout->addWidget(Label("New Width (in pixel)", 1014), 0, 0);
    customLayout->addWidget(m_pWidth, 0, 1);
    customLayout->addWidget(Label("New Height (in pixel)", 1015), 1, 0);
    customLayout->addWidget(m_pHeight, 1, 1);

    auto* buttons = MakeOkCancel(this, [this] { OnOK(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label("Generic Image Size", 1000), 0, 0);
    layout->addWidget(m_pSizeList, 0, 1);
    layout->addWidget(Label("New Filename", 1002), 1, 0);
    layout->addWidget(m_pFileName, 1, 1);
    layout->addWidget(custom, 2, 0, 1, 2);
    layout->addWidget(m_pBackground, 3, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(buttons, 4, 0, 1, 2);

    connect(m_pFileName, &QLineEdit::textChanged, this, [this] { OnChangeNewFileName(); });
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddFloat(m_pWidth, m_fNewWidth);
    m_pEdits->AddFloat(m_pHeight, m_fNewHeight);
    // Only two edits are registered, so one that is not the width must be the height; a third
    // would need its own branch.
    m_pEdits->SetChangeHandler([this](QLineEdit* edit) {
        if (edit == m_pWidth)
            OnChangeNewWidth();
        else
            OnChangeNewHeight();
    });
    // The activated signal comes only from a choice by the user. When SelectSizePreset moves the
    // list during typing, OnSelectSizePreset is therefore not called and cannot overwrite the
    // typed size.
    connect(m_pSizeList, &QComboBox::activated, this, [this](int index) { OnSelectSizePreset(index); });
    connect(m_pBackground, &ColorButton::ColorChosen, this,
            [this](uint32_t color, int control) { OnColorChosen(color, control); });
    connect(m_pBackground, &ColorButton::CustomColorRequested, this, [this] { OnCustomColor(); });
}

void NewImageDialog::OnInitDialog() {
    WriteControls();
    m_pSizeList->clear();
    // The entries keep the order of the table, so an index in the list is also the index of its
    // preset; OnSelectSizePreset and SelectSizePreset rely on this.
    for (const new_image::SizePreset& preset : new_image::SizePresets())
        m_pSizeList->addItem(QString::fromLatin1(preset.text), m_pSizeList->count());
    // Index 2 is "640 x 480 pixel", the size the members start with; another preset size selects
    // "Custom size".
    m_pSizeList->setCurrentIndex(m_fNewWidth == 640.0f && m_fNewHeight == 480.0f ? 2 : new_image::kCustomSize);
    m_pBackground->SetColor(m_clrBackground);
    // The typed figures are pixels, so the unit is set to match, whatever the caller left in it.
    m_nSizeUnit = new_image::kPixel;
}

void NewImageDialog::WriteControls() {
    // Filling the edit by setText also fires textChanged; the flag keeps OnChangeNewFileName from
    // taking that for typing.
    m_bWriting = true;
    m_pFileName->setText(QString::fromStdString(m_strNewFileName));
    m_bWriting = false;
    m_pEdits->Write();
}

bool NewImageDialog::LimitSize(float& value) {
    // Exactly 10000 passes, and 10001 becomes 10000. There is no lower limit here, so 0 and
    // negative sizes pass as well.
    if (!(value > new_image::kMaxPixels)) return false;
    // The text spells out the figure, so it has to change together with kMaxPixels.
    ShowMessage("Maximum Pixel is 10000 px!");
    value = new_image::kMaxPixels;
    return true;
}

// Typing 800 by 600 selects entry 6; going on to 801 by 600 selects "Custom size".
void NewImageDialog::SelectSizePreset() {
    m_pSizeList->setCurrentIndex(new_image::FindSizePreset(m_fNewWidth, m_fNewHeight));
}

void NewImageDialog::OnChangeNewFileName() {
    if (!m_bWriting) m_strNewFileName = m_pFileName->text().toStdString();
}

// After the width's text was read (a text that is no number leaves the width as it was).
void NewImageDialog::OnChangeNewWidth() {
    // The edit is rewritten only after a cap, so ordinary typing stays as the user entered it.
    if (LimitSize(m_fNewWidth)) m_pEdits->Write(m_pWidth);
    SelectSizePreset();
}

void NewImageDialog::OnChangeNewHeight() {
    if (LimitSize(m_fNewHeight)) m_pEdits->Write(m_pHeight);
    SelectSizePreset();
}

void NewImageDialog::OnSelectSizePreset(int index) {
    // "Custom size" is the last entry and holds 0 by 0, which would wipe out the typed size if it
    // were copied.
    if (index < 0 || index >= new_image::kCustomSize) return;
    const new_image::SizePreset& preset = new_image::SizePresets()[index];
    m_fNewWidth = static_cast<float>(preset.width);
    m_fNewHeight = static_cast<float>(preset.height);
    WriteControls();
}

void NewImageDialog::OnColorChosen(uint32_t color, int control) {
    if (control != IDC_BACKGROUND) return;
    m_clrBackground = color;
    m_pBackground->SetColor(color);
}

void NewImageDialog::OnCustomColor() {
    // A cancelled dialog gives no value and the colour stays; a chosen one takes the same path as
    // a colour picked from the button.
    if (std::optional<uint32_t> chosen = ChooseColor(m_clrBackground))
        OnColorChosen(*chosen, IDC_BACKGROUND);
}

void NewImageDialog::OnOK() {
    m_strNewFileName = m_pFileName->text().toStdString();
    // A width or height that Validate refuses keeps the dialog open.
    if (m_pEdits->Validate()) accept();
}
