/*
 * Averages two dpi values into pixels per tenth of a unit: 96 and 96 give 0.378 for millimetres,
 * 9.6 otherwise.
 */
#include "PatternViewState.h"

float ComputeDpiFactor(double dpiX, double dpiY, int32_t systemUnit) {
    double factor = (dpiX + dpiY) / 508;
    if (systemUnit != 1) factor *= 25.4;
    return static_cast<float>(factor);
}
