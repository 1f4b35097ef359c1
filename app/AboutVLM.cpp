/*
 * Builds a fixed-size dialog: a banner on top, an emblem beside a two-column grid of labels below
 * it, and OK at the bottom. The constructor makes and lays out the widgets; the two links come
 * from one helper and are kept as members so that OnInitDialog can add their tooltips.
 */
#include "AboutVLM.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/Artwork.h"
#include "MakerLinks.h"
#include "platform/qt/ControlIds.h"
#include "VelmoraApp.h"
#include "platform/qt/DialogControls.h"

namespace {

// A label that shows text as a link and hands its address to the desktop.
QLabel* MakeLink(const std::string& text, const std::string& address, int id) {
    auto* link = WithId(new QLabel, id);
    // Escaping keeps characters such as & or < from breaking the markup. Both values go into one
    // arg call, so a "%2" inside the address is not taken for the second placeholder.
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(QString::fromStdString(address).toHtmlEscaped(),
                           QString::fromStdString(text).toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated only while it does not open links itself; with true here, the
    // handler below would never run.
    link->setOpenExternalLinks(false);
    QObject::connect(link, &QLabel::linkActivated, link,
                     [](const QString& href) { OpenAddressOrTell(href.toStdString()); });
    return link;
}

}  // namespace

CAboutVLM::CAboutVLM(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("About Velmora Corvessa"));

    auto* banner = new QLabel;
    banner->setPixmap(QPixmap::fromImage(artwork::SplashPicture().scaledToWidth(466, Qt::SmoothTransformation)));
    auto* emblem = new QLabel;
    // Fits the picture inside 96 x 96 without distortion: one of 200 x 100 would become 96 x 48.
    emblem->setPixmap(QPixmap::fromImage(artwork::Emblem().scaled(96, 96, Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation)));

    m_pWebLink = MakeLink(maker_links::WebAddress(), maker_links::WebPage(), IDC_WEB_LINK);
    m_pMailLink = MakeLink(maker_links::MailAddress(), maker_links::MailLink(), IDC_MAIL_LINK);

    auto* text = new QGridLayout;
    // The last two arguments are row and column span: full-width lines cover both columns, while
    // the link rows put a caption in column 0 and the link in column 1.
    text->addWidget(MakeLabel("Velmora Corvessa (version 7.0.0)", IDC_PRODUCT), 0, 0, 1, 2);
    text->addWidget(MakeLabel("Made by Brannock Sefton, perforation software", IDC_MAKER), 1, 0, 1, 2);
    text->addWidget(MakeLabel("Sefton Moor, Quarry Lane 7", IDC_LOCATION), 2, 0, 1, 2);
    text->addWidget(MakeLabel(" ", 1057), 3, 0, 1, 2);
    text->addWidget(MakeLabel("Website :", IDC_WEB_LABEL), 4, 0);
    text->addWidget(m_pWebLink, 4, 1);
    text->addWidget(MakeLabel("E-mail :", IDC_MAIL_LABEL), 5, 0);
    text->addWidget(m_pMailLink, 5, 1);
    text->addWidget(MakeLabel("", 1064), 6, 0, 1, 2);

    auto* body = new QHBoxLayout;
    body->addWidget(emblem, 0, Qt::AlignTop);
    body->addLayout(text, 1);

    auto* buttons = MakeOkOnly(this);

    // The widgets above were made without a parent; adding them to this layout hands them to the
    // dialog, which deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(body);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutVLM::OnInitDialog() {
    m_pWebLink->setToolTip(QStringLiteral("Visit Velmora website"));
    m_pMailLink->setToolTip(QStringLiteral("Contact us if you have any questions"));
    setSizeGripEnabled(false);
}
