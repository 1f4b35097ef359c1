/*
 * Keeps one bit for each pixel of the image and offers colours only to pixels whose bit is still
 * clear, so the first colour to reach a pixel stays. Span and Words turn what they are asked for
 * into masks of fresh bits and hand them to Write, which stores the colour and lets Mark update
 * the records; Copy does both steps itself for a picture's row. Above the bits stand summaries
 * that must agree with them: pixels written in each row, a bit for each full row, and full words
 * in each block of 64 rows. The queries and early returns read these summaries first. Forget
 * clears bits and summaries together, leaving the image's pixels as they are.
 */
#include "OnceRaster.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace {

// A number no raster's writing had before.
uint64_t NewWriting() {
    // Atomic, so rasters made or forgotten on different threads still draw different numbers. The
    // first number handed out is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

}  // namespace

// The image is held by reference and must outlive the raster, with its size and channels
// unchanged. Words are rounded up: 130 columns take 3 words, and the last word's mask keeps 130 %
// 64 = 2 low bits. A width that is a multiple of 64 is handled apart, as a shift by 64 is
// undefined. The touched rows start as an empty range, from the height to -1.
OnceRaster::OnceRaster(cv::Mat& image)
    : m_image(image),
      m_width(image.cols),
      m_height(image.rows),
      m_channels(image.channels()),
      m_words(static_cast<size_t>(image.cols + 63) / 64),
      m_bits(m_words * static_cast<size_t>(image.rows), 0),
      m_rowWritten(static_cast<size_t>(image.rows), 0),
      m_fullRowBits(static_cast<size_t>(image.rows + 63) / 64, 0),
      m_fullWords(m_words * static_cast<size_t>((image.rows + 63) / 64), 0),
      m_lastWord(image.cols % 64 == 0 ? ~uint64_t{0} : ~uint64_t{0} >> (64 - image.cols % 64)),
      m_writing(NewWriting()),
      m_firstTouched(image.rows) {}

// Each channel is rounded and clamped to 0 to 255, so 300 becomes 255.
void OnceRaster::SetColor(const cv::Scalar& color, uint8_t fourth) {
    for (int k = 0; k < 3; ++k) m_color[k] = cv::saturate_cast<uint8_t>(color[k]);
    m_color[3] = fourth;
}

// The bits of `fresh` must be at least one, all still clear and within the row's columns. A bit
// marked twice would be added twice to the row's count, and a word already full would be counted
// again for its block.
void OnceRaster::Mark(int row, int word, uint64_t fresh) {
    uint64_t& bits = m_bits[static_cast<size_t>(row) * m_words + static_cast<size_t>(word)];
    bits |= fresh;
    const uint64_t whole = static_cast<size_t>(word) + 1 < m_words ? ~uint64_t{0} : m_lastWord;
    if (bits == whole) ++m_fullWords[static_cast<size_t>(row / 64) * m_words + static_cast<size_t>(word)];
    m_firstTouched = std::min(m_firstTouched, row);
    m_lastTouched = std::max(m_lastTouched, row);
    int& written = m_rowWritten[static_cast<size_t>(row)];
    written += std::popcount(fresh);
    if (written == m_width) {
        m_fullRowBits[static_cast<size_t>(row) / 64] |= uint64_t{1} << (row % 64);
        ++m_fullRows;
    }
}

