/*
 * Checks texts that the application class and its helpers build from plain values: new image
 * names, the open dialog's filter and the missing-help message. No widget is created, so these
 * tests need no fixture.
 */
#include <gtest/gtest.h>

#include "app/VelmoraApp.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/QtCommonDialogs.h"

TEST(VelmoraApp, NewImageNamesKeepTheirDoubleT) {
    EXPECT_EQ(CVelmoraApp::MakeNewImageName(1), "Untittled1");
    EXPECT_EQ(CVelmoraApp::MakeNewImageName(4), "Untittled4");
    // The number is appended as it stands, sign included.
    EXPECT_EQ(CVelmoraApp::MakeNewImageName(-2), "Untittled-2");
}

TEST(VelmoraApp, OpenFilterOffersEightKindsAllSupportedFirst) {
    const std::string filter = CVelmoraApp::BuildOpenFilter();
    // The filter string ends in a double bar, which closes the list of entries.
    EXPECT_EQ(filter.substr(filter.size() - 2), "||");
    const auto entries = ParseFileFilter(filter);
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].description,
              "All Files Supported by Velmora (*.VLX;*.BMP;*.DIB;*.PBM;*.PGM;*.PPM;*.JPG;*.JPEG;"
              "*.JPE;*.TIF;*.TIFF;*.PNG)");
    EXPECT_EQ(entries[0].patterns.size(), 12u);
    EXPECT_EQ(entries[1].description, "VLM Project Files (*.VLX)");
    EXPECT_EQ(entries[5].patterns, (std::vector<std::string>{"*.pbm", "*.pgm", "*.ppm"}));
    EXPECT_EQ(entries[7].description, "All Files (*.*)");
    const QStringList qt = QtNameFilters(filter);
    EXPECT_EQ(qt.front().left(31), "All Files Supported by Velmora ");
    // Qt gets "*" in place of "*.*", which also matches names without a dot.
    EXPECT_EQ(qt.back(), "All Files (*.*) (*)");
}

TEST(VelmoraApp, HelpMessageNamesThePath) {
    EXPECT_EQ(HelpFileMissingText("/x/helpmanual.chm"), "Help file not found:\r\n/x/helpmanual.chm");
}
