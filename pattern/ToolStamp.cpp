#include "ToolStamp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "pattern/LargeRasters.h"
#include "pattern/OnceOutlines.h"
#include "platform/core/TruncatedInt.h"

namespace {

// The fourth channel of a picture: unpainted, or painted by a circle (else 0).
constexpr uint8_t kUnpainted = 255;
constexpr uint8_t kCircleMark = 1;

// Measured (nanoseconds): a stamp's setting out, a word of 64 pixels of a
// picture's row stamped, a pixel of a turned picture.
constexpr double kStampCost = 40;
constexpr double kStampWordCost = 3;
constexpr double kTurnPixelCost = 20;
// Measured (nanoseconds): a picture's memory taken and given back and the
// picture kept, and a pixel of it set out, looked at and cut.
constexpr double kMakeCost = 3000;
constexpr double kMakePixelCost = 4;
// A picture of a million bytes and more, whose pixels lie beyond the caches' reach.
constexpr size_t kLargePicturePixels = size_t{1} << 18;

// The box of whole pixels about a box of points, with a pixel to spare on
// each side, as a picture's size and the place of the origin in it; false
// when it holds no number or would be larger than `most` pixels.
bool PictureBox(double minX, double maxX, double minY, double maxY, double most, cv::Size& size, cv::Point& corner) {
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY))) return false;
    const double width = std::floor(maxX) - std::floor(minX) + 4, height = std::floor(maxY) - std::floor(minY) + 4;
    if (!(width * height <= most)) return false;
    const auto inRange = [](double v) { return std::fabs(v) < kLargestPixelCoordinate; };
    if (!(inRange(minX) && inRange(maxX) && inRange(minY) && inRange(maxY))) return false;
    size = cv::Size(static_cast<int>(width), static_cast<int>(height));
    corner = cv::Point(1 - static_cast<int>(std::floor(minX)), 1 - static_cast<int>(std::floor(minY)));
    return true;
}

// The box of the tool's outlines as painted (y down) about its origin: the
// outlines' points, and each circle's box with a pixel more for the
// rounding of its centre and radius.
bool ToolBox(const CToolDatabase& tool, double most, cv::Size& size, cv::Point& corner,
             const std::optional<cv::Rect>& window = std::nullopt) {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    bool bNumbers = true;
    const auto take = [&](double x0, double x1, double y0, double y1) {
        bNumbers = bNumbers && std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    };
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        if (outline->IsPolygon()) {
            for (const cv::Point2f& p : outline->m_vecRotated) take(p.x, p.x, -p.y, -p.y);
            continue;
        }
        const double x = outline->GetRotatedCenterX(), y = -static_cast<double>(outline->GetRotatedCenterY());
        const double r = std::fabs(static_cast<double>(outline->GetScaledRadius())) + 2;
        take(x - r, x + r, y - r, y + r);
    }
    if (!window) return bNumbers && PictureBox(minX, maxX, minY, maxY, most, size, corner);
    if (!(bNumbers && PictureBox(minX, maxX, minY, maxY, INFINITY, size, corner))) return false;
    const cv::Rect cut = ToolStamp::Cut(cv::Rect(-corner, size), window);
    if (!(static_cast<double>(cut.area()) <= most)) return false;
    size = cut.size();
    corner = -cut.tl();
    return true;
}

// A picture of `size` with no pixel painted. (cv::Mat's fill by a scalar
// takes longer than a small picture's pixels.) One of megabytes is laid in
// the memory of one made before and let go where there is one: fresh memory
// is handed out a page as it is first written, which on some machines costs
// several times what painting a large picture does.
cv::Mat Unpainted(cv::Size size) {
    constexpr size_t kLargePicture = size_t{1} << 20, kMostKept = size_t{64} << 20;
    const size_t bytes = static_cast<size_t>(size.area()) * 4;
    cv::Mat picture;
    if (bytes >= kLargePicture) {
        thread_local std::vector<cv::Mat> kept;
        size_t keptBytes = 0;
        for (const cv::Mat& memory : kept) {
            keptBytes += memory.total();
            if (picture.empty() && memory.u->refcount == 1 && memory.total() >= bytes)
                picture = memory.colRange(0, static_cast<int>(bytes)).reshape(4, size.height);
        }
        if (picture.empty() && keptBytes + bytes <= kMostKept) {
            cv::Mat memory;
            memory.allocator = LargeRasterAllocator();
            memory.create(1, static_cast<int>(bytes), CV_8UC1);
            kept.push_back(memory);
            picture = memory.reshape(4, size.height);
        }
    }
    if (picture.empty()) picture.create(size, CV_8UC4);
    std::fill_n(picture.ptr<cv::Vec4b>(), picture.total(), cv::Vec4b(0, 0, 0, kUnpainted));
    return picture;
}

