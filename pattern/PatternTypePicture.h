#pragma once
// A small picture of what a pattern type lays: the generation a document
// runs, on a sheet of its own, drawn as the pattern view draws hits. The
// pictures of the pattern dialogs are these, so a picture cannot show a
// layout that its type does not make.

#include <cstdint>

#include <opencv2/core.hpp>

// The picture of pattern type 1 to 6 (1 rectangular, 2 angled, 3 circular,
// 4 spiral, 5 Random 1, 6 Random 2), `side` pixels square, 8-bit
// blue-green-red: three automatic round tools of 2, 4 and 6 mm on a sheet
// of 100 x 100 mm, over a grey ramp that runs from black on the left to
// white on the right, so the holes shrink from left to right; the holes
// filled black on the view's grey, as view mode 4 draws them. Every setting
// of the pattern types is the default template's, but for the round types,
// whose holes would lie as far apart along a ring or the arm as across: they
// lay horizontal slots of 3 to 8 by 1 to 3 mm turned along the rings
// (global rotation) or the arm (tangential rotation), within the inscribed
// circle of a sheet of 136 x 136 mm, so that the rings and the arm show.
// The random types draw from a fixed seed, so a picture is the same at
// every call, and the process's random sequence goes on afterwards as if
// none had been made. Shows no message.
cv::Mat PatternTypePicture(int32_t patternType, int side);

class CTaldorPerf;
struct PatternViewState;

// The generation that the picture of `patternType` draws, run on `perf`: its
// template set for the picture, its hits and working tools left in it.
void GeneratePatternTypePicture(int32_t patternType, CTaldorPerf& perf, PatternViewState& view);
