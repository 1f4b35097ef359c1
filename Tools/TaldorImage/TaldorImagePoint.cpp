// Point and block operations of the bitmap catalogue: invert, solarize,
// histogram equalisation, contrast stretching, grey scale, gamma, brightness,
// contrast, level quantisation, pixelate and the homogeneity edge operator.
// Where CImageCV has an operation of the same arithmetic (invert, solarize,
// equalisation, stretching, grey scale, dithering, pixelate) the two give the
// same channel values.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "TaldorImage.h"
#include "TaldorImageArithmetic.h"

using taldor::ForEachPixel;
using taldor::TruncToInt;

namespace {

// Weights of red, green and blue in a grey value, by weighting number:
// 1 (0.299, 0.587, 0.114), 2 (0.2125, 0.7154, 0.0721), any other value thirds.
struct GreyWeights {
    double red, green, blue;
};

GreyWeights TableWeights(int weighting) {
    switch (weighting) {
    case 1: return {0.299, 0.587, 0.114};
    case 2: return {0.2125, 0.7154, 0.0721};
    default: return {0.333333, 0.333333, 0.333333};
    }
}

GreyWeights Raised(GreyWeights w, float exponent) {
    return {std::pow(w.red, exponent), std::pow(w.green, exponent), std::pow(w.blue, exponent)};
}

// Each channel weighted and truncated on its own, then summed.
long long WeightedGrey(const GreyWeights& w, int red, int green, int blue) {
    return static_cast<long long>(TruncToInt(w.red * red)) + TruncToInt(w.green * green) + TruncToInt(w.blue * blue);
}

// The weighted and truncated share of every value of each channel, so that
// a pixel's grey value is three look-ups.
struct GreyTable {
    std::array<long long, 256> red, green, blue;
    long long Of(int r, int g, int b) const { return red[r] + green[g] + blue[b]; }
};

GreyTable TableOf(const GreyWeights& w) {
    GreyTable table;
    for (int v = 0; v < 256; ++v) {
        table.red[v] = TruncToInt(w.red * v);
        table.green[v] = TruncToInt(w.green * v);
        table.blue[v] = TruncToInt(w.blue * v);
    }
    return table;
}

using Table = std::array<uint8_t, 256>;

// Every admitted pixel's blue, green and red through their tables.
template <class Admits>
void ApplyTables(Bitmap24& image, const Admits& admits, const Table& blue, const Table& green, const Table& red) {
    ForEachPixel(image, admits, [&](uint8_t* p, int, int) {
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
    });
}

struct ChannelRange {
    std::array<int, 3> low{1000, 1000, 1000};
    std::array<int, 3> high{-1000, -1000, -1000};
};

ChannelRange RangeOfChannels(const Bitmap24& image) {
    ChannelRange range;
    for (int i = 0; i < image.Height(); ++i) {
        const uint8_t* row = image.Row(i);
        for (int j = 0; j < 3 * image.Width(); j += 3)
            for (int k = 0; k < 3; ++k) {
                range.low[k] = std::min(range.low[k], int(row[j + k]));
                range.high[k] = std::max(range.high[k], int(row[j + k]));
            }
    }
    return range;
}

// 0..255 stretched from low..high, kept as its low 8 bits; no spread gives 0.
uint8_t Stretched(long long v, long long low, long long high) {
    if (high == low) return 0;
    const float q = static_cast<float>(v - low) / static_cast<float>(high - low);
    return static_cast<uint8_t>(TruncToInt(q * 255));
}

// The cumulative count of values up to v, without the zeros, over the count
// of non-zero values, for one channel of every pixel.
Table EqualisationTable(const Bitmap24& image, int channel) {
    std::array<long long, 256> count{};
    for (int i = 0; i < image.Height(); ++i) {
        const uint8_t* row = image.Row(i);
        for (int j = 0; j < image.Width(); ++j) ++count[row[3 * j + channel]];
    }
    const long long total = static_cast<long long>(image.Width()) * image.Height();
    const long long zeros = count[0];
    Table table{};
    long long cumulative = 0;
    for (int v = 0; v < 256; ++v) {
        cumulative += count[v];
        if (total != zeros) {
            const float q = static_cast<float>(cumulative - zeros) / static_cast<float>(total - zeros);
            table[v] = static_cast<uint8_t>(static_cast<int>(q * 255));
        }
    }
    return table;
}

// A level value into a channel: as ClampByte, for values beyond int.
int ClampLevel(long long value) { return CTaldorImage::ClampByte(static_cast<int>(std::clamp(value, -1LL, 256LL))); }

// The largest absolute difference between a channel of the centre pixel and
// that channel in its 3 x 3 neighbourhood.
int LargestDifference(const Bitmap24& image, int i, int j, int channel) {
    const int centre = image.Pixel(i, j)[channel];
    int largest = 0;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            largest = std::max(largest, std::abs(centre - image.Pixel(i + di, j + dj)[channel]));
    return largest;
}

}  // namespace

