/*
 * Builds the tool pages from the button tables and turns clicks into messages to the active panel.
 * The drawing page sends a tool code, or its alpha, pen size and two colours together; the
 * operation pages send an operation code. State also comes back: SetToolChecks and
 * ShowDrawingSettings put given values on the controls and do not call Send. Message data travels
 * as the address of a local variable, so the receiver has to read it before Send returns.
 */
#include "ImagingPages.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

#include "DialogAlpha.h"
#include "history/TaldorElement.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/PanelMessages.h"

namespace {

// The figures below use fixed coordinates in a 24 x 24 square with its centre at 12, 12, so a new
// size needs them changed too.
constexpr int kIconSize = 24;

void Send(unsigned message, LPARAM lParam) {
    SendToActivePanel(message, 0, lParam);
}

// A regular figure of n corners around the icon's centre, the first at the top.
QPolygonF Regular(int n, double radius, double turn = 0.0) {
    QPolygonF polygon;
    for (int i = 0; i < n; ++i) {
        // Taking off a quarter turn puts the first corner at the top, and as y grows downward the
        // others follow clockwise: n = 4 with radius 10 gives (12, 2), (22, 12), (12, 22), (2,
        // 12).
        const double a = turn + 2.0 * M_PI * i / n - M_PI / 2.0;
        polygon << QPointF(12.0 + radius * std::cos(a), 12.0 + radius * std::sin(a));
    }
    return polygon;
}

QPolygonF Star() {
    // The inner corners are turned by 36 degrees, half of the 72 between two outer ones, so taking
    // them alternately gives the zigzag outline.
    QPolygonF outer = Regular(5, 10.0), inner = Regular(5, 4.0, M_PI / 5.0), star;
    for (int i = 0; i < 5; ++i) star << outer[i] << inner[i];
    return star;
}

// The tool's icon, drawn here: its figure in black, filled for the solid
// codes, dashed for the selections.
QIcon ToolIcon(int code) {
    using namespace overlay;
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool solid = code == kCodeCircleSolid || code == kCodeRectangleSolid || code == kCodeRotateRectSolid ||
                       code == kCodeTriangleSolid || code == kCodeHexagonSolid || code == kCodeStarSolid;
    const bool selection = code == kCodeRectSelection || code == kCodeCircleSelection;
    p.setPen(QPen(Qt::black, 1.5, selection ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(solid ? QBrush(QColor(40, 40, 40)) : Qt::NoBrush);
    switch (code) {
    case kCodeLine: p.drawLine(QPointF(4, 20), QPointF(20, 4)); break;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half of the circle.
    case kCodeArc: p.drawArc(QRectF(4, 4, 16, 16), 0, 180 * 16); break;
    case kCodeCircle:
    case kCodeCircleSolid:
    case kCodeCircleSelection: p.drawEllipse(QRectF(4, 4, 16, 16)); break;
    case kCodeRectangle:
    case kCodeRectangleSolid:
    case kCodeRectSelection: p.drawRect(QRectF(4, 6, 16, 12)); break;
    case kCodeRotateRect:
    case kCodeRotateRectSolid: p.drawPolygon(QPolygonF({{4, 14}, {14, 4}, {20, 10}, {10, 20}})); break;
    case kCodeTriangle:
    case kCodeTriangleSolid: p.drawPolygon(Regular(3, 10.0)); break;
    case kCodeHexagon:
    case kCodeHexagonSolid: p.drawPolygon(Regular(6, 9.0)); break;
    case kCodeStar:
    case kCodeStarSolid: p.drawPolygon(Star()); break;
    case kCodeText: {
        QFont font = p.font();
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case kCodeCrop:
        p.drawPolyline(QPolygonF({{7, 2}, {7, 17}, {22, 17}}));
        p.drawPolyline(QPolygonF({{2, 7}, {17, 7}, {17, 22}}));
        break;
    // A code without a figure gets a fully transparent icon.
    default: break;
    }
    return QIcon(pixmap);
}

// Dialog units of the pages to a grid cell: columns 28 units apart on the
// drawing page, rows 28 units; the operation pages have two columns and rows
// about 17 units apart.
int ToolColumn(const PageButton& b) { return (b.x - 7) / 28; }
int ToolRow(const PageButton& b) { return (b.y - 10) / 28; }
int OperationColumn(const PageButton& b) { return b.x < 40 ? 0 : 1; }
int OperationRow(const PageButton& b) { return (b.y - 2) / 17; }

}  // namespace

CTabDrawingDlg::CTabDrawingDlg(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QGridLayout;
    for (const PageButton& b : DrawingToolButtons()) {
        auto* button = WithId(new QToolButton(this), b.id);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(ToolIcon(b.code));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setToolTip(QString::fromUtf8(b.tooltip));
        // setChecked does not emit clicked, so SetToolChecks can update the buttons without
        // sending a tool again. The code is captured by value and copied to a local that has an
        // address to send.
        connect(button, &QToolButton::clicked, this, [code = b.code] {
            int value = code;
            Send(WM_SET_DRAWING_TOOL, reinterpret_cast<LPARAM>(&value));
        });
        tools->addWidget(button, ToolRow(b), ToolColumn(b));
        // SetToolChecks finds a row's button by its index in this list, so buttons are added in
        // table order.
        m_pTools.push_back(button);
    }
    layout->addLayout(tools);

    auto* pen = new QHBoxLayout;
    pen->addStretch();
    pen->addWidget(WithId(new QLabel(QStringLiteral("Pixel"), this), IDC_PIXEL_LABEL));
    m_pPixelSize = WithId(new QComboBox(this), IDC_PIXEL_SIZE);
    m_pPixelSize->setEditable(true);
    // NoInsert keeps typed text out of the list, so its entries stay those of PenSizeItems.
    m_pPixelSize->setInsertPolicy(QComboBox::NoInsert);
    for (size_t i = 0; i < PenSizeItems().size(); ++i)
        m_pPixelSize->addItem(QString::fromStdString(PenSizeItems()[i]), static_cast<int>(i));
    // Index 4 is the entry 5. Selecting it from code does not emit activated, so nothing is sent.
    m_pPixelSize->setCurrentIndex(4);
    m_pPixelSize->setToolTip(QStringLiteral("Define the pixel size for the shape"));
    // Typed text is not acted on until an entry is chosen from the list.
    connect(m_pPixelSize, &QComboBox::activated, this, [this](int index) { OnPixelSizeSelEndOk(index); });
    pen->addWidget(m_pPixelSize);
    m_pAlpha = WithId(new QPushButton(QStringLiteral("A"), this), IDC_ALPHA);
    m_pAlpha->setVisible(false);
    m_pAlpha->setEnabled(false);
    connect(m_pAlpha, &QPushButton::clicked, this, [this] { OnAlphaButton(); });
    ShowAlphaTip();
    pen->addWidget(m_pAlpha);
    layout->addLayout(pen);

    auto* group = WithId(new QGroupBox(QStringLiteral("Color adjusment"), this), IDC_COLOR_GROUP);
    auto* colors = new QHBoxLayout(group);
    // The background button shows white, whatever the value it starts with.
    m_pBackground = MakeColorButton(IDC_BACKGROUND, 0xFFFFFF, "Select the Background color",
                                    "Default Background Color", "Background Custom Color");
    m_pForeground = MakeColorButton(IDC_FOREGROUND, 0x000000, "Select the foreground color",
                                    "Default Foreground Color", "Foreground Custom Color");
    colors->addWidget(m_pBackground);
    colors->addWidget(m_pForeground);
    layout->addWidget(group);
    layout->addStretch();
}

// Both ways of choosing a colour end alike: the button takes it, then OnColorChangedFinally stores
// and sends it. The cookie is the button's control number and tells background from foreground.
ColorButton* CTabDrawingDlg::MakeColorButton(int cookie, uint32_t shown, const char* tooltip,
                                             const char* defaultLabel, const char* customLabel) {
    auto* command = new QAction(this);
    command->setToolTip(QString::fromUtf8(tooltip));
    auto* button = WithId(new ColorButton(command, shown, shown, QString::fromUtf8(defaultLabel),
                                          QString::fromUtf8(customLabel), this),
                          cookie);
    button->setText(cookie == IDC_BACKGROUND ? QStringLiteral("B") : QStringLiteral("F"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    connect(button, &ColorButton::ColorChosen, this, [this, button, cookie](uint32_t color, int) {
        button->SetColor(color);
        OnColorChangedFinally(color, cookie);
    });
    connect(button, &ColorButton::CustomColorRequested, this, [this, button, cookie] {
        const std::optional<uint32_t> color = ChooseColor(button->GetColor());
        // Without a chosen colour the button and the stored value stay as they are, and nothing is
        // sent.
        if (!color) return;
        button->SetColor(*color);
        OnColorChangedFinally(*color, cookie);
    });
    return button;
}

void CTabDrawingDlg::SetToolChecks(const std::vector<uint8_t>& flags) {
    const std::vector<PageButton>& rows = DrawingToolButtons();
    for (size_t i = 0; i < rows.size(); ++i) {
        // flags is indexed by tool code, not by table row. A code past its end counts as off: with
        // 5 flags, a tool with code 6 is unchecked.
        const auto code = static_cast<size_t>(rows[i].code);
        m_pTools[i]->setChecked(code < flags.size() && flags[code] != 0);
    }
}

// A cookie that is neither of the two control numbers changes no colour, yet the current settings
// are still sent.
void CTabDrawingDlg::OnColorChangedFinally(uint32_t color, int cookie) {
    if (cookie == IDC_BACKGROUND) m_clrBackground = color;
    if (cookie == IDC_FOREGROUND) m_clrForeground = color;
    SendDrawingColors();
}

void CTabDrawingDlg::OnAlphaButton() {
    CDialogAlpha dialog;
    dialog.m_nAlpha = m_nAlpha;
    if (dialog.DoModal() == ModalDialog::IDOK) {
        m_nAlpha = dialog.m_nAlpha;
        ShowAlphaTip();
    }
    // Runs after a cancel too, and then sends the former alpha.
    SendDrawingColors();
}

void CTabDrawingDlg::ShowAlphaTip() {
    // arg replaces %1 alone; the single percent sign at the end stays as text.
    m_pAlpha->setToolTip(QStringLiteral("Alpha value percentages = %1 %").arg(m_nAlpha));
}

void CTabDrawingDlg::ShowDrawingSettings(int pixelSize, uint32_t background, uint32_t foreground, int alpha) {
    // A size that is not in the list, such as 11, leaves both the shown entry and m_nPixelSize
    // alone, so the two stay in step. Selecting an entry from code does not emit activated, so the
    // received size is not sent back.
    const int entry = m_pPixelSize->findText(QString::number(pixelSize), Qt::MatchExactly);
    if (entry >= 0) {
        m_pPixelSize->setCurrentIndex(entry);
        m_nPixelSize = pixelSize;
    }
    m_clrBackground = background;
    m_pBackground->SetColor(background);
    m_clrForeground = foreground;
    m_pForeground->SetColor(foreground);
    m_nAlpha = alpha;
    ShowAlphaTip();
}

void CTabDrawingDlg::OnPixelSizeSelEndOk(int index) {
    // The entry's text counts, not its position: index 10 holds "12" and gives 12.
    m_nPixelSize = PenSizeOf(m_pPixelSize->itemText(index).toStdString());
    SendDrawingColors();
}

// The four settings travel as one block, so a change to one also sends the current values of the
// others.
void CTabDrawingDlg::SendDrawingColors() {
    DrawingColors colors;
    colors.alpha = m_nAlpha;
    colors.pixelSize = m_nPixelSize;
    colors.background = m_clrBackground;
    colors.foreground = m_clrForeground;
    Send(WM_SET_DRAWING_COLORS, reinterpret_cast<LPARAM>(&colors));
}

// The table is needed during construction alone: each handler keeps a copy of its code and does
// not refer to buttons afterwards.
OperationPage::OperationPage(const std::vector<PageButton>& buttons, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (const PageButton& b : buttons) {
        auto* button = WithId(new QPushButton(QString::fromUtf8(b.caption), this), b.id);
        button->setToolTip(QString::fromUtf8(b.tooltip));
        connect(button, &QPushButton::clicked, this, [code = b.code] { SendToActiveView(code); });
        grid->addWidget(button, OperationRow(b), OperationColumn(b));
    }
    layout->addLayout(grid);
    layout->addStretch();
}

void OperationPage::SendToActiveView(int code) {
    int value = code;
    Send(WM_APPLY_IMAGE_OPERATION, reinterpret_cast<LPARAM>(&value));
}