void OnceRaster::Write(int row, int word, uint64_t fresh, const uint8_t* color) {
    uint8_t* pixels = m_image.ptr<uint8_t>(row);
    const size_t first = static_cast<size_t>(word) * 64;
    // The pixel's bytes at once where it has four (a shown raster's pixels).
    if (m_channels == 4) {
        uint32_t value;
        std::memcpy(&value, color, 4);
        // A word written whole (a filled row, a stamped picture of one
        // colour) in one run.
        if (fresh == ~uint64_t{0}) {
            for (size_t k = 0; k < 64; ++k) std::memcpy(pixels + (first + k) * 4, &value, 4);
            Mark(row, word, fresh);
            return;
        }
        // Clearing the lowest set bit each time visits only the fresh pixels: bits 10100 give
        // columns 2 and 4 of the word.
        for (uint64_t open = fresh; open != 0; open &= open - 1)
            std::memcpy(pixels + (first + static_cast<size_t>(std::countr_zero(open))) * 4, &value, 4);
    } else {
        const size_t channels = static_cast<size_t>(m_channels);
        for (uint64_t open = fresh; open != 0; open &= open - 1) {
            uint8_t* to = pixels + (first + static_cast<size_t>(std::countr_zero(open))) * channels;
            for (size_t k = 0; k < channels; ++k) to[k] = color[k];
        }
    }
    Mark(row, word, fresh);
}

void OnceRaster::Span(int row, int from, int to) {
    // Counted before any clipping, so a span that writes nothing still adds to the cost.
    ++m_looks;
    if (row < 0 || row >= m_height) return;
    from = std::max(from, 0);
    to = std::min(to, m_width - 1);
    if (from > to || RowWritten(row)) return;
    const uint64_t* bits = &m_bits[static_cast<size_t>(row) * m_words];
    for (int w = from / 64; w <= to / 64; ++w) {
        // The first and last words are cut to the columns asked for. From 70 to 130, word 1 keeps
        // bits 6 to 63 and word 2 keeps bits 0 to 2.
        uint64_t want = ~uint64_t{0};
        if (w == from / 64) want &= ~uint64_t{0} << (from % 64);
        if (w == to / 64) want &= ~uint64_t{0} >> (63 - to % 64);
        const uint64_t fresh = want & ~bits[w];
        if (fresh != 0) Write(row, w, fresh, m_color);
    }
}

// Nothing is clipped here: the words must lie within the row, and bits past the last column must
// be clear, or the row's count would no longer match its pixels.
void OnceRaster::Words(int row, int word, const uint64_t* bits, int count) {
    if (RowWritten(row)) return;
    const uint64_t* written = &m_bits[static_cast<size_t>(row) * m_words];
    for (int k = 0; k < count; ++k) {
        const uint64_t fresh = bits[k] & ~written[word + k];
        if (fresh != 0) Write(row, word + k, fresh, m_color);
    }
}

inline uint64_t OnceRaster::Bits(const uint64_t* bits, int count, int at) {
    if (at <= -64 || at >= count) return 0;
    uint64_t value;
    if (at < 0) {
        // The picture begins inside this word: with `at` -10 its column 0 lands on bit 10. Fewer
        // than 64 of its columns fit, so its first word is enough.
        value = bits[0] << -at;
    } else {
        const int word = at / 64, shift = at % 64;
        value = bits[word] >> shift;
        // The next word is read only if the picture reaches into it, and a shift of 0 is kept out
        // because it would shift by 64.
        if (shift != 0 && (word + 1) * 64 < count) value |= bits[word + 1] << (64 - shift);
    }
    // None beyond the picture's last pixel, count - at from the word's first.
    if (count - at < 64) value &= ~uint64_t{0} >> (64 - (count - at));
    return value;
}

