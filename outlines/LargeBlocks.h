#pragma once
// Memory for the arrays of many megabytes that the analysis of a large
// drawing makes (an index of a million edges takes tens of them), and for the
// pixels of the large rasters a pattern is rendered into. The system
// hands fresh memory out a page as it is first written, and on some machines
// (virtual ones above all) each 4 KB page costs tens of microseconds: more
// than the rest of the work of making such an array. Blocks of a huge
// page (2 MB) and more are therefore asked for in huge pages where the
// system offers them; smaller ones, and every block where it does not, as
// the standard allocator gives them.

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

template <class T>
class LargeBlockAllocator {
public:
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kLargeBlock) return std::allocator<T>().allocate(n);
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* data = std::aligned_alloc(kHugePage, rounded);
        if (!data) throw std::bad_alloc();
        // Advice only: without huge pages the block is used as it is.
        madvise(data, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(data);
    }
    void deallocate(T* data, size_t n) {
        if (n * sizeof(T) < kLargeBlock)
            std::allocator<T>().deallocate(data, n);
        else
            std::free(data);
    }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const {
        return true;
    }

private:
    static constexpr size_t kHugePage = size_t{2} << 20;
    // A block smaller than a huge page would still take a whole one.
    static constexpr size_t kLargeBlock = kHugePage;
};

template <class T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;
