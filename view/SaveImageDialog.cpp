#include "SaveImageDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/DataExchange.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

namespace {

const char* const kPresetNames[] = {"Smallest", "Small", "Medium", "Large", "Largest"};

QLabel* Label(const char* text, int id) {
    auto* label = new QLabel(QString::fromLatin1(text));
    SetControlId(label, id);
    return label;
}

}  // namespace

CSaveImageDialog::CSaveImageDialog(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Save Punch Pattern As Image File "));
    CreateControls();
}

void CSaveImageDialog::CreateControls() {
    auto* presets = new QGroupBox(QStringLiteral("Predefined Image Size Setting"));
    SetControlId(presets, 1246);
    auto* presetLayout = new QVBoxLayout(presets);
    for (size_t k = 0; k < m_pPresets.size(); ++k) {
        // Checked and cleared by the dialog itself, not as a group.
        auto* radio = new QRadioButton(QString::fromLatin1(kPresetNames[k]));
        radio->setAutoExclusive(false);
        SetControlId(radio, IDC_PRESETS[k]);
        presetLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, k] { OnPreset(static_cast<int>(k)); });
        m_pPresets[k] = radio;
    }

    auto* custom = new QGroupBox(QStringLiteral("Custom Image Size Setting"));
    SetControlId(custom, 1247);
    m_pEnableResize = new QCheckBox(QStringLiteral("Enable Resize"));
    SetControlId(m_pEnableResize, IDC_ENABLE_RESIZE);
    m_pWidth = new QLineEdit;
    SetControlId(m_pWidth, IDC_WIDTH);
    m_pHeight = new QLineEdit;
    SetControlId(m_pHeight, IDC_HEIGHT);
    m_pMaximum = Label("Maximum Size Allowable (Pixel W x H) =", IDC_MAXIMUM);
    auto* customLayout = new QGridLayout(custom);
    customLayout->addWidget(m_pEnableResize, 0, 0, 1, 2);
    customLayout->addWidget(Label("Width (Pixel)", 1085), 1, 0);
    customLayout->addWidget(m_pWidth, 1, 1);
    customLayout->addWidget(Label("Height (Pixel)", 1086), 2, 0);
    customLayout->addWidget(m_pHeight, 2, 1);
    customLayout->addWidget(m_pMaximum, 3, 0, 1, 2);

    auto* buttons = MakeOkCancel(this, [this] { OnOK(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(presets);
    layout->addWidget(custom);
    layout->addWidget(Label("Note :", 1146));
    layout->addWidget(Label("Basic memory calculation has been calculated to determine", 1144));
    layout->addWidget(Label("the possible maximum size of the saved pattern image in all format", 1145));
    layout->addWidget(buttons);

    connect(m_pEnableResize, &QCheckBox::clicked, this, [this] { OnEnableResize(); });
    connect(m_pWidth, &QLineEdit::textChanged, this, [this] { OnChangeWidth(); });
    connect(m_pHeight, &QLineEdit::textChanged, this, [this] { OnChangeHeight(); });
}

void CSaveImageDialog::OnInitDialog() {
    m_sizes.emplace(m_fSheetWidth, m_fSheetHeight, m_nMaxPixels);
    m_fAspectRatio = m_sizes->m_fAspectRatio;
    m_arrPresetWidth = m_sizes->m_arrPresetWidth;
    m_arrPresetHeight = m_sizes->m_arrPresetHeight;
    m_pMaximum->setText(QString::fromStdString(m_sizes->MaximumText()));
    Show(m_sizes->Initial(m_fPixelPerUnit, m_fSheetWidth, m_fSheetHeight));
}

void CSaveImageDialog::Show(const PatternPictureSize::Choice& choice) {
    m_nImageWidth = choice.width;
    m_nImageHeight = choice.height;
    for (size_t k = 0; k < m_pPresets.size(); ++k)
        m_pPresets[k]->setChecked(static_cast<int>(k) == choice.preset);
    EnableResize(choice.resizeEnabled);
    // Writing the text an edit already shows sends no change, so the two
    // edits stop after one pass each.
    m_bWriting = true;
    const QString width = QString::number(m_nImageWidth), height = QString::number(m_nImageHeight);
    if (m_pWidth->text() != width) m_pWidth->setText(width);
    if (m_pHeight->text() != height) m_pHeight->setText(height);
    m_bWriting = false;
    if (!choice.message.empty()) ShowMessage(choice.message);
}

void CSaveImageDialog::EnableResize(bool enable) {
    m_pEnableResize->setChecked(enable);
    m_pWidth->setEnabled(enable);
    m_pHeight->setEnabled(enable);
    for (QRadioButton* radio : m_pPresets) radio->setEnabled(!enable);
}

void CSaveImageDialog::OnPreset(int k) { Show(m_sizes->Preset(k)); }

void CSaveImageDialog::OnEnableResize() { EnableResize(m_pEnableResize->isChecked()); }

std::optional<int> CSaveImageDialog::Typed(const QLineEdit* edit) {
    int value = 0;
    if (!ParseInt(edit->text().toStdString(), value)) return std::nullopt;
    return value;
}

void CSaveImageDialog::OnChangeWidth() {
    if (m_bWriting) return;
    if (const std::optional<int> width = Typed(m_pWidth)) Show(m_sizes->WidthTyped(*width));
}

void CSaveImageDialog::OnChangeHeight() {
    if (m_bWriting) return;
    if (const std::optional<int> height = Typed(m_pHeight)) Show(m_sizes->HeightTyped(*height));
}

// A size that is no integer, or is not positive, cannot be drawn.
void CSaveImageDialog::OnOK() {
    for (QLineEdit* edit : {m_pWidth, m_pHeight}) {
        const std::optional<int> value = Typed(edit);
        if (!value || *value < 1) {
            ShowMessage(value ? "The picture must be at least 1 pixel wide and high." : kEnterAnInteger);
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    accept();
}
