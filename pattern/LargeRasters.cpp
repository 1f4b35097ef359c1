#include "LargeRasters.h"

#include "outlines/LargeBlocks.h"

namespace {

// OpenCV's own allocator of a cv::Mat's pixels, but for where the pixels
// come from: the large blocks' allocator, which asks for huge pages.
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
        // The pixels first: when they cannot be had, cv::Mat falls back on
        // OpenCV's own allocator, and nothing is left behind here.
        uchar* data = data0 ? static_cast<uchar*>(data0) : LargeBlockAllocator<uchar>().allocate(total);
        auto* u = new cv::UMatData(this);
        u->size = total;
        u->data = u->origdata = data;
        if (data0) u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override {
        if (!u) return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        if (!(u->flags & cv::UMatData::USER_ALLOCATED)) LargeBlockAllocator<uchar>().deallocate(u->origdata, u->size);
        delete u;
    }
};

}  // namespace

cv::MatAllocator* LargeRasterAllocator() {
    static HugePageAllocator* allocator = new HugePageAllocator;
    return allocator;
}
