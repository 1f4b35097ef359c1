/*
 * Keeps four edits, two in percent and two in pixels, in step with the values inherited from
 * resize::ResizeModel. Typing goes through OnTyped, which reads the edits into the values, applies
 * the model's rule for that field and shows the result. The spin buttons go through OnSpin and the
 * model's Step methods instead. ShowValues raises m_bWriting while it writes, so that its own text
 * changes are not taken for typing. Field numbers index the edits, the spins and the constructor's
 * table, so their orders have to agree.
 */
#include "DialogResize.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/NumberText.h"
#include "platform/core/DataExchange.h"
#include "platform/qt/ControlIds.h"

namespace {

// Two frames, chained for proportional scaling and apart for distorted scaling.
QIcon ScalingIcon(bool proportional) {
    QPixmap pixmap(32, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawRect(2, 4, 10, 8);
    // Proportional draws a second frame of 10 by 8 at x 20. The first one ends at 2 + 10 = 12, so
    // the line from 12 to 20 just joins them. Distorted draws a narrower, taller frame of 8 by 12
    // at x 22 and no line.
    painter.drawRect(proportional ? 20 : 22, proportional ? 4 : 2, proportional ? 10 : 8, proportional ? 8 : 12);
    if (proportional) painter.drawLine(12, 8, 20, 8);
    return QIcon(pixmap);
}

}  // namespace

CDialogResize::CDialogResize(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Resize / Scalling"));
    m_pByPercent = NewRadio("By Percentages", IDC_BY_PERCENT);
    m_pByPixels = NewRadio("By Pixels", IDC_BY_PIXELS);
    // Only the user's click emits clicked, so SetResizeMode can check a radio without being called
    // again.
    connect(m_pByPercent, &QRadioButton::clicked, this, [this] { SetResizeMode(1); });
    connect(m_pByPixels, &QRadioButton::clicked, this, [this] { SetResizeMode(0); });
    m_pProportional = new QToolButton;
    SetControlId(m_pProportional, IDC_PROPORTIONAL);
    m_pProportional->setCheckable(true);
    m_pProportional->setIconSize(QSize(32, 16));
    connect(m_pProportional, &QToolButton::clicked, this, [this] { OnToggleProportional(); });

    struct FieldControls {
        int label;
        const char* caption;
        int edit;
        int spin;
    };
    const FieldControls fields[kFieldCount] = {
        {1138, "Width (%)", IDC_WIDTH_PERCENT, IDC_WIDTH_PERCENT_SPIN},
        {1139, "Height (%)", IDC_HEIGHT_PERCENT, IDC_HEIGHT_PERCENT_SPIN},
        {1140, "Width (Px)", IDC_WIDTH_PIXELS, IDC_WIDTH_PIXELS_SPIN},
        {1141, "Height (Px)", IDC_HEIGHT_PIXELS, IDC_HEIGHT_PIXELS_SPIN},
    };
    QGroupBox* groups[2] = {new QGroupBox, new QGroupBox};
    SetControlId(groups[0], 1127);
    SetControlId(groups[1], 1115);
    QGridLayout* grids[2] = {new QGridLayout(groups[0]), new QGridLayout(groups[1])};
    for (int k = 0; k < kFieldCount; ++k) {
        const Field field = static_cast<Field>(k);
        // k / 2 picks the group and k % 2 the row in it: kHeightPixels is 3 and lands in the
        // second group, second row.
        QGridLayout* grid = grids[k / 2];
        m_pEdits[k] = new QLineEdit;
        SetControlId(m_pEdits[k], fields[k].edit);
        m_pSpins[k] = new SpinButtons;
        SetControlId(m_pSpins[k], fields[k].spin);
        grid->addWidget(NewLabel(fields[k].caption, fields[k].label), k % 2, 0);
        grid->addWidget(m_pEdits[k], k % 2, 1);
        grid->addWidget(m_pSpins[k], k % 2, 2);
        // textChanged also fires for setText, unlike textEdited, which is why OnTyped has to look
        // at m_bWriting.
        connect(m_pEdits[k], &QLineEdit::textChanged, this, [this, field] { OnTyped(field); });
        connect(m_pSpins[k], &SpinButtons::Stepped, this, [this, field](bool up) { OnSpin(field, up); });
        QLineEdit* edit = m_pEdits[k];
        const bool integral = field == kWidthPixels || field == kHeightPixels;
        // The check returns an empty string when the text reads as a number and a message when it
        // does not. It captures by value because it runs at OK, long after the loop's variables
        // are gone.
        CheckAtOK(edit, [edit, integral] {
            const std::string text = edit->text().toStdString();
            int whole = 0;
            double number = 0;
            if (integral) return ReadNumber(text, whole) ? std::string() : std::string(kEnterAnInteger);
            return ParseDouble(text, number) ? std::string() : std::string(kEnterANumber);
        });
    }

    auto* modes = new QGridLayout;
    modes->addWidget(m_pByPercent, 0, 0);
    modes->addWidget(m_pByPixels, 0, 1);
    modes->addWidget(m_pProportional, 0, 2, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(groups[0]);
    layout->addWidget(groups[1]);
    layout->addWidget(NewButtons());
}

void CDialogResize::OnInitDialog() {
    // Start has to run before ShowValues, which writes whatever the members hold by then into the
    // edits.
    Start();
    ShowValues();
    SetResizeMode(m_bByPercent);
    ShowProportional();
}

void CDialogResize::SetResizeMode(int flag) {
    // Any flag but 1 is stored as 0, so the comparisons with 1 below split the modes cleanly.
    m_bByPercent = flag == 1 ? 1 : 0;
    (m_bByPercent ? m_pByPercent : m_pByPixels)->setChecked(true);
    for (int k = 0; k < kFieldCount; ++k) {
        const bool percentField = k == kWidthPercent || k == kHeightPercent;
        // An edit is enabled when its kind matches the mode. In pixel mode a percent field
        // compares true with false and is disabled, while a pixel field compares false with false
        // and is enabled.
        m_pEdits[k]->setEnabled(percentField == (m_bByPercent == 1));
        m_pSpins[k]->setEnabled(percentField == (m_bByPercent == 1));
    }
}

// The values stay as they are until the next change.
void CDialogResize::OnToggleProportional() {
    m_bProportional = !m_bProportional;
    ShowProportional();
}

void CDialogResize::ShowProportional() {
    // A click has already flipped the checkable button by itself; setting it from the member keeps
    // the two equal, also when OnToggleProportional is called without a click.
    m_pProportional->setChecked(m_bProportional);
    m_pProportional->setToolTip(m_bProportional ? QStringLiteral("Proportional Scaling")
                                                : QStringLiteral("Distorted Scaling"));
    m_pProportional->setIcon(ScalingIcon(m_bProportional));
}

bool CDialogResize::ReadEdits(Field field) {
    bool typedReads = true;
    for (int k = 0; k < kFieldCount; ++k) {
        const std::string text = m_pEdits[k]->text().toStdString();
        bool reads = false;
        switch (k) {
            case kWidthPercent: reads = m_widthPercentShown.Read(text, m_fWidthPercent); break;
            case kHeightPercent: reads = m_heightPercentShown.Read(text, m_dHeightPercent); break;
            case kWidthPixels: reads = ParseInt(text, m_nNewWidth); break;
            case kHeightPixels: reads = ParseInt(text, m_nNewHeight); break;
        }
        // All four edits are read even if one fails, but only the edit named by field decides the
        // result.
        if (k == field) typedReads = reads;
    }
    return typedReads;
}

// The edit being typed keeps its text unless its value was raised to the minimum.
void CDialogResize::OnTyped(Field field) {
    // ShowValues is writing: without this return each setText would run the rules again while some
    // edits still show old values.
    if (m_bWriting) return;
    // Typed has to come before ReadEdits: from here on the edit's text counts, and no longer the
    // whole number kept behind it.
    if (field == kWidthPercent) m_widthPercentShown.Typed();
    if (field == kHeightPercent) m_heightPercentShown.Typed();
    // While the typed text is not a number, no rule runs and the other edits stay as they are; the
    // check at OK reports it if it remains.
    if (!ReadEdits(field)) return;
    bool raised = false;
    switch (field) {
        case kWidthPercent: raised = WidthPercentTyped(); break;
        case kHeightPercent: raised = HeightPercentTyped(); break;
        case kWidthPixels: raised = WidthPixelsTyped(); break;
        case kHeightPixels: raised = HeightPixelsTyped(); break;
        case kFieldCount: break;
    }
    // -1 matches no field, so all four edits are written. Otherwise the typed edit is skipped,
    // because setText would move the cursor to the end in the middle of typing.
    ShowValues(raised ? -1 : field);
}

void CDialogResize::OnSpin(Field field, bool up) {
    switch (field) {
        case kWidthPercent: StepWidthPercent(up); break;
        case kHeightPercent: StepHeightPercent(up); break;
        case kWidthPixels: StepWidthPixels(up); break;
        case kHeightPixels: StepHeightPixels(up); break;
        case kFieldCount: break;
    }
    // The step changed the values and not the edits, so every edit is written, the stepped one
    // included.
    ShowValues();
}

void CDialogResize::ShowValues(int skipped) {
    // setText emits textChanged before it returns, so the flag must stay up for the whole loop. A
    // new early exit would have to lower it too, or typing would be ignored from then on.
    m_bWriting = true;
    for (int k = 0; k < kFieldCount; ++k) {
        if (k == skipped) continue;
        std::string text;
        switch (k) {
            case kWidthPercent: text = m_widthPercentShown.Show(m_fWidthPercent); break;
            case kHeightPercent: text = m_heightPercentShown.Show(m_dHeightPercent); break;
            case kWidthPixels: text = std::to_string(m_nNewWidth); break;
            case kHeightPixels: text = std::to_string(m_nNewHeight); break;
        }
        m_pEdits[k]->setText(QString::fromStdString(text));
    }
    m_bWriting = false;
}