void CTaldorImage::ColorInvert(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [](uint8_t* p, int, int) {
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(255 - p[k]);
    });
}

void CTaldorImage::ColorSolarize(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    Table table;
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(v <= 128 ? (127 - v) * 2 : 2 * v - 258);  // 128 gives 254
    const Selection selection = SelectionOf(masked, mask);
    ApplyTables(*m_pBitmap, selection, table, table, table);
}

void CTaldorImage::ColorHistogramEqualization(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Counts over every pixel, selected or not.
    const Table blue = EqualisationTable(*m_pBitmap, 0), green = EqualisationTable(*m_pBitmap, 1),
                red = EqualisationTable(*m_pBitmap, 2);
    const Selection selection = SelectionOf(masked, mask);
    ApplyTables(*m_pBitmap, selection, blue, green, red);
}

void CTaldorImage::ColorContrastStretching(const Bitmap24* source, bool grey, int weighting, float exponent,
                                           bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const ChannelRange range = RangeOfChannels(*m_pBitmap);  // over every pixel
    const Selection selection = SelectionOf(masked, mask);
    if (!grey) {
        Table tables[3];
        for (int k = 0; k < 3; ++k)
            for (int v = 0; v < 256; ++v) tables[k][v] = Stretched(v, range.low[k], range.high[k]);
        ApplyTables(*m_pBitmap, selection, tables[0], tables[1], tables[2]);
        return;
    }
    // The grey range comes from the channel minima and maxima. For the
    // equal-thirds weighting it uses the shorter thirds 0.333 / 0.3333, which
    // the pixels do not: stretched values keep that.
    const GreyWeights pixel = Raised(TableWeights(weighting), exponent);
    GreyWeights forLow = pixel, forHigh = pixel;
    if (weighting != 1 && weighting != 2) {
        forLow = Raised({0.333, 0.3333, 0.3333}, exponent);
        forHigh = Raised({0.3333, 0.3333, 0.3333}, exponent);
    }
    const long long low = WeightedGrey(forLow, range.low[2], range.low[1], range.low[0]);
    const long long high = WeightedGrey(forHigh, range.high[2], range.high[1], range.high[0]);
    const GreyTable table = TableOf(pixel);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        const uint8_t g = Stretched(table.Of(p[2], p[1], p[0]), low, high);
        p[0] = p[1] = p[2] = g;
    });
}

void CTaldorImage::ColorGrayScale(const Bitmap24* source, int weighting, float exponent, bool masked,
                                  const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Exponents below 1 make the weights add up to more than 1: the grey then
    // stops at 255 rather than wrapping round to dark.
    const GreyTable table = TableOf(Raised(TableWeights(weighting), exponent));
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        const uint8_t g = static_cast<uint8_t>(std::clamp(table.Of(p[2], p[1], p[0]), 0LL, 255LL));
        p[0] = p[1] = p[2] = g;
    });
}

void CTaldorImage::ColorGamma(const Bitmap24* source, float gammaBlue, float gammaGreen, float gammaRed,
                              bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const float gammas[3] = {gammaBlue, gammaGreen, gammaRed};
    for (float gamma : gammas)
        if (!(gamma >= 0.2f && gamma <= 5)) return;  // silently nothing
    Table tables[3];
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v) {
            const int value = static_cast<int>(std::pow(v / 255.0, 1.0 / gammas[k]) * 255 + 0.5);
            tables[k][v] = static_cast<uint8_t>(std::min(value, 255));
        }
    const Selection selection = SelectionOf(masked, mask);
    ApplyTables(*m_pBitmap, selection, tables[0], tables[1], tables[2]);
}

void CTaldorImage::ColorCBrightness(const Bitmap24* source, float percent, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Adds: 100 percent adds 128, so 200 gives 254 (ClampByte).
    const long long e = TruncToInt(percent / 100 * 128);
    Table table;
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(ClampLevel(v + e));
    const Selection selection = SelectionOf(masked, mask);
    ApplyTables(*m_pBitmap, selection, table, table, table);
}