// The box of the painted pixels of a picture; empty when none is painted.
cv::Rect PaintedBox(const cv::Mat& picture) {
    int top = picture.rows, bottom = -1, left = picture.cols, right = -1;
    for (int row = 0; row < picture.rows; ++row) {
        const auto* pixels = picture.ptr<cv::Vec4b>(row);
        for (int column = 0; column < picture.cols; ++column) {
            if (pixels[column][3] == kUnpainted) continue;
            top = std::min(top, row);
            bottom = row;
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    return bottom < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

// A key of `key` and `more`.
uint64_t Mixed(uint64_t key, uint64_t more) { return (key ^ more) * 0x100000001B3ull + (key >> 29); }

// Puts `color` where no pixel of its colour lies within one of `at` in
// `picture`: at `at` when that is unpainted or no other pixel there is
// unpainted, otherwise on the first unpainted pixel about it.
void KeepNear(cv::Mat& picture, cv::Point at, const cv::Vec4b& color) {
    const auto same = [&color](const cv::Vec4b& pixel) {
        return pixel[3] != kUnpainted && pixel[0] == color[0] && pixel[1] == color[1] && pixel[2] == color[2];
    };
    if (same(picture.at<cv::Vec4b>(at))) return;
    cv::Point free(-1, -1);
    for (int y = std::max(at.y - 1, 0); y <= std::min(at.y + 1, picture.rows - 1); ++y) {
        for (int x = std::max(at.x - 1, 0); x <= std::min(at.x + 1, picture.cols - 1); ++x) {
            const cv::Vec4b& pixel = picture.at<cv::Vec4b>(y, x);
            if (same(pixel)) return;
            if (free.x < 0 && pixel[3] == kUnpainted) free = cv::Point(x, y);
        }
    }
    cv::Vec4b& target = picture.at<cv::Vec4b>(at);
    if (target[3] == kUnpainted || free.x < 0)
        target = color;
    else
        picture.at<cv::Vec4b>(free) = color;
}

}  // namespace

std::optional<cv::Size> ToolStamp::PictureSize(const CToolDatabase& tool, double most,
                                               const std::optional<cv::Rect>& window) {
    cv::Size size;
    cv::Point corner;
    if (!ToolBox(tool, most, size, corner, window)) return std::nullopt;
    return size;
}

std::optional<cv::Rect> ToolStamp::Box(const CToolDatabase& tool) {
    cv::Size size;
    cv::Point corner;
    if (!ToolBox(tool, INFINITY, size, corner)) return std::nullopt;
    return cv::Rect(-corner, size);
}

cv::Rect ToolStamp::Cut(const cv::Rect& box, const std::optional<cv::Rect>& window) {
    if (!window) return box;
    const cv::Rect cut = box & *window;
    return cut.empty() ? cv::Rect(window->tl(), cv::Size(1, 1)) : cut;
}

std::optional<ToolStamp> ToolStamp::Make(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style,
                                         cv::Point2f origin, double most, const std::optional<cv::Rect>& window,
                                         std::optional<cv::Point> farthest, std::optional<cv::Point> nearest) {
    ToolStamp stamp;
    cv::Size size;
    if (!ToolBox(tool, most, size, stamp.m_corner, window)) return std::nullopt;
    if (window) {
        const std::optional<cv::Rect> box = Box(tool);
        stamp.m_cut = box && Cut(*box, window) != *box;
    }
    const double wholeX = std::floor(static_cast<double>(origin.x)), wholeY = std::floor(static_cast<double>(origin.y));
    stamp.m_phase = cv::Point2f(static_cast<float>(origin.x - wholeX), static_cast<float>(origin.y - wholeY));
    stamp.m_angle = tool.GetDrawnAngle();
    stamp.m_picture = Unpainted(size);
    OnceRaster raster(stamp.m_picture);
    // Painted at the hit's own place, each pixel moved by the whole pixels
    // from the picture's origin to the hit's (as Stamp moves it back).
    const cv::Point shift(PixelCoordinate(wholeX) - stamp.m_corner.x, PixelCoordinate(wholeY) - stamp.m_corner.y);
    // Rounded as the painters round the places at the hit farthest right
    // and down, whose image's top left pixel lies here: those on the image
    // at any hit not farther are rounded down, as there.
    const cv::Point edge = farthest ? cv::Point(std::min(0, PixelCoordinate(wholeX) - farthest->x),
                                                std::min(0, PixelCoordinate(wholeY) - farthest->y))
                                    : cv::Point();
    // A place that may lie left of (above) the image at a hit as far left
    // (up) as `nearest` is put a pixel right of (below) its own from the
    // hit's whole pixel: within a pixel of where the painters put it at
    // every hit, both where they cut it toward the edge and where they
    // round it down.
    const std::optional<cv::Point> lifted =
        nearest ? std::optional<cv::Point>(cv::Point(1 - nearest->x, 1 - nearest->y)) : std::nullopt;
    PaintOutlinesOnce(tool, style, origin, raster, kCircleMark, std::nullopt, nullptr, shift, edge, lifted);
    bool circles = false;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        circles = circles || !outline->IsPolygon();
    }
    stamp.CutToPainted(&raster, circles);
    if (stamp.m_picture.total() >= kLargePicturePixels) stamp.m_colour = OneColour(tool, style);
    return stamp;
}

std::optional<cv::Scalar> ToolStamp::OneColour(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style) {
    std::optional<cv::Scalar> colour;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        const cv::Scalar& painted = outline->GetNestingLevel() % 2 != 0 ? style.odd : style.even;
        if (colour && *colour != painted) return std::nullopt;
        colour = painted;
    }
    return colour;
}

