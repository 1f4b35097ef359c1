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

#include <limits>

#include "platform/core/DataExchange.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"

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

    // A size that is no integer, or is not positive, cannot be drawn: OK
    // refuses it in an edit the user can reach, and an edit greyed out by
    // "Enable Resize" shows the size it had before such a text.
    m_pEdits = new NumberEdits(this);
    for (const auto& [edit, value] : {std::pair{m_pWidth, &m_nImageWidth}, std::pair{m_pHeight, &m_nImageHeight}})
        m_pEdits->AddInt(edit, *value, 1, std::numeric_limits<int32_t>::max())
            .SetRangeMessage("The picture must be at least 1 pixel wide and high.");
    m_pEdits->SetChangeHandler([this](QLineEdit* edit) { OnTyped(edit); });
    connect(m_pEnableResize, &QCheckBox::clicked, this, [this] { OnEnableResize(); });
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
    m_pEdits->Write();
    EnableResize(choice.resizeEnabled);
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

// A size that OK refuses gives the other edit nothing, so that the size
// shown before it is still whole when the edit is greyed out; the size an
// edit shows again as it is greyed out is no typing either.
void CSaveImageDialog::OnTyped(QLineEdit* edit) {
    int32_t typed = 0;
    if (!edit->isEnabled() || !ReadNumber(edit->text().toStdString(), typed) || typed < 1) return;
    Show(edit == m_pWidth ? m_sizes->WidthTyped(typed) : m_sizes->HeightTyped(typed));
}

void CSaveImageDialog::OnOK() {
    if (m_pEdits->Validate()) accept();
}
