#pragma once
// An image whose pixels are each written once: drawing the hits of a
// render from the last to the first, and a tool's outlines from its last
// to its first, onto it leaves each pixel as painting them in order leaves
// it (the colour of the last that covers it), while what lies under pixels
// written already costs a look at a word of bits for 64 of them rather
// than a write each. Heaps of hits on one another (the rectangular
// pattern's rows 0.001 of a pitch apart) and tools of thousands of outlines
// filled one within another so cost about what the image's pixels do.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

class OnceRaster {
public:
    // `image`: 8 bits a channel, 3 or 4 channels; its pixels are not read.
    explicit OnceRaster(cv::Mat& image);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The colour written next: blue, green, red, and `fourth` in a fourth
    // channel (a picture's own mark; rasters shown hold 0 there).
    void SetColor(const cv::Scalar& color, uint8_t fourth = 0);
    // Writes the pixels from `from` to `to` of `row` that are not written
    // yet; what lies outside the image is passed over.
    void Span(int row, int from, int to);
    // Writes the pixel `column` of `row`, within the image, if not written yet.
    void Dot(int row, int column) {
        ++m_looks;
        if (RowWritten(row) || Written(column, row)) return;
        Write(row, column / 64, uint64_t{1} << (column % 64), m_color);
    }
    // The pixels of a picture's row (4 channels) whose bits are set, the
    // picture's column 0 on column `column` of `row`, where not written
    // yet; a fourth channel written takes 0. Without `pixels`, they take
    // the colour set. Only the image's columns from `least` to `most` are
    // written.
    void Copy(int row, int column, const cv::Vec4b* pixels, const uint64_t* bits, int count, int least = 0,
              int most = INT_MAX);
    // Writes the pixels of `row` whose bits are set in `count` words from
    // the row's word `word` (within the image), where not written yet.
    void Words(int row, int word, const uint64_t* bits, int count);
    // Whether every pixel of the rows from `first` to `last` (within the
    // image) is written.
    bool RowsWritten(int first, int last) const;
    // Whether every pixel of the rows from `firstRow` to `lastRow` and the
    // columns from `from` to `to` (those within the image) is written:
    // looked at a block of 64 rows and 64 columns at a time where the
    // block is written all over, row by row elsewhere.
    bool BlockWritten(int firstRow, int lastRow, int from, int to) const;
    // The pixels of the rows from `firstRow` to `lastRow` and the columns
    // from `from` to `to` (those within the image) not written yet; a
    // block of 64 rows and 64 columns written all over costs a look.
    int64_t Unwritten(int firstRow, int lastRow, int from, int to) const;
    // Whether every row of the block of 64 rows holding `row` (within the
    // image) has every pixel of its word `word` written.
    bool BlockWordWritten(int row, int word) const {
        const int rows = std::min(64, m_height - row / 64 * 64);
        return m_fullWords[static_cast<size_t>(row / 64) * m_words + static_cast<size_t>(word)] == rows;
    }
    // Whether every pixel of `row` (within the image) is written.
    bool RowWritten(int row) const {
        return (m_fullRowBits[static_cast<size_t>(row) / 64] >> (row % 64)) & 1;
    }
    bool AllWritten() const { return m_fullRows == m_height; }
    // The bits of `row`'s pixels written, a word for each 64 of them.
    const uint64_t* RowBits(int row) const { return &m_bits[static_cast<size_t>(row) * m_words]; }
    // Whether `column`, `row` is written.
    bool Written(int column, int row) const {
        return (m_bits[static_cast<size_t>(row) * m_words + static_cast<size_t>(column) / 64] >> (column % 64)) & 1;
    }
    // A number of what is written: no other raster shares it, and it
    // changes as the raster forgets what is written. A picture stamped at a
    // pixel writes every one of its pixels there that lies on the image, or
    // finds it written: stamped there again under the same number, it
    // writes nothing.
    uint64_t Writing() const { return m_writing; }
    // What painting onto the raster has cost so far: the pixels and spans
    // of rows looked at by Dot and Span, and what a painter counts of its
    // own work besides (points placed, crossings of rows stepped).
    uint64_t Looks() const { return m_looks; }
    void Count(uint64_t looks) { m_looks += looks; }
    // Forgets which pixels are written, so that what is drawn next writes
    // over them; costs the rows written since the last time.
    void Forget();

private:
    // Calls `word(bits, want)` for each row of each word of the rows and
    // columns given that is not written in every row of its block, `want`
    // the columns of it asked for; stops where it returns false, and
    // returns whether it never did.
    template <class Word>
    bool EachWordNotFull(int firstRow, int lastRow, int from, int to, const Word& word) const;
    // The bits of `count` picture pixels from picture column `at` (negative:
    // none before 0), as a word.
    static uint64_t Bits(const uint64_t* bits, int count, int at);
    void Write(int row, int word, uint64_t fresh, const uint8_t* color);
    void Mark(int row, int word, uint64_t fresh);

    cv::Mat& m_image;
    int m_width;
    int m_height;
    int m_channels;
    size_t m_words;  // of a row
    // Bit column % 64 of word column / 64 of a row: the pixel is written.
    std::vector<uint64_t> m_bits;
    std::vector<int> m_rowWritten;  // pixels written in each row
    std::vector<uint64_t> m_fullRowBits;  // bit row % 64 of word row / 64: every pixel written
    // Of each block of 64 rows and word of a row: the rows whose word is all written.
    std::vector<uint8_t> m_fullWords;
    int m_fullRows = 0;
    // The pixels of a row's last word, all written.
    uint64_t m_lastWord;
    uint64_t m_writing;
    uint64_t m_looks = 0;
    int m_firstTouched;
    int m_lastTouched = -1;
    uint8_t m_color[4] = {0, 0, 0, 0};
};
