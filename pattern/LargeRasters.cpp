#include "LargeRasters.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block gains little from huge pages and could waste most of one.
constexpr size_t kLargeBlock = 4 * kHugePage;

// OpenCV's own allocator of a cv::Mat's pixels, but for where large blocks
// come from; they are told apart by their mark when they go back.
class HugePageAllocator : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP) {
                    CV_Assert(total <= step[i]);
                    total = step[i];
                } else {
                    step[i] = total;
                }
            }
            total *= static_cast<size_t>(sizes[i]);
        }
        auto* u = new cv::UMatData(this);
        u->size = total;
        if (data0) {
            u->data = u->origdata = static_cast<uchar*>(data0);
            u->flags |= cv::UMatData::USER_ALLOCATED;
            return u;
        }
        void* data = nullptr;
        if (total >= kLargeBlock) {
            data = std::aligned_alloc(kHugePage, (total + kHugePage - 1) / kHugePage * kHugePage);
            if (data) {
                // Advice only: without huge pages the block is used as it is.
                madvise(data, total, MADV_HUGEPAGE);
                u->allocatorFlags_ = kHugeBlock;
            }
        }
        if (!data) data = cv::fastMalloc(total);
        u->data = u->origdata = static_cast<uchar*>(data);
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override {
        if (!u) return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
            if (u->allocatorFlags_ == kHugeBlock)
                std::free(u->origdata);
            else
                cv::fastFree(u->origdata);
        }
        delete u;
    }

private:
    // Marks a block of huge pages in the field OpenCV leaves to the allocator.
    static constexpr int kHugeBlock = 1;
};

}  // namespace

cv::MatAllocator* LargeRasterAllocator() {
    static HugePageAllocator* allocator = new HugePageAllocator;
    return allocator;
}