// Each stamp, and each picture turned from this one, takes only the pixels that show.
void ToolStamp::CutToPainted(const OnceRaster* painted, bool circles) {
    cv::Rect box;
    if (painted) {
        // The box of the bits written, a word at a time.
        int top = m_picture.rows, bottom = -1, left = m_picture.cols, right = -1;
        const size_t words = static_cast<size_t>(m_picture.cols + 63) / 64;
        for (int row = 0; row < m_picture.rows; ++row) {
            const uint64_t* bits = painted->RowBits(row);
            for (size_t word = 0; word < words; ++word) {
                if (bits[word] == 0) continue;
                top = std::min(top, row), bottom = row;
                left = std::min(left, static_cast<int>(word * 64) + std::countr_zero(bits[word]));
                right = std::max(right, static_cast<int>(word * 64) + 63 - std::countl_zero(bits[word]));
            }
        }
        box = bottom < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
    } else {
        box = PaintedBox(m_picture);
    }
    const cv::Mat whole = m_picture;
    // A picture painted nearly all over is kept where it was painted
    // (copying a large one costs about what painting it does).
    if (4 * box.area() >= 3 * static_cast<int64_t>(m_picture.total()))
        m_picture = m_picture(box);
    else
        m_picture = m_picture(box).clone();
    m_corner -= box.tl();
    m_rowWords = static_cast<size_t>(m_picture.cols + 63) / 64;
    m_bits.assign(m_rowWords * static_cast<size_t>(m_picture.rows), 0);
    m_bCircles = painted && circles;
    m_rowRuns.assign(1, 0);
    m_runs.clear();
    const size_t wholeWords = static_cast<size_t>(whole.cols + 63) / 64;
    for (int row = 0; row < m_picture.rows; ++row) {
        uint64_t* bits = &m_bits[static_cast<size_t>(row) * m_rowWords];
        if (painted) {
            // The written bits from the box's left column on.
            const uint64_t* from = painted->RowBits(row + box.y);
            for (size_t word = 0; word < m_rowWords; ++word) {
                const size_t at = static_cast<size_t>(box.x) + word * 64, first = at / 64, shift = at % 64;
                uint64_t value = from[first] >> shift;
                if (shift != 0 && first + 1 < wholeWords) value |= from[first + 1] << (64 - shift);
                bits[word] = value;
            }
            if (m_picture.cols % 64 != 0) bits[m_rowWords - 1] &= ~uint64_t{0} >> (64 - m_picture.cols % 64);
        } else {
            const auto* pixels = m_picture.ptr<cv::Vec4b>(row);
            for (int column = 0; column < m_picture.cols; ++column) {
                if (pixels[column][3] != kUnpainted) bits[column / 64] |= uint64_t{1} << (column % 64);
                m_bCircles = m_bCircles || pixels[column][3] == kCircleMark;
            }
        }
        for (size_t word = 0; word < m_rowWords; ++word) {
            if (bits[word] == 0) continue;
            if (!m_runs.empty() && m_rowRuns.back() < m_runs.size() &&
                m_runs.back().first + m_runs.back().second == word)
                ++m_runs.back().second;
            else
                m_runs.emplace_back(static_cast<uint32_t>(word), 1u);
        }
        m_rowRuns.push_back(static_cast<uint32_t>(m_runs.size()));
    }
}

