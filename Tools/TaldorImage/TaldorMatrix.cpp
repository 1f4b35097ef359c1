#include "TaldorMatrix.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace {

// The used size as far as it lies on the grid: sizes beyond 9 (which no user
// sets) must not walk off it.
int OnGrid(int size) { return std::min(size, CTaldorMatrix::kMaxSize); }

}  // namespace

CTaldorMatrix::CTaldorMatrix() { Clear(); }

void CTaldorMatrix::SetCell(int row, int column, int value) {
    assert(row >= 0 && row < kMaxSize && column >= 0 && column < kMaxSize);
    m_nCells[row][column] = value;
}

int CTaldorMatrix::GetCell(int row, int column) const {
    assert(row >= 0 && row < kMaxSize && column >= 0 && column < kMaxSize);
    return m_nCells[row][column];
}

int CTaldorMatrix::GetSum() const {
    // Summed wide and returned modulo 2^32, so that extreme cells cannot
    // overflow a signed int on the way.
    int64_t sum = 0;
    for (int r = 0; r < OnGrid(m_nRows); ++r)
        for (int c = 0; c < OnGrid(m_nColumns); ++c) sum += m_nCells[r][c];
    return static_cast<int>(static_cast<uint32_t>(sum));
}

void CTaldorMatrix::Clear() {
    for (auto& row : m_nCells)
        for (int& cell : row) cell = 0;
}

void CTaldorMatrix::Fill(int value) {
    for (int r = 0; r < OnGrid(m_nRows); ++r)
        for (int c = 0; c < OnGrid(m_nColumns); ++c) m_nCells[r][c] = value;
}

void CTaldorMatrix::SetIdentity() {
    for (int r = 0; r < OnGrid(m_nRows); ++r)
        for (int c = 0; c < OnGrid(m_nColumns); ++c) m_nCells[r][c] = r == c ? 1 : 0;
}
