#pragma once
// The kernel of the bitmap catalogue's convolution: a fixed grid of 9 x 9
// integer weights of which the top-left rows x columns are in use, with the
// divisor of the weighted sum and the offset added after the division.
// Nothing is checked here: users keep the size within 1..9 (odd, so that the
// radii centre the kernel on the pixel) and cell indices within 0..8; the
// convolution refuses a divisor of 0. Cells outside the used area keep their
// values and are ignored.

class CTaldorMatrix {
public:
    static constexpr int kMaxSize = 9;

    // All 81 cells 0, 3 x 3 in use, divisor 1, offset 0.
    CTaldorMatrix();
    CTaldorMatrix(const CTaldorMatrix& other) = default;
    CTaldorMatrix& operator=(const CTaldorMatrix& other) = default;
    virtual ~CTaldorMatrix() = default;

    void SetRows(int rows) { m_nRows = rows; }
    void SetColumns(int columns) { m_nColumns = columns; }
    void SetDivisor(int divisor) { m_nDivisor = divisor; }
    void SetOffset(int offset) { m_nOffset = offset; }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetDivisor() const { return m_nDivisor; }
    int GetOffset() const { return m_nOffset; }

    // Rows (columns) of the kernel above and below (left and right of) its
    // centre: (size - 1) / 2, so an even size uses one row (column) less.
    int GetRowRadius() const { return (m_nRows - 1) / 2; }
    int GetColumnRadius() const { return (m_nColumns - 1) / 2; }

    // row and column within 0..8.
    void SetCell(int row, int column, int value);
    int GetCell(int row, int column) const;

    // Sum of the cells of the used rows x columns.
    int GetSum() const;
    // Every one of the 81 cells to 0, whatever the used size.
    void Clear();
    // Every cell of the used area to the value.
    void Fill(int value);
    // 1 on the diagonal of the used area, 0 elsewhere in it.
    void SetIdentity();

private:
    int m_nCells[kMaxSize][kMaxSize];  // [kernel row][kernel column]
    int m_nRows = 3;
    int m_nColumns = 3;
    int m_nDivisor = 1;
    int m_nOffset = 0;
};