double ToolStamp::StampCost(cv::Size size) {
    return kStampCost + kStampWordCost * size.height * (size.width / 64.0 + 1);
}

double ToolStamp::TurnCost(cv::Size size) { return kMakeCost + kTurnPixelCost * 2 * size.area(); }

double ToolStamp::MakeCost(cv::Size size) { return kMakeCost + kMakePixelCost * size.area(); }

bool ToolStamp::TurnsTo(float angle) const {
    return m_angle >= 0 && m_angle <= 360 && angle >= 0 && angle <= 360;
}

// What a painted pixel shows lies where the painter takes it from: a
// polygon's corner at x lies in pixel floor(x), a circle's centre in pixel
// floor(x + 0.5) across and floor(y - 0.5) down, so that a polygon's pixel
// shows the place at its centre and a circle's the place at its lower
// left corner. Each pixel of the turned picture takes the painted pixel
// whose place, turned, lies in it as the painter would place it; then
// each painted pixel whose colour is not within a pixel of where its place
// turns to is put there (KeepNear), so that none is lost.
std::optional<ToolStamp> ToolStamp::Turned(float angle, cv::Point2f phase) const {
    ToolStamp turned;
    turned.m_phase = phase;
    turned.m_angle = angle;
    const double by = (static_cast<double>(angle) - m_angle) * std::numbers::pi / 180;
    const double c = std::cos(by), s = std::sin(by);
    const double ox = m_corner.x + m_phase.x, oy = m_corner.y + m_phase.y;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const double x : {-ox - 1, m_picture.cols - ox + 1}) {
        for (const double y : {-oy - 1, m_picture.rows - oy + 1}) {
            minX = std::min(minX, x * c - y * s);
            maxX = std::max(maxX, x * c - y * s);
            minY = std::min(minY, x * s + y * c);
            maxY = std::max(maxY, x * s + y * c);
        }
    }
    cv::Size size;
    if (!PictureBox(minX, maxX, minY, maxY, 2 * kMostPixels, size, turned.m_corner)) return std::nullopt;
    cv::Mat& to = turned.m_picture = Unpainted(size);
    const double tx = turned.m_corner.x + phase.x, ty = turned.m_corner.y + phase.y;
    // Each pixel takes the painted pixel whose place, turned, lies in it:
    // where it lies as a polygon's (sx, sy), else as a circle's (sx, sy)
    // moved by (circleX, circleY), stepped along each row.
    const double circleX = 0.5 * (1 - c + s), circleY = 0.5 * (s + c - 1);
    const auto at = [this](double x, double y) -> const cv::Vec4b* {
        if (!(x >= 0 && y >= 0 && x < m_picture.cols && y < m_picture.rows)) return nullptr;
        const cv::Vec4b* pixel = &m_picture.ptr<cv::Vec4b>(static_cast<int>(y))[static_cast<int>(x)];
        return (*pixel)[3] == kUnpainted ? nullptr : pixel;
    };
    for (int row = 0; row < size.height; ++row) {
        auto* pixels = to.ptr<cv::Vec4b>(row);
        const double dx = 0.5 - tx, dy = row + 0.5 - ty;
        double sx = dx * c + dy * s + ox, sy = -dx * s + dy * c + oy;
        for (int column = 0; column < size.width; ++column, sx += c, sy -= s) {
            const cv::Vec4b* polygon = at(sx, sy);
            if (polygon && (*polygon)[3] == 0) {
                pixels[column] = *polygon;
                continue;
            }
            if (!m_bCircles) continue;
            // A circle's pixel where it lies as a circle's; where each lies
            // as the other's (at the edge of a round hole), the one under the centre.
            const cv::Vec4b* circle = at(sx + circleX, sy + circleY);
            if (circle && (*circle)[3] == kCircleMark)
                pixels[column] = *circle;
            else if (polygon && circle)
                pixels[column] = *polygon;
        }
    }
    for (int row = 0; row < m_picture.rows; ++row) {
        const auto* from = m_picture.ptr<cv::Vec4b>(row);
        for (int column = 0; column < m_picture.cols; ++column) {
            if (from[column][3] == kUnpainted) continue;
            const bool circle = from[column][3] == kCircleMark;
            const double dx = column + (circle ? 0.0 : 0.5) - ox, dy = row + (circle ? 1.0 : 0.5) - oy;
            const double x = dx * c - dy * s + tx + (circle ? 0.5 : 0.0), y = dx * s + dy * c + ty - (circle ? 0.5 : 0.0);
            const cv::Point at(std::clamp(static_cast<int>(std::floor(x)), 0, size.width - 1),
                               std::clamp(static_cast<int>(std::floor(y)), 0, size.height - 1));
            KeepNear(to, at, from[column]);
        }
    }
    turned.CutToPainted();
    if (turned.m_picture.total() >= kLargePicturePixels) turned.m_colour = m_colour;
    return turned;
}