void CTaldorImage::ColorContrast(const Bitmap24* source, float percent, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Centred at 128: 0 percent gives F = 1 and leaves every pixel.
    const double c = percent / 100.0 * 255.0;
    const float f = static_cast<float>((c + 255.0) * 259.0 / ((259.0 - c) * 255.0));
    if (!std::isfinite(f)) return ReportRefused("The contrast percent is out of range.");
    Table table;
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(ClampLevel(TruncToInt(f * (v - 128) + 128)));
    const Selection selection = SelectionOf(masked, mask);
    ApplyTables(*m_pBitmap, selection, table, table, table);
}

void CTaldorImage::ColorDithering(const Bitmap24* source, int levels, int percent, bool grey, bool masked,
                                  const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (levels < 1 || levels > 256) return ReportRefused("The number of levels must be between 1 and 256.");
    // Each channel replaced by the middle of its band of `step` values,
    // scaled by percent; with 4 levels: 32, 96, 160, 224.
    const int step = 256 / levels;
    const long long amplitude = static_cast<long long>(percent) * step / 100;
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        std::array<long long, 3> level;
        for (int k = 0; k < 3; ++k) {
            const int band = std::abs(p[k] / step + 1);
            level[k] = static_cast<long long>(std::fabs((band - 0.5) * static_cast<double>(amplitude)));
        }
        if (grey) {
            const long long g = static_cast<long long>(0.299 * level[2]) + static_cast<long long>(0.587 * level[1]) +
                                static_cast<long long>(0.114 * level[0]);
            level = {g, g, g};
        }
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(ClampLevel(level[k]));
    });
}

void CTaldorImage::ColorPixelate(const Bitmap24* source, int blockHeight, int blockWidth, int percent, bool masked,
                                 const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (blockHeight < 1 || blockWidth < 1) return ReportRefused("The pixel height and width must be at least 1.");
    // Blocks of blockHeight x blockWidth pixels tile the image from the
    // top-left corner, even sizes too; a block cut by the edge is divided by
    // the pixels it holds. Masked, a block is painted when the element at its
    // centre is 1; a centre outside the image is not selected.
    const Bitmap24& from = *source;
    Bitmap24& image = *m_pBitmap;
    const Selection selection = SelectionOf(masked, mask);
    const int hy = (blockHeight - 1) / 2, hx = (blockWidth - 1) / 2;
    for (long long top = 0; top < image.Height(); top += blockHeight) {
        const int bottom = static_cast<int>(std::min<long long>(top + blockHeight, image.Height()));
        const long long centreRow = top + hy;
        for (long long left = 0; left < image.Width(); left += blockWidth) {
            const int right = static_cast<int>(std::min<long long>(left + blockWidth, image.Width()));
            const long long centreColumn = left + hx;
            if (masked && (centreRow >= image.Height() || centreColumn >= image.Width() ||
                           !selection.Admits(int(centreRow), int(centreColumn))))
                continue;
            std::array<long long, 3> sum{};
            for (int i = int(top); i < bottom; ++i)
                for (int j = int(left); j < right; ++j)
                    for (int k = 0; k < 3; ++k) sum[k] += from.Pixel(i, j)[k];
            const long long count = static_cast<long long>(bottom - top) * (right - left);
            uint8_t value[3];
            for (int k = 0; k < 3; ++k) {
                const int mean = ClampByte(static_cast<int>(sum[k] / count));
                value[k] = static_cast<uint8_t>(static_cast<long long>(percent) * mean / 100);  // low 8 bits
            }
            for (int i = int(top); i < bottom; ++i)
                for (int j = int(left); j < right; ++j) {
                    uint8_t* pixel = image.Pixel(i, j);
                    pixel[0] = value[0];
                    pixel[1] = value[1];
                    pixel[2] = value[2];
                }
        }
    }
}

void CTaldorImage::ColorEdgeDetectionHomogen(const Bitmap24* source, int threshold, bool masked,
                                             const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Only the inner pixels: the outermost rows and columns keep the source's.
    const Bitmap24& from = *source;
    Bitmap24& image = *m_pBitmap;
    const Selection selection = SelectionOf(masked, mask);
    for (int i = 1; i < image.Height() - 1; ++i)
        for (int j = 1; j < image.Width() - 1; ++j) {
            if (!selection.Admits(i, j)) continue;
            uint8_t* p = image.Pixel(i, j);
            for (int k = 0; k < 3; ++k) {
                const int difference = LargestDifference(from, i, j, k);
                p[k] = static_cast<uint8_t>(difference < threshold ? 0 : difference);
            }
        }
}
