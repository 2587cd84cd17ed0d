// The item record of an owner-drawn more-menu entry: the two images it shows.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class Bitmap;
}

class CSelfMenuItemData {
public:
    CSelfMenuItemData() = default;
    virtual ~CSelfMenuItemData() = default;

    std::int32_t m_nValue = 0;
    std::string m_strText;
    // Not owned: they point into the sub-button the item stands for.
    const plat::Bitmap* m_pImage = nullptr;
    const plat::Bitmap* m_pHoverImage = nullptr;
};
