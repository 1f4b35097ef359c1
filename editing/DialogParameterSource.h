#pragma once
// The parameters of the image operations as the user gives them: each
// request runs its parameter dialog modally with the caller's values and,
// when the dialog ends with OK, hands back every member.

#include "windowmodel/ParameterSource.h"

class DialogParameterSource : public ParameterSource {
public:
    // The one the application installs at start-up.
    static DialogParameterSource& Instance();

    bool AskTextAngle(TextAngleValues& values) override;
    bool AskTextSize(TextSizeValues& values) override;
    bool AskFilter1(Filter1Values& values) override;
    bool AskFilter1B(Filter1BValues& values) override;
    bool AskFilter1C(Filter1CValues& values) override;
    bool AskFilter1E(Filter1EValues& values) override;
    bool AskFilter2(Filter2Values& values) override;
    bool AskFilter3(Filter3Values& values) override;
    bool AskFilter4(Filter4Values& values) override;
    bool AskFilterEdMatrix(FilterEdMatrixValues& values) override;
    bool AskFilterGrayscale(FilterGrayscaleValues& values) override;
    bool AskResize(ResizeValues& values) override;
    bool AskNoise(NoiseValues& values) override;
    bool AskDiffusion(DiffusionValues& values) override;
};