void OnceRaster::Copy(int row, int column, const cv::Vec4b* pixels, const uint64_t* bits, int count, int least,
                      int most) {
    if (row < 0 || row >= m_height || RowWritten(row)) return;
    const int from = std::max({column, 0, least});
    // Summed in 64 bits because `most` is INT_MAX by default and adding 1 would overflow an int.
    // An empty picture ends before it begins and returns below.
    const int to = static_cast<int>(std::min({int64_t{column} + count, int64_t{m_width}, int64_t{most} + 1}) - 1);
    if (from > to) return;
    uint64_t* written = &m_bits[static_cast<size_t>(row) * m_words];
    uint8_t* full = &m_fullWords[static_cast<size_t>(row / 64) * m_words];
    uint8_t* out = m_image.ptr<uint8_t>(row);
    const size_t channels = static_cast<size_t>(m_channels);
    // How far the picture's words are offset from the row's, the same for each word. The remainder
    // of a negative number is negative in C++, hence the added 64: column 10 gives 54, column -5
    // gives 5.
    const int shift = ((-column) % 64 + 64) % 64;
    const int lastWord = to / 64;
    uint32_t colour;
    std::memcpy(&colour, m_color, 4);
    // The words written are marked as Mark marks them, the row's count once.
    int added = 0;
    for (int w = from / 64; w <= lastWord; ++w) {
        // The picture's bits under the word: those from picture column at.
        const int at = w * 64 - column;
        uint64_t value;
        // All 64 columns lie within the picture, so with a shift the second word is sure to exist.
        // Words at the picture's ends go through Bits.
        if (at >= 0 && at + 64 <= count) {
            const uint64_t* word = bits + at / 64;
            value = shift == 0 ? word[0] : word[0] >> shift | word[1] << (64 - shift);
        } else {
            value = Bits(bits, count, at);
        }
        uint64_t fresh = value & ~written[w];
        if (w == from / 64) fresh &= ~uint64_t{0} << (from % 64);
        if (w == lastWord) fresh &= ~uint64_t{0} >> (63 - to % 64);
        if (fresh == 0) continue;
        if (!pixels) {
            // Of the colour set, a pixel at a time.
            const size_t first = static_cast<size_t>(w) * 64;
            if (channels == 4) {
                for (uint64_t open = fresh; open != 0; open &= open - 1)
                    std::memcpy(out + (first + static_cast<size_t>(std::countr_zero(open))) * 4, &colour, 4);
            } else {
                for (uint64_t open = fresh; open != 0; open &= open - 1) {
                    uint8_t* target = out + (first + static_cast<size_t>(std::countr_zero(open))) * channels;
                    for (size_t k = 0; k < channels; ++k) target[k] = m_color[k];
                }
            }
        } else {
            // A run of pixels next to one another at a time, each in one
            // store of four bytes: of four channels, the fourth taking 0;
            // of three, from left to right, so that the byte spilled onto
            // the next pixel is overwritten by it, the last of the run in
            // three bytes.
            for (uint64_t open = fresh; open != 0;) {
                const int start = std::countr_zero(open);
                const int length = std::countr_one(open >> start);
                // Drops the run just found. Bits 1, 2, 4, 5 and 6 give a run of 2 from bit 1, then
                // one of 3 from bit 4. A run ending at bit 63 would need a shift by 64, so it ends
                // the loop instead.
                open = start + length >= 64 ? 0 : open & ~uint64_t{0} << (start + length);
                const int x = w * 64 + start;
                const uint8_t* from = pixels[x - column].val;
                uint8_t* target = out + static_cast<size_t>(x) * channels;
                if (channels == 4) {
                    for (int k = 0; k < length; ++k, from += 4, target += 4) {
                        uint8_t pixel[4];
                        std::memcpy(pixel, from, 4);
                        pixel[3] = 0;
                        std::memcpy(target, pixel, 4);
                    }
                } else {
                    for (int k = 1; k < length; ++k, from += 4, target += 3) std::memcpy(target, from, 4);
                    // A fourth byte here would land on a pixel outside the run, perhaps one
                    // written earlier, or past the image's end.
                    std::memcpy(target, from, 3);
                }
            }
        }
        written[w] |= fresh;
        // `fresh` is not zero here, so a word becomes full, and is counted, only once.
        if (written[w] == (w == static_cast<int>(m_words) - 1 ? m_lastWord : ~uint64_t{0})) ++full[w];
        added += std::popcount(fresh);
    }
    // A row that gained nothing must not widen the touched range, which Forget pays for.
    if (added == 0) return;
    m_firstTouched = std::min(m_firstTouched, row);
    m_lastTouched = std::max(m_lastTouched, row);
    int& rowWritten = m_rowWritten[static_cast<size_t>(row)];
    rowWritten += added;
    if (rowWritten == m_width) {
        m_fullRowBits[static_cast<size_t>(row) / 64] |= uint64_t{1} << (row % 64);
        ++m_fullRows;
    }
}

