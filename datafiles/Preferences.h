#pragma once
// The application-wide preferences, the look and the five quick links,
// mirrored in "InitGUI.d1t" in the data folder. The main frame holds one
// block for the whole run; every new document takes a copy.
//
// "InitGUI.d1t" is a plain archive of 33 values without version, count or
// class tags; its order differs from the declaration order below (see
// ExchangeFileValues).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The values themselves: the main frame's block and each document's copy.
struct PreferenceValues {
    static constexpr int kQuickLinkCount = 5;

    int32_t m_nCadBoundary = 1;             // 1 with rectangle boundary, 2 without
    int32_t m_nCenterPoint = 1;             // 1 add a centre point mark, 0 none
    int32_t m_bLayerSystem = 0;
    int32_t m_bToolHitsColor = 0;           // only with the layer system
    int32_t m_bClusterToolCenter = 0;
    int32_t m_bToolDbReplacedByProject = 1;
    int32_t m_nSystemUnit = 0;              // 1 millimetre, 0 inch
    int32_t m_nTheme = 5;                   // look 1..14
    float m_fPixelPerUnit = 1.0f;
    int32_t m_bWarnImageResize = 1;
    int32_t m_bWarnRasterResize = 1;
    int32_t m_bWarnToolHits = 1;
    int32_t m_bWarnClusterToolHits = 1;
    std::array<std::string, kQuickLinkCount> m_strQuickLinkPath{};  // program of each link
    std::array<std::string, kQuickLinkCount> m_strQuickLinkLabel{
        "The Quick Link has not been assigned", "The Quick Link has not been assigned",
        "The Quick Link has not been assigned", "The Quick Link has not been assigned",
        "The Quick Link has not been assigned"};
    std::array<int32_t, kQuickLinkCount> m_bQuickLinkTempFile{1, 1, 1, 1, 1};    // create a temporary file
    std::array<int32_t, kQuickLinkCount> m_bQuickLinkProgramOnly{1, 1, 1, 1, 1}; // open the program only
};

class Preferences : public PreferenceValues {
public:
    // Every field back to its default, the look included.
    void SetDefaults() { *this = Preferences(); }

    // Start-up load: the file's values, or the defaults written back when it
    // cannot be read (reported; the damaged file is kept aside as ".bad"). A
    // missing file is created from the current values without a message.
    void LoadInitGUI();
    // Writes every value into the file; a failure is reported and gives false.
    bool SaveInitGUI() const;

    // The look to install for m_nTheme: the number itself for one of the
    // fourteen looks (1..14), look 9 for any other; m_nTheme keeps its value.
    int GetInstalledTheme() const;

private:
    static bool ReadFile(const std::filesystem::path& file, Preferences& preferences);
    // Hands every value of the file to `field` in file order.
    template <class Self, class Field>
    static void ExchangeFileValues(Self& self, Field&& field);
};
