#pragma once
// A dense matrix of rows x columns elements in one zero-filled block, with a
// table of row starts. CMatrix<int> is the selection mask of the bitmap image
// catalogue: one element per image pixel (row = image row, column = image
// column), where 1 selects the pixel.

#include <cstddef>
#include <vector>

template <typename T>
class CMatrix {
public:
    // Rows and columns must both be 1 or more. Running out of memory throws
    // std::bad_alloc.
    CMatrix(int rows, int cols)
        : m_nCols(cols),
          m_nRows(rows),
          m_block(static_cast<size_t>(rows) * static_cast<size_t>(cols), T()),
          m_ppRows(static_cast<size_t>(rows)) {
        for (size_t i = 0; i < m_ppRows.size(); ++i) m_ppRows[i] = m_block.data() + i * static_cast<size_t>(cols);
    }
    virtual ~CMatrix() = default;

    // A copy would share the row table of the original.
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;

    // Address of element (row, col). No range test: the caller keeps
    // 0 <= row < rows and 0 <= col < columns.
    T* ElementAt(int row, int col) { return m_ppRows[static_cast<size_t>(row)] + col; }
    const T* ElementAt(int row, int col) const { return m_ppRows[static_cast<size_t>(row)] + col; }

    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nCols; }

private:
    int m_nCols;
    int m_nRows;
    std::vector<T> m_block;   // rows x columns elements, row after row
    std::vector<T*> m_ppRows;  // start of each row in the block
};
