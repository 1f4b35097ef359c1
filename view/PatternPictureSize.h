#pragma once
// The sizes offered for a picture of the pattern: five presets that keep the
// sheet's aspect ratio under a limit on the total pixel count, the natural
// size at the preference's pixels per length unit, and the rules of the two
// size edits. No window here.

#include <array>
#include <string>

struct PatternPictureSize {
    static constexpr int kPresetCount = 5;  // "Smallest" .. "Largest"

    // Presets for a sheet of the given size (document unit) under maxPixels.
    // A sheet without a positive, finite aspect ratio is taken as square.
    PatternPictureSize(float sheetWidth, float sheetHeight, int maxPixels);

    struct Choice {
        int width = 0;
        int height = 0;
        int preset = -1;             // 0 .. 4, or -1 for the natural size
        bool resizeEnabled = false;  // the edits are open and the presets closed
        std::string message;         // shown to the user when not empty
    };

    // The size the dialog opens with: the natural size when its width lies
    // between the smallest and the largest preset width, otherwise the
    // nearest of those two presets.
    Choice Initial(float pixelPerUnit, float sheetWidth, float sheetHeight) const;
    Choice Preset(int k) const;
    // A height typed in the edit gives its width, or the largest preset with
    // a message when it is too high; the same for a typed width.
    Choice HeightTyped(int height) const;
    Choice WidthTyped(int width) const;

    // " The maximum Image Size in Pixel are %i (Width) x %i (Height)"
    std::string MaximumText() const;

    float m_fAspectRatio = 1.0f;  // sheet width / sheet height
    std::array<int, kPresetCount> m_arrPresetWidth{};
    std::array<int, kPresetCount> m_arrPresetHeight{};
};