void ToolStamp::Stamp(OnceRaster& raster, cv::Point2f origin, int inset) const {
    const int dx = PixelCoordinate(std::floor(static_cast<double>(origin.x))) - m_corner.x;
    const int dy = PixelCoordinate(std::floor(static_cast<double>(origin.y))) - m_corner.y;
    // Stamped at this place last: every pixel it may write is written.
    if (raster.Writing() == m_lastWriting && cv::Point(dx, dy) == m_lastPlace) return;
    m_lastWriting = raster.Writing();
    m_lastPlace = cv::Point(dx, dy);
    // The painters cut places toward zero: what lies within a pixel left of
    // or above the image is drawn on its edge. So the picture's column and
    // row just outside are stamped on the edge's as well, where that is
    // not written.
    // Not so a picture cut to the part of a tool that may lie on the image:
    // its lines that run on past the image's left edge or top, which the
    // painters cut there, would put on the edge pixels the painters do not.
    const int edgeColumn = m_cut || inset > 0 ? -1 : -1 - dx;
    const int least = inset, most = raster.Width() - 1 - inset;
    // The columns of a wide picture stamped in a band of rows, first and
    // last, each first a multiple of 64; all where none are given.
    thread_local std::vector<std::pair<int, int>> columns;
    if (m_colour) raster.SetColor(*m_colour);
    const auto stampRow = [&](int row, int imageRow, bool someColumns) {
        // The pixels from `column` on, none where all take m_colour.
        const auto pixels = [this, row](int column) {
            return m_colour ? nullptr : m_picture.ptr<cv::Vec4b>(row) + column;
        };
        const uint64_t* bits = &m_bits[static_cast<size_t>(row) * m_rowWords];
        // Only the words that hold painted pixels (an outline's row holds
        // a few at each side).
        auto part = columns.begin();
        for (uint32_t run = m_rowRuns[static_cast<size_t>(row)]; run < m_rowRuns[static_cast<size_t>(row) + 1]; ++run) {
            const int first = static_cast<int>(m_runs[run].first) * 64;
            const int last = std::min(m_picture.cols, first + static_cast<int>(m_runs[run].second) * 64) - 1;
            if (!someColumns) {
                raster.Copy(imageRow, dx + first, pixels(first), bits + first / 64, last - first + 1, least, most);
                continue;
            }
            for (; part != columns.end() && part->second < first; ++part) {}
            for (auto at = part; at != columns.end() && at->first <= last; ++at) {
                const int from = std::max(first, at->first), to = std::min(last, at->second);
                raster.Copy(imageRow, dx + from, pixels(from), bits + from / 64, to - from + 1, least, most);
            }
        }
        if (edgeColumn < 0 || edgeColumn >= m_picture.cols) return;
        const uint64_t edge = (bits[edgeColumn / 64] >> (edgeColumn % 64)) & 1;
        if (edge != 0) raster.Copy(imageRow, 0, pixels(edgeColumn), &edge, 1);
    };
    const int firstRow = std::max(0, inset - dy), lastRow = std::min(m_picture.rows, raster.Height() - inset - dy);
    const int left = std::max(least, dx), right = std::min(most, dx + m_picture.cols - 1);
    // Rows of blocks of the image written all over already are passed by
    // (hits stacked on one another); of a picture wider than a few blocks,
    // the blocks of a row of them written all over as well.
    constexpr size_t kWideWords = 4;
    for (int row = firstRow; row < lastRow;) {
        const int end = std::min(lastRow, ((row + dy) / 64 + 1) * 64 - dy);
        if (!raster.BlockWritten(row + dy, end - 1 + dy, dx, dx + m_picture.cols - 1)) {
            const bool wide = m_rowWords > kWideWords && left <= right;
            if (wide) {
                columns.clear();
                for (int word = left / 64; word <= right / 64; ++word) {
                    if (raster.BlockWordWritten(row + dy, word)) continue;
                    // From the picture's word holding the block's first column.
                    const int from = std::max(0, word * 64 - dx) / 64 * 64;
                    const int to = std::min(m_picture.cols - 1, word * 64 + 63 - dx);
                    if (!columns.empty() && columns.back().second + 1 >= from)
                        columns.back().second = to;
                    else
                        columns.emplace_back(from, to);
                }
            }
            for (int r = row; r < end; ++r) stampRow(r, r + dy, wide);
        }
        row = end;
    }
    if (!m_cut && inset == 0 && -1 - dy >= 0 && -1 - dy < m_picture.rows) stampRow(-1 - dy, 0, false);
}

