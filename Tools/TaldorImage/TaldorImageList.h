#pragma once
// A holder of the bitmap catalogue that owns one object and deletes it when
// the holder goes; it offers no way to set, take or replace the object.

#include <memory>

#include "TaldorImage.h"

class CTaldorImageList {
public:
    CTaldorImageList() = default;
    virtual ~CTaldorImageList() = default;
    CTaldorImageList(const CTaldorImageList&) = delete;
    CTaldorImageList& operator=(const CTaldorImageList&) = delete;

private:
    std::unique_ptr<CTaldorImage> m_pObject;
};
