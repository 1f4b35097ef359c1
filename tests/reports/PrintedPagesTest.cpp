// The printed pages drawn onto an A4 image at 10 pixels per millimetre.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "reports/PrintedPages.h"
#include "support/QtTestSupport.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kFrame = qRgb(100, 100, 150);

class PrintedPagesTest : public ::testing::Test {
protected:
    PrintedPagesTest() {
        TestApplication();
        page.fill(kWhite);
    }

    QRect Draw() const { return QRect(0, 0, page.width(), page.height()); }

    QImage page{2100, 2970, QImage::Format_RGB32};
    const PrintLayout layout = PrintLayout::FromDevice(210, 297, 2100, 2970);
    const PrintedPages pages{layout, "astronaut.png", "14 December 2026 (21:45)"};
};

// The picture fills its place in the picture box and nothing beyond it; the
// header rule stands under the logo box.
TEST_F(PrintedPagesTest, PicturePagePlacesThePictureInItsBox) {
    QImage picture(400, 200, QImage::Format_RGB888);
    picture.fill(Qt::red);
    {
        QPainter painter(&page);
        pages.DrawPicturePage(painter, Draw(), picture);
    }
    const PicturePlacement place = PlacePicture(layout, 0, 0, picture.width(), picture.height());
    ASSERT_GT(place.width, 0);
    EXPECT_EQ(page.pixel(place.left + place.width / 2, place.top + place.height / 2), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(place.left + 2, place.top + 2), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(place.left + place.width / 2, place.top + place.height + 5), kWhite);

    const int rule = static_cast<int>(layout.m_nPrnMarginTop + layout.m_nPrnHeaderHeight + layout.m_nPrnPxPerMMY * 2.5);
    EXPECT_EQ(page.pixel(page.width() / 2, rule), kFrame);
}

// A picture shown smaller than it is, as in a preview (here a tenth): each
// shown pixel is the average of the picture's pixels it covers. Blue lines
// one pixel wide every fourth column stay a three-quarter light blue all
// over, where sampling every fourth pixel or so would show them blue or not
// at all; in each form a picture comes in (the print raster's 32 bits, the
// working image's blue-green-red bytes).
TEST_F(PrintedPagesTest, PictureShownSmallerAveragesItsPixels) {
    constexpr double kShown = 0.1;
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGB32}) {
        QImage picture(800, 800, format);
        picture.fill(Qt::white);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); x += 4) picture.setPixel(x, y, qRgb(0, 0, 255));
        QImage shown(static_cast<int>(page.width() * kShown), static_cast<int>(page.height() * kShown),
                     QImage::Format_RGB32);
        shown.fill(kWhite);
        {
            // As the preview replays the page: scaled down, smoothly.
            QPainter painter(&shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.scale(kShown, kShown);
            pages.DrawPicturePage(painter, Draw(), picture, kShown);
        }
        const PicturePlacement place = PlacePicture(layout, 0, 0, picture.width(), picture.height());
        const QRect inside(static_cast<int>(place.left * kShown) + 2, static_cast<int>(place.top * kShown) + 2,
                           static_cast<int>(place.width * kShown) - 4, static_cast<int>(place.height * kShown) - 4);
        ASSERT_GT(inside.width(), 100);
        int darkest = 255, lightest = 0, leastBlue = 255;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb c = shown.pixel(x, y);
                darkest = std::min({darkest, qRed(c), qGreen(c)});
                lightest = std::max({lightest, qRed(c), qGreen(c)});
                leastBlue = std::min(leastBlue, qBlue(c));
            }
        EXPECT_GE(darkest, 191 - 25) << format;
        EXPECT_LE(lightest, 191 + 25) << format;
        EXPECT_GE(leastBlue, 250) << format;
    }
}

// A page shows its own lines only: a rule line of page 2 is drawn on page 2
// at its row, and page 1 has no rule there.
TEST_F(PrintedPagesTest, ReportPageDrawsItsOwnLines) {
    const size_t perPage = static_cast<size_t>(layout.m_nPrnRowsPerPage);
    std::vector<CReportDataPrinting> rows(perPage + 3, CReportDataPrinting(REPORT_ROW_BLANK));
    rows[perPage + 1] = CReportDataPrinting(REPORT_ROW_RULE);
    const int ruleY = layout.RowY(0, 2);
    const int x = layout.m_nPrnMarginLeft + 50 * layout.m_nPrnPxPerMMX;

    QImage first = page;
    {
        QPainter painter(&first);
        pages.DrawReportPage(painter, Draw(), 1, rows);
    }
    EXPECT_EQ(first.pixel(x, ruleY), kWhite);
    {
        QPainter painter(&page);
        pages.DrawReportPage(painter, Draw(), 2, rows);
    }
    EXPECT_EQ(page.pixel(x, ruleY), kFrame);
}

}  // namespace
