// The printed pages drawn onto an A4 image at 10 pixels per millimetre.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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
