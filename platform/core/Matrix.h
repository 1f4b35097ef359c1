#pragma once
// A dense rows x columns matrix in one zero-filled block, with a table of row
// pointers into it. The bitmap catalogue reads its masks through ElementAt.

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

template <typename T>
class CMatrix {
public:
    // Both counts must be 1 or more; a block whose byte count does not fit
    // into 32 bits cannot be had (std::bad_alloc).
    CMatrix(int rows, int cols) : m_nCols(cols), m_nRows(rows) {
        if (rows < 1 || cols < 1) throw std::invalid_argument("CMatrix needs at least one row and one column");
        const int64_t bytes = int64_t{rows} * cols * static_cast<int64_t>(sizeof(T));
        if (bytes > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
        m_nBytes = static_cast<int>(bytes);
        m_ppRows = new T*[static_cast<size_t>(rows)];
        T* block = new (std::nothrow) T[static_cast<size_t>(rows) * static_cast<size_t>(cols)];
        if (!block) {
            delete[] m_ppRows;
            throw std::bad_alloc();
        }
        for (int i = 0; i < rows; ++i) m_ppRows[i] = block + static_cast<size_t>(i) * static_cast<size_t>(cols);
        std::memset(block, 0, static_cast<size_t>(m_nBytes));
        m_bAllocated = true;
        m_ppData = m_ppRows;
        m_nStride = cols;
    }
    virtual ~CMatrix() {
        if (!m_bAllocated) return;
        delete[] m_ppRows[0];
        delete[] m_ppRows;
    }
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;

    // No bounds check: 0 <= row < rows and 0 <= col < columns.
    T* ElementAt(int row, int col) { return m_ppRows[row] + col; }
    const T* ElementAt(int row, int col) const { return m_ppRows[row] + col; }

    T** m_ppData = nullptr;  // the row table again
    int m_nStride = 0;       // the column count again
    int m_nCols;
    int m_nRows;
    int m_nBytes = 0;        // rows x columns x element size
    T** m_ppRows = nullptr;
    bool m_bAllocated = false;
};
