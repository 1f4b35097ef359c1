/*
 * Checks how the preferences file is written, read, repaired and reported. DefaultFile spells out
 * the expected bytes by hand, and the tests either compare the saved file with them or damage a
 * copy before LoadInitGUI reads it. A file that cannot be read whole gives one message, default
 * values and a fresh default file. Loads that should be silent run without a
 * ScopedMessageRecorder, since a message outside one fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "datafiles/Preferences.h"
#include "tests/records/FixtureBytes.h"

namespace {

const std::string kIncorrect =
    "The Initial Setting Preference is incorrect!\nThe default Setting Preference will be loaded.";

// "InitGUI.d1t" as a first start writes it, value by value in file order.
std::vector<uint8_t> DefaultFile() {
    // The tests patch this buffer by offset, so the order matters. The eight numbers fill bytes 0
    // to 31, with the look at byte 24, and the first path starts at byte 32. An empty text is a
    // single zero length byte and each label is 1 + 36 bytes, giving 32 + 5 + 185 + 40 + 16 + 4 =
    // 282.
    FixtureBytes bytes;
    bytes.I32(1).I32(1).I32(0).I32(0).I32(0);  // boundary, centre point, layers, hit colours, cluster centre
    bytes.I32(0).I32(5).F32(1.0f);             // inch, look 5, pixels per unit
    for (int i = 0; i < 5; ++i) bytes.Str("");
    for (int i = 0; i < 5; ++i) bytes.Str("The Quick Link has not been assigned");
    for (int i = 0; i < 10; ++i) bytes.I32(1);  // temporary-file flags, program-only flags
    bytes.I32(1).I32(1).I32(1).I32(1);          // four warnings
    bytes.I32(1);                               // tool library replaced by project
    return bytes.Get();
}

// EXPECT is used throughout so that one run lists every field that differs. A setting added to
// Preferences needs a line here, or the round trip passes without checking it.
void ExpectSameValues(const Preferences& a, const Preferences& b) {
    EXPECT_EQ(a.m_nCadBoundary, b.m_nCadBoundary);
    EXPECT_EQ(a.m_nCenterPoint, b.m_nCenterPoint);
    EXPECT_EQ(a.m_bLayerSystem, b.m_bLayerSystem);
    EXPECT_EQ(a.m_bToolHitsColor, b.m_bToolHitsColor);
    EXPECT_EQ(a.m_bClusterToolCenter, b.m_bClusterToolCenter);
    EXPECT_EQ(a.m_bToolDbReplacedByProject, b.m_bToolDbReplacedByProject);
    EXPECT_EQ(a.m_nSystemUnit, b.m_nSystemUnit);
    EXPECT_EQ(a.m_nTheme, b.m_nTheme);
    EXPECT_EQ(a.m_fPixelPerUnit, b.m_fPixelPerUnit);
    EXPECT_EQ(a.m_bWarnImageResize, b.m_bWarnImageResize);
    EXPECT_EQ(a.m_bWarnRasterResize, b.m_bWarnRasterResize);
    EXPECT_EQ(a.m_bWarnToolHits, b.m_bWarnToolHits);
    EXPECT_EQ(a.m_bWarnClusterToolHits, b.m_bWarnClusterToolHits);
    EXPECT_EQ(a.m_strQuickLinkPath, b.m_strQuickLinkPath);
    EXPECT_EQ(a.m_strQuickLinkLabel, b.m_strQuickLinkLabel);
    EXPECT_EQ(a.m_bQuickLinkTempFile, b.m_bQuickLinkTempFile);
    EXPECT_EQ(a.m_bQuickLinkProgramOnly, b.m_bQuickLinkProgramOnly);
}

class PreferencesTest : public StoreTest {};

TEST_F(PreferencesTest, FirstStartWritesTheDefaultsSilently) {
    Preferences preferences;
    preferences.LoadInitGUI();  // outside a recorder: any message fails the test

    EXPECT_EQ(Read("InitGUI.d1t"), DefaultFile());
    EXPECT_EQ(DefaultFile().size(), 282u);
    EXPECT_EQ(preferences.m_nTheme, 5);
    EXPECT_EQ(preferences.m_nSystemUnit, 0);
    EXPECT_EQ(preferences.GetInstalledTheme(), 5);
}

TEST_F(PreferencesTest, ChangedValuesRoundTripInFileOrder) {
    Preferences changed;
    // Each single number is moved off its default, so a value that is not saved or not loaded
    // comes back as the default and fails the comparison.
    changed.m_nCadBoundary = 2;
    changed.m_nCenterPoint = 0;
    changed.m_bLayerSystem = 1;
    changed.m_bToolHitsColor = 1;
    changed.m_bClusterToolCenter = 1;
    changed.m_bToolDbReplacedByProject = 0;
    changed.m_nSystemUnit = 1;
    changed.m_nTheme = 12;
    changed.m_fPixelPerUnit = 2.5f;
    changed.m_bWarnImageResize = 0;
    changed.m_bWarnRasterResize = 0;
    changed.m_bWarnToolHits = 0;
    changed.m_bWarnClusterToolHits = 0;
    changed.m_strQuickLinkPath[0] = "/usr/bin/" + std::string(300, 'x');  // longer than 254
    changed.m_strQuickLinkPath[4] = "/opt/cad/bin/cad";
    changed.m_strQuickLinkLabel[2] = "CAD";
    changed.m_bQuickLinkTempFile[1] = 0;
    changed.m_bQuickLinkProgramOnly[3] = 0;
    ASSERT_TRUE(changed.SaveInitGUI());

    const std::vector<uint8_t> file = Read("InitGUI.d1t");
    // Guards the reads at fixed offsets below. The path has 9 + 300 = 309 characters, which is
    // 0x135 and so stands low byte first as 0x35, 0x01.
    ASSERT_GT(file.size(), 35u);
    // After the eight numbers the long path has the 0xFF mark and a 2-byte length.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 32, file.begin() + 35), (std::vector<uint8_t>{0xFF, 0x35, 0x01}));
    EXPECT_EQ(file[4 * 5], 1);  // the unit is the sixth value
    EXPECT_EQ(file.back(), 0);  // the tool-library-replaced flag is the last

    Preferences loaded;
    loaded.LoadInitGUI();
    ExpectSameValues(loaded, changed);
}

TEST_F(PreferencesTest, CutFileGivesTheDefaultsAndAWholeNewFile) {
    FixtureBytes cut;
    cut.I32(2).I32(0).I32(1).I32(1).I32(1).I32(1).I32(12);  // ends after the look
    Write("InitGUI.d1t", cut.Get());
    Preferences preferences;
    // A value that is neither the default 5 nor the 12 in the cut file shows that a failed load
    // resets the object, keeping neither the old settings nor the part already read.
    preferences.m_nTheme = 3;
    {
        ScopedMessageRecorder messages;
        preferences.LoadInitGUI();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kIncorrect});
    }
    ExpectSameValues(preferences, Preferences());
    EXPECT_EQ(Read("InitGUI.d1t"), DefaultFile());
    // The rejected bytes are kept unchanged beside the new file.
    EXPECT_EQ(Read("InitGUI.d1t.bad"), cut.Get());
}

TEST_F(PreferencesTest, DamagedQuickLinkTextGivesTheDefaults) {
    std::vector<uint8_t> bytes = DefaultFile();
    // Byte 32 was the zero length of an empty path. The mark and the two bytes after it now claim
    // 0xF0F0 = 61680 characters in a file of 282 bytes.
    bytes[32] = 0xFF;  // the first path now claims a length beyond the file
    bytes[33] = 0xF0;
    bytes[34] = 0xF0;
    Write("InitGUI.d1t", bytes);
    Preferences preferences;
    ScopedMessageRecorder messages;
    preferences.LoadInitGUI();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kIncorrect});
    EXPECT_EQ(Read("InitGUI.d1t"), DefaultFile());
}

TEST_F(PreferencesTest, LookOutsideTheFourteenShowsLookNineAndIsKept) {
    for (int theme : {0, 15, -3}) {
        std::vector<uint8_t> bytes = DefaultFile();
        // The look is a 4-byte number, low byte first, so a negative one needs 0xFF in the upper
        // three bytes: -3 becomes FD FF FF FF.
        bytes[24] = static_cast<uint8_t>(theme);
        bytes[25] = bytes[26] = bytes[27] = theme < 0 ? 0xFF : 0;
        Write("InitGUI.d1t", bytes);
        Preferences preferences;
        preferences.LoadInitGUI();
        EXPECT_EQ(preferences.m_nTheme, theme);
        EXPECT_EQ(preferences.GetInstalledTheme(), 9);
        // Saving writes the stored look, not the 9 shown in its place, so the file stays the same
        // byte for byte.
        ASSERT_TRUE(preferences.SaveInitGUI());
        EXPECT_EQ(Read("InitGUI.d1t"), bytes);
    }
    // The ends of the valid range, 1 and 14, are returned as they are.
    Preferences fourteen;
    fourteen.m_nTheme = 14;
    EXPECT_EQ(fourteen.GetInstalledTheme(), 14);
    fourteen.m_nTheme = 1;
    EXPECT_EQ(fourteen.GetInstalledTheme(), 1);
}

TEST_F(PreferencesTest, SaveThatFailsIsReported) {
    LoseDataFolder();
    Preferences preferences;
    ScopedMessageRecorder messages;
    EXPECT_FALSE(preferences.SaveInitGUI());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The file cannot be written:\n" + (File("gone") / "InitGUI.d1t").string() +
                                       "\nIts folder does not exist."});
}

}  // namespace