bool ToolStamp::Inside(cv::Point2f origin, cv::Size size) const {
    const double dx = std::floor(static_cast<double>(origin.x)) - m_corner.x;
    const double dy = std::floor(static_cast<double>(origin.y)) - m_corner.y;
    return dx >= 0 && dy >= 0 && dx + m_picture.cols <= size.width && dy + m_picture.rows <= size.height;
}

// Each outline's bounds as a polygon's corners or a circle's centre; a
// circle's pixels follow from its centre's pixel and its radius, which the
// place does not change.
ToolStamp::Sides ToolStamp::SidesOf(const CToolDatabase& tool, bool everyCorner, bool outermost, size_t most) {
    Sides sides;
    const auto unique = [&sides] {
        for (std::vector<float>* places : {&sides.x, &sides.y, &sides.circleX, &sides.circleY}) {
            std::sort(places->begin(), places->end());
            places->erase(std::unique(places->begin(), places->end()), places->end());
        }
    };
    const auto tooMany = [&sides, most] {
        return std::max(sides.x.size() + sides.circleX.size(), sides.y.size() + sides.circleY.size()) > most;
    };
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        // More than `most` places, each once, are passed by as soon as seen.
        if (tooMany()) {
            unique();
            if (tooMany()) return {};
        }
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        if (outermost && outline->GetNestingLevel() != 0) continue;
        if (!outline->IsPolygon()) {
            sides.circleX.push_back(outline->GetRotatedCenterX());
            sides.circleY.push_back(outline->GetRotatedCenterY());
            continue;
        }
        const std::vector<cv::Point2f>& points = outline->m_vecRotated;
        if (points.empty()) continue;
        if (everyCorner) {
            for (const cv::Point2f& p : points) sides.x.push_back(p.x), sides.y.push_back(-p.y);
            continue;
        }
        float left = points[0].x, right = left, top = -points[0].y, bottom = top;
        for (const cv::Point2f& p : points) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, -p.y), bottom = std::max(bottom, -p.y);
        }
        sides.x.insert(sides.x.end(), {left, right});
        sides.y.insert(sides.y.end(), {top, bottom});
    }
    unique();
    if (tooMany()) return {};
    // The places as the painters sum them with the origin: a polygon's
    // corner as it is, a circle's centre half a pixel right and, y up,
    // half a pixel down.
    const auto steps = [&sides](const std::vector<float>& corners, const std::vector<float>& centres, double sign,
                                std::vector<Sides::Step>& out, double& least) {
        least = INFINITY;
        const auto take = [&](float place, bool circle) {
            const double at = circle ? sign * (static_cast<double>(place) + 0.5) : place;
            out.push_back({std::ceil(at) - at, place, circle, PixelCoordinate(std::floor(at)),
                           PixelCoordinate(std::ceil(at))});
            least = std::min(least, at);
            // (A place that holds no number: the places are looked up one by one.)
            sides.largest = std::isnan(at) ? INFINITY : std::max(sides.largest, std::fabs(at));
        };
        for (const float place : corners) take(place, false);
        for (const float place : centres) take(place, true);
    };
    steps(sides.x, sides.circleX, 1, sides.stepsX, sides.leastX);
    steps(sides.y, sides.circleY, -1, sides.stepsY, sides.leastY);
    if (std::isfinite(sides.largest)) {
        std::sort(sides.stepsX.begin(), sides.stepsX.end());
        std::sort(sides.stepsY.begin(), sides.stepsY.end());
    }
    return sides;
}

