/*
 * Builds two groups of radio buttons and keeps m_nMask and m_nDirection in step with them. A click
 * stores the button's number, counted from 1, and then goes through the same Show method that
 * OnInitDialog uses to display the caller's values. Captions, control ids and button arrays run in
 * parallel, so position k stands for number k + 1 in each of them.
 */
#include "DialogFilterEdMatrix.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const char* const kMaskCaptions[] = {"Sobel Based Edge Detector", "Prewitt Based Edge Detector",
                                     "Kirsch Based Edge Detector", "Roberts Based Edge Detector",
                                     "Frei-Chen Based Edge Detector"};
const char* const kDirectionCaptions[] = {"Horizontal", "Vertical", "Both direction"};
}  // namespace

CDialogFilterEdMatrix::CDialogFilterEdMatrix(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Edge detection Matrix Convolution"));
    for (int k = 0; k < 5; ++k) {
        m_pMasks[k] = NewRadio(kMaskCaptions[k], IDC_MASKS[k]);
        // Qt emits clicked for the user's click but not for setChecked, so ShowMask cannot start
        // this handler again.
        connect(m_pMasks[k], &QRadioButton::clicked, this, [this, k] {
            m_nMask = k + 1;
            ShowMask(m_nMask);
        });
    }
    for (int k = 0; k < 3; ++k) {
        m_pDirections[k] = NewRadio(kDirectionCaptions[k], IDC_DIRECTIONS[k]);
        connect(m_pDirections[k], &QRadioButton::clicked, this, [this, k] {
            m_nDirection = k + 1;
            ShowDirection(m_nDirection);
        });
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(NewRadioGroup("Edge Detector Mask", 1127, {m_pMasks.begin(), m_pMasks.end()}));
    groups->addWidget(NewRadioGroup("Direction", 1115, {m_pDirections.begin(), m_pDirections.end()}));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(NewButtons());
}

void CDialogFilterEdMatrix::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    ShowMask(m_nMask);
    ShowDirection(m_nDirection);
}

void CDialogFilterEdMatrix::ShowMask(int mask) {
    // Mask 2 gives index 1, while 0, 5 or 9 gives index 4, so the index stays within the array
    // whatever the caller has set.
    m_pMasks[mask >= 1 && mask <= 4 ? mask - 1 : 4]->setChecked(true);
}

void CDialogFilterEdMatrix::ShowDirection(int direction) {
    m_pDirections[direction == 1 || direction == 2 ? direction - 1 : 2]->setChecked(true);
}
