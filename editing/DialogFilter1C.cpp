/*
 * Asks for a side and a pixel count whose upper bound depends on that side and the image size.
 * ShowSide derives the bounds from the current fields, both at opening and after a radio click.
 * OnSide then fits the count to the new bound, and FinishOK has the last word on whether the side
 * can be trimmed.
 */
#include "DialogFilter1C.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ParameterRules.h"
#include "platform/core/MessageSink.h"

namespace {
const char* const kSideCaptions[] = {"Top ", "Bottom", "Left", "Right"};
}

CDialogFilter1C::CDialogFilter1C(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Trimming"));
    auto* grid = new QGridLayout;
    m_row = AddValueRow(grid, 0, {1118, IDC_LOW, IDC_SLIDER, IDC_HIGH, IDC_PIXELS, 0}, "Pixel Number", "1", "", 1,
                        1, 1);
    // The range 1 to 1 is a placeholder, since the caller sets the image size after construction.
    m_pPixels = &m_links.Add(m_nPixels, ValueLimits<int>{1, 1, 1}, m_row.edit, m_row.slider);
    for (int k = 0; k < 4; ++k) {
        m_pSides[k] = NewRadio(kSideCaptions[k], IDC_SIDES[k]);
        connect(m_pSides[k], &QRadioButton::clicked, this, [this, k] { OnSide(k + 1); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewRadioGroup("Trimming side", 1135, {m_pSides.begin(), m_pSides.end()}));
    layout->addWidget(NewButtons());
}

void CDialogFilter1C::OnInitDialog() {
    ShowSide();
    ParameterDialog::OnInitDialog();
}

void CDialogFilter1C::ShowSide() {
    // Sides 1 to 3 give indexes 0 to 2; 4 and any number out of range fall to index 3, Right.
    const int index = m_nSide >= trim::kTop && m_nSide <= trim::kLeft ? m_nSide - 1 : 3;
    m_pSides[index]->setChecked(true);
    const int largest = trim::LargestTrim(m_nSide, m_nImageWidth, m_nImageHeight);
    m_row.slider->setRange(1, largest);
    m_pPixels->SetLimits({1, largest, 1});
    m_row.low->setText(QStringLiteral("1"));
    m_strMaxLabel = std::to_string(largest);
    m_row.high->setText(QString::fromStdString(m_strMaxLabel));
}

void CDialogFilter1C::OnSide(int side) {
    m_nSide = side;
    ShowSide();
    const int largest = trim::LargestTrim(m_nSide, m_nImageWidth, m_nImageHeight);
    // In an image 100 wide and 50 high, a left trim of 80 drops to 49 when Top is chosen. If
    // nothing can be trimmed the count stays, and FinishOK refuses it.
    if (m_nPixels > largest && largest >= 1) m_nPixels = largest;
    m_links.Write();
    m_links.ShowPositions();
}

bool CDialogFilter1C::FinishOK() {
    if (trim::CanTrim(m_nSide, m_nImageWidth, m_nImageHeight)) return true;
    ShowMessage(m_nSide == trim::kTop || m_nSide == trim::kBottom
                    ? "The image is only 1 pixel high: there is nothing to trim from its top or bottom."
                    : "The image is only 1 pixel wide: there is nothing to trim from its left or right.");
    return false;
}
