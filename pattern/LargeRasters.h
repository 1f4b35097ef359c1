#pragma once
// Memory for rasters of many megabytes: the print raster of a whole sheet
// runs to a hundred. The system hands fresh memory out a page as it is first
// written, and on some machines (virtual ones above all) each 4 KB page costs
// tens of microseconds, so that the first fill of such a raster took longer
// than drawing fifty thousand hits into it. The pixels therefore come from
// the allocator of large blocks (outlines/LargeBlocks.h), which asks for huge
// pages where the system offers them.

#include <opencv2/core.hpp>

// The allocator of such rasters; it lives as long as the program.
cv::MatAllocator* LargeRasterAllocator();