template <class Word>
bool OnceRaster::EachWordNotFull(int firstRow, int lastRow, int from, int to, const Word& word) const {
    firstRow = std::max(firstRow, 0), lastRow = std::min(lastRow, m_height - 1);
    from = std::max(from, 0), to = std::min(to, m_width - 1);
    if (firstRow > lastRow || from > to) return true;
    for (int block = firstRow / 64; block <= lastRow / 64; ++block) {
        // The last block may be shorter: with 100 rows it has 36, and its words are full at a
        // count of 36.
        const int rows = std::min(64, m_height - block * 64);
        const int top = std::max(firstRow, block * 64), bottom = std::min(lastRow, block * 64 + 63);
        for (int w = from / 64; w <= to / 64; ++w) {
            if (m_fullWords[static_cast<size_t>(block) * m_words + static_cast<size_t>(w)] == rows) continue;
            // A word of the block not written in every row: its columns
            // asked for, row by row.
            uint64_t want = ~uint64_t{0};
            if (w == from / 64) want &= ~uint64_t{0} << (from % 64);
            if (w == to / 64) want &= ~uint64_t{0} >> (63 - to % 64);
            for (int row = top; row <= bottom; ++row)
                if (!word(m_bits[static_cast<size_t>(row) * m_words + static_cast<size_t>(w)], want)) return false;
        }
    }
    return true;
}

bool OnceRaster::BlockWritten(int firstRow, int lastRow, int from, int to) const {
    // An empty range counts as written.
    return EachWordNotFull(firstRow, lastRow, from, to, [](uint64_t bits, uint64_t want) { return (bits & want) == want; });
}

int64_t OnceRaster::Unwritten(int firstRow, int lastRow, int from, int to) const {
    int64_t unwritten = 0;
    // Returning true each time keeps the scan going to the end; the words it skips have nothing
    // unwritten to add.
    EachWordNotFull(firstRow, lastRow, from, to, [&](uint64_t bits, uint64_t want) {
        unwritten += std::popcount(~bits & want);
        return true;
    });
    return unwritten;
}

bool OnceRaster::RowsWritten(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, m_height - 1);
    // The second condition matters when `last` is -1: -1 / 64 is 0, so the first alone would enter
    // the loop and shift by 64.
    for (int w = first / 64; w <= last / 64 && first <= last; ++w) {
        uint64_t want = ~uint64_t{0};
        if (w == first / 64) want &= ~uint64_t{0} << (first % 64);
        if (w == last / 64) want &= ~uint64_t{0} >> (63 - last % 64);
        if ((m_fullRowBits[static_cast<size_t>(w)] & want) != want) return false;
    }
    return true;
}

void OnceRaster::Forget() {
    // A new number, so that a picture remembered as stamped under the old one is not taken as
    // still there.
    m_writing = NewWriting();
    for (int row = m_firstTouched; row <= m_lastTouched; ++row) {
        std::fill_n(&m_bits[static_cast<size_t>(row) * m_words], m_words, 0);
        m_rowWritten[static_cast<size_t>(row)] = 0;
    }
    // Whole blocks can be cleared, since their rows outside the touched range hold nothing
    // written. The second condition skips an untouched raster: with 40 rows, 40 / 64 and -1 / 64
    // are both 0.
    for (int block = m_firstTouched / 64; block <= m_lastTouched / 64 && m_firstTouched <= m_lastTouched; ++block)
        std::fill_n(&m_fullWords[static_cast<size_t>(block) * m_words], m_words, 0);
    std::fill(m_fullRowBits.begin(), m_fullRowBits.end(), 0);
    m_fullRows = 0;
    m_firstTouched = m_height;
    m_lastTouched = -1;
}
