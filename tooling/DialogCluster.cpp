/*
 * Edits the cluster recognition settings directly in the dialog's public members. The caller sets
 * them after construction, OnInitDialog shows them, and a click on either button changes them at
 * once. OnOK closes the dialog with the segment counts validated. Because the clicks do not wait
 * for OK, a caller that wants to drop a cancelled change must look at the result of DoModal.
 */
#include "DialogCluster.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogClusterSelector.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"

CDialogCluster::CDialogCluster(const ToolLibrary& tools, QWidget* parent) : ModalDialog(parent), m_tools(tools) {
    setWindowTitle(QStringLiteral("Cluster Recognition Dialog"));
    setSizeGripEnabled(false);
    m_pOff = MakeButton("Cluster Recognition - OFF", IDC_RECOGNITION_OFF);
    m_pOn = MakeButton("Cluster Recognition - ON", IDC_RECOGNITION_ON);
    m_pOff->setCheckable(true);
    m_pOn->setCheckable(true);
    m_pOn->setToolTip(QStringLiteral("Select a Cluster Tool to activate the recognition "));
    m_pOff->setToolTip(QStringLiteral("Turn off the Cluster Recognition Option "));
    connect(m_pOff, &QPushButton::clicked, this, [this] { OnRecognitionOff(); });
    connect(m_pOn, &QPushButton::clicked, this, [this] { OnRecognitionOn(); });
    QLineEdit* segmentsH = MakeEdit(IDC_SEGMENTS_H);
    QLineEdit* segmentsV = MakeEdit(IDC_SEGMENTS_V);
    // Each edit is tied to its member here, so OnInitDialog and OnOK need no list of the edits.
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddInt(segmentsH, m_nClusterSegmentsH);
    m_pEdits->AddInt(segmentsV, m_nClusterSegmentsV);

    auto* segments = MakeGroup("Cluster Recognition Optimization", 1118);
    auto* segmentLayout = new QGridLayout(segments);
    segmentLayout->addWidget(MakeLabel("Horizontal Segmentation", 1085), 0, 0);
    segmentLayout->addWidget(segmentsH, 0, 1);
    segmentLayout->addWidget(MakeLabel("Vertical Segmentation", 1086), 1, 0);
    segmentLayout->addWidget(segmentsV, 1, 1);
    QDialogButtonBox* buttons = MakeOkCancel(this, [this] { OnOK(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pOff, 0, 0);
    layout->addWidget(m_pOn, 0, 1);
    layout->addWidget(segments, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // Hiding the group box hides the labels and edits inside it, so these four cover the whole
    // layout. A widget hidden explicitly stays hidden when its parent is shown.
    for (QWidget* control : {static_cast<QWidget*>(m_pOff), static_cast<QWidget*>(m_pOn),
                             static_cast<QWidget*>(segments), static_cast<QWidget*>(buttons)})
        control->hide();
}

void CDialogCluster::OnInitDialog() {
    m_pOn->setText(QString::fromStdString(m_strClusterToolName));
    MarkRecognition();
    m_pEdits->Write();
}

// The two buttons are checkable on their own, without a button group, so a click toggles just the
// one clicked. Setting both from the flag keeps exactly one checked, even when the button already
// checked is clicked again.
void CDialogCluster::MarkRecognition() {
    m_pOff->setChecked(!m_bClusterRecognition);
    m_pOn->setChecked(m_bClusterRecognition);
}

void CDialogCluster::OnRecognitionOff() {
    m_bClusterRecognition = false;
    MarkRecognition();
}

// Choosing no tool switches the recognition off and keeps the name.
void CDialogCluster::OnRecognitionOn() {
    CDialogClusterSelector selector(m_tools, this);
    if (selector.DoModal() == IDOK) {
        m_strClusterToolName = selector.m_strSelectedName;
        m_bClusterRecognition = true;
        // OnInitDialog wrote the old name, so the button needs the new one here.
        m_pOn->setText(QString::fromStdString(m_strClusterToolName));
    } else {
        m_bClusterRecognition = false;
    }
    MarkRecognition();
}

void CDialogCluster::OnOK() {
    if (m_pEdits->Validate()) accept();
}