double ToolStamp::SidesCost(const Sides& sides) {
    // Measured (nanoseconds): the steps passed looked up each way.
    constexpr double kStepsCost = 15, kStepCost = 2;
    const auto search = [](size_t n) { return kStepCost * std::log2(static_cast<double>(n) + 1); };
    return kStepsCost + search(sides.stepsX.size()) + search(sides.stepsY.size());
}

uint64_t ToolStamp::SidesAt(const Sides& sides, cv::Point2f origin) {
    const int wholeX = PixelCoordinate(std::floor(static_cast<double>(origin.x)));
    const int wholeY = PixelCoordinate(std::floor(static_cast<double>(origin.y)));
    // The very sums and cuts of PolygonPixels and CirclePixels.
    const auto pixelX = [&](float x, bool circle) {
        return circle ? PixelCoordinate(static_cast<double>(x + origin.x) + 0.5) - wholeX
                      : PixelCoordinate(x + origin.x) - wholeX;
    };
    const auto pixelY = [&](float y, bool circle) {
        return circle ? PixelCoordinate(-(static_cast<double>(y) + 0.5) + static_cast<double>(origin.y)) - wholeY
                      : PixelCoordinate(y + origin.y) - wholeY;
    };
    // A place p lands on pixel floor(p + t) from the origin's, t the
    // origin's part of a pixel: on ceil(p) from its step ceil(p) - p on. So
    // where the places of one way land on ceil(p) up to a step and on
    // floor(p) beyond it, the number of those on ceil(p) tells how all of
    // them land. Where the sums are not cut toward zero (left of or above
    // the image) and t lies no nearer a pixel's side than a float's
    // rounding of the sums, only places whose step lies that near t are
    // summed (as the painters sum them): the others land as t passes their
    // steps or not.
    const double ox = origin.x, oy = origin.y;
    const double near = (std::max(std::fabs(ox), std::fabs(oy)) + sides.largest + 2) * 0x1p-22;
    const double tx = ox - std::floor(ox), ty = oy - std::floor(oy);
    const bool steps = near < 0.05 && ox + sides.leastX >= 1 && oy + sides.leastY >= 1 && tx > near &&
                       tx < 1 - near && ty > near && ty < 1 - near;
    // The number of places of one way landing on ceil(p), where they do up
    // to a step; false where they do not.
    const auto landed = [steps, near](const std::vector<Sides::Step>& all, double t, const auto& pixel,
                                      uint64_t& count) {
        auto first = all.begin(), last = all.end();
        if (steps) {
            first = std::lower_bound(all.begin(), all.end(), Sides::Step{t - near, 0, false, 0, 0});
            for (last = first; last != all.end() && last->at <= t + near;) ++last;
        }
        count = static_cast<uint64_t>(first - all.begin());
        bool low = false;
        for (auto step = first; step != last; ++step) {
            const int at = pixel(step->place, step->circle);
            if (at == step->high && !low) {
                ++count;
            } else if (at == step->low) {
                low = true;
            } else {
                return false;
            }
        }
        return true;
    };
    uint64_t x = 0, y = 0;
    if (std::isfinite(sides.largest) && landed(sides.stepsX, tx, pixelX, x) && landed(sides.stepsY, ty, pixelY, y))
        return x * (sides.stepsY.size() + 1) + y;
    // Otherwise place by place, the key's top bit set.
    uint64_t key = 0x9E3779B97F4A7C15ull;
    for (const float x : sides.x) key = Mixed(key, static_cast<uint32_t>(pixelX(x, false)));
    for (const float y : sides.y) key = Mixed(key, static_cast<uint32_t>(pixelY(y, false)));
    for (const float x : sides.circleX) key = Mixed(key, static_cast<uint32_t>(pixelX(x, true)));
    for (const float y : sides.circleY) key = Mixed(key, static_cast<uint32_t>(pixelY(y, true)));
    return key | uint64_t{1} << 63;
}
