/*
 * Checks the picture and colour behind the document windows by painting a CMDIClient into a small
 * image and reading single pixels back. Numbered makes a source whose pixels encode their own
 * position, so a pixel read after Painted tells which source pixel landed there. The last test
 * writes a profile section, lets one client restore it, and passes a changed state on to a second
 * client through SaveProfile.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "app/MDIClient.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/Profile.h"
#include "support/QtTestSupport.h"

namespace {

// A picture whose every pixel tells its own position.
QImage Numbered(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // Red and green hold ten times the position: pixel (3, 2) is (30, 20, 200). A channel ends at
    // 255, so sides up to 26 stay unambiguous.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(10 * x, 10 * y, 200));
    return image;
}

QImage Painted(const CMDIClient& client, int w, int h) {
    QImage area(w, h, QImage::Format_RGB32);
    // Black is in neither the backgrounds nor the pictures used here, so a spot that Paint leaves
    // out fails the comparison.
    area.fill(Qt::black);
    QPainter painter(&area);
    client.Paint(painter, area.size());
    return area;
}

}  // namespace

TEST(MDIClient, ModesPlaceThePicture) {
    TestApplication();
    CMDIClient client;
    client.SetBackgroundColor(0x808080);
    ASSERT_TRUE(client.SetBackgroundBitmap(Numbered(4, 4)));
    const QRgb grey = qRgb(0x80, 0x80, 0x80);

    client.SetDisplayMode(1);  // centred: (10 - 4) / 2 = 3, (7 - 4) / 2 = 1
    QImage centred = Painted(client, 10, 7);
    EXPECT_EQ(centred.pixel(3, 1), qRgb(0, 0, 200));
    EXPECT_EQ(centred.pixel(6, 4), qRgb(30, 30, 200));
    EXPECT_EQ(centred.pixel(2, 1), grey);
    EXPECT_EQ(centred.pixel(7, 5), grey);

    // Larger than the area: starts at (2 - 4) / 2 = -1, cut on all sides.
    QImage cut = Painted(client, 2, 2);
    EXPECT_EQ(cut.pixel(0, 0), qRgb(10, 10, 200));
    EXPECT_EQ(cut.pixel(1, 1), qRgb(20, 20, 200));

    client.SetDisplayMode(0);  // tiled
    QImage tiled = Painted(client, 10, 7);
    // The 4 x 4 picture repeats from the corner: 5 mod 4 = 1 and 6 mod 4 = 2, so source pixel (1,
    // 2) shows.
    EXPECT_EQ(tiled.pixel(5, 6), qRgb(10, 20, 200));

    client.SetDisplayMode(2);  // stretched over the whole area
    QImage stretched = Painted(client, 8, 8);
    EXPECT_EQ(stretched.pixel(0, 0), qRgb(0, 0, 200));
    EXPECT_EQ(stretched.pixel(7, 7), qRgb(30, 30, 200));
}

TEST(MDIClient, WithoutPictureOnlyTheColour) {
    TestApplication();
    CMDIClient client;
    // Red is in the lowest byte of the colour number, so 0x332211 paints as red 0x11, green 0x22,
    // blue 0x33.
    client.SetBackgroundColor(0x332211);
    client.SetDisplayMode(3);
    const QImage area = Painted(client, 5, 5);
    EXPECT_EQ(area.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(area.pixel(4, 4), qRgb(0x11, 0x22, 0x33));
}

TEST(MDIClient, ProfileSectionRoundTripAndMissingFile) {
    TestApplication();
    {
        // The block ends the QSettings object, which writes its values out, before the client
        // reads them.
        QSettings settings = profile::Settings();
        settings.beginGroup("MDIClient");
        settings.setValue("DisplayMode", 3);
        settings.setValue("BkColor", 0x0000FF);
        settings.setValue("FileName", QString::fromStdString(data_folder::File("gone.bmp").string()));
        settings.setValue("OriginX", 11);
        settings.setValue("OriginY", -4);
    }
    CMDIClient client;
    client.RestoreProfile();
    EXPECT_EQ(client.GetDisplayMode(), 3);
    EXPECT_EQ(client.GetBackgroundColor(), 0x0000FFu);
    EXPECT_EQ(client.GetOrigin(), QPoint(11, -4));
    // A missing picture file leaves no picture and no name, and says nothing.
    EXPECT_TRUE(client.GetFileName().isEmpty());
    EXPECT_EQ(client.GetBitmapSize(), QSize(0, 0));

    const QString bmp = QString::fromStdString(data_folder::File("ground.bmp").string());
    ASSERT_TRUE(Numbered(3, 2).save(bmp, "BMP"));
    EXPECT_TRUE(client.SetBackgroundFile(bmp));
    EXPECT_EQ(client.GetBitmapSize(), QSize(3, 2));
    // A file that cannot be loaded gives false and leaves the former picture's name in place.
    EXPECT_FALSE(client.SetBackgroundFile(bmp + ".none"));
    EXPECT_EQ(client.GetFileName(), bmp);
    client.SaveProfile();
    CMDIClient again;
    again.RestoreProfile();
    EXPECT_EQ(again.GetFileName(), bmp);
    EXPECT_EQ(again.GetBitmapSize(), QSize(3, 2));
}
