/*
 * Shows a print job in a QPrintPreviewWidget and keeps its pages drawn for the scale at which they
 * appear. The preview asks for pages through paintRequested, whose handler records the current
 * scale in m_fDrawnScale and hands it to the caller's painter. When the preview changes, the page
 * label is updated and a comparison of the shown scale with the recorded one is queued, which
 * starts a new drawing if they have drifted apart.
 */
#include "PrintPreviewDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/qt/ControlIds.h"

namespace {

QPushButton* Button(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press one of them.
    button->setAutoDefault(false);
    SetControlId(button, id);
    return button;
}

}  // namespace

// The dialog keeps a reference to printer and the preview a pointer to it, so the printer must
// outlive the dialog.
PrintPreviewDialog::PrintPreviewDialog(QPrinter& printer, PagePainter paint, QWidget* parent)
    : ModalDialog(parent), m_printer(printer) {
    setWindowTitle(QStringLiteral("Print Preview"));
    setSizeGripEnabled(true);
    m_pPreview = new QPrintPreviewWidget(&printer, this);
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
            [this, paint = std::move(paint)](QPrinter* target) {
                m_fDrawnScale = ShownScale();
                paint(*target, m_fDrawnScale);
            });
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, [this] {
        ShowPageNumber();
        // Not from inside the preview's own layout of the pages, which
        // announces the change.
        QMetaObject::invokeMethod(this, [this] { RedrawAtShownScale(); }, Qt::QueuedConnection);
    });

    QPushButton* print = Button("&Print...", IDC_PRINT);
    QPushButton* previous = Button("Pre&v Page", IDC_PREVIOUS_PAGE);
    QPushButton* next = Button("&Next Page", IDC_NEXT_PAGE);
    QPushButton* close = Button("&Close", IDC_CLOSE);
    m_pPages = new QLabel;
    SetControlId(m_pPages, IDC_PAGES);
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(previous, &QPushButton::clicked, this, [this] {
        // Pages count from 1, and the preview ignores a number outside its pages, so the first and
        // last page need no check here.
        m_pPreview->setCurrentPage(CurrentPage() - 1);
        ShowPageNumber();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        m_pPreview->setCurrentPage(CurrentPage() + 1);
        ShowPageNumber();
    });

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(print), static_cast<QWidget*>(previous), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(m_pPages)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pPreview, 1);
    resize(800, 900);
}

void PrintPreviewDialog::OnInitDialog() {
    // Lays the pages out now, so the page count is known before the dialog shows.
    m_pPreview->updatePreview();
    m_pPreview->fitToWidth();
    ShowPageNumber();
}

// The preview's zoom factor 1 shows the page at the screen's resolution.
double PrintPreviewDialog::ShownScale() const {
    // At zoom 0.5 on a 96 dpi preview with device pixel ratio 2, a 1200 dpi printer gives 0.5 * 96
    // / 1200 * 2 = 0.08.
    return m_pPreview->zoomFactor() * m_pPreview->logicalDpiY() / m_printer.logicalDpiY() *
           m_pPreview->devicePixelRatioF();
}

// With pages drawn for 0.08, a shown scale of 0.0805 is left alone and 0.082 draws them again.
// Before the first drawing m_fDrawnScale is 0, so a positive scale counts as changed.
void PrintPreviewDialog::RedrawAtShownScale() {
    // A change of less than a percent leaves nothing to see.
    if (std::fabs(ShownScale() - m_fDrawnScale) > 0.01 * m_fDrawnScale) m_pPreview->updatePreview();
}

int PrintPreviewDialog::PageCount() const { return m_pPreview->pageCount(); }

int PrintPreviewDialog::CurrentPage() const { return m_pPreview->currentPage(); }

void PrintPreviewDialog::ShowPageNumber() {
    m_pPages->setText(QStringLiteral("Page %1 of %2").arg(CurrentPage()).arg(PageCount()));
}
