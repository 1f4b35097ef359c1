#pragma once
// The values of the resize dialog and the rules that keep them together: the
// new size in percent of the current one (width as a float, height as a
// double) and in pixels, proportional or distorted. Each rule runs after the
// value it names was typed or stepped; a value under its minimum (1 % or
// 1 pixel) is raised to it. There is no maximum here: the apply routine caps
// the total pixel count.

namespace resize {

struct ResizeModel {
    int m_nNewWidth = 0;       // pixels
    int m_nNewHeight = 0;
    float m_fWidthPercent = 0.0f;
    double m_dHeightPercent = 0.0;
    int m_nImageWidth = 0;     // the current size W0 x H0, pixels
    int m_nImageHeight = 0;
    bool m_bProportional = true;

    // 100 % and the current size.
    void Start();

    // The rules for a typed value; true when it was raised to its minimum.
    bool WidthPercentTyped();
    bool HeightPercentTyped();
    bool WidthPixelsTyped();
    bool HeightPixelsTyped();

    // A spin arrow: up raises the value by one, down lowers it by one (not
    // under the minimum); then the rule of that value runs.
    void StepWidthPercent(bool up);
    void StepHeightPercent(bool up);
    void StepWidthPixels(bool up);
    void StepHeightPixels(bool up);

private:
    void PixelsFromPercent(bool heightFromWidthPercent);
    void PercentFromPixels();
    int CurrentWidth() const;
    int CurrentHeight() const;
};

}  // namespace resize
