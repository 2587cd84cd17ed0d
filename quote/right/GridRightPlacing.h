// The grid of the ex-rights panel: one line of text per ex-rights event of the instrument.
#pragma once

#include "quote/right/GridRightBase.h"

#include <string>

struct ChuQuanData;

inline constexpr std::uint16_t kPlacingColumn = 11090;

class CGridRightPlacing : public CGridRightBase {
public:
    CGridRightPlacing();

    // Only the first cell of the header links.
    bool IsLinkCell(plat::Dc& dc, int row, int col, const plat::Rect& rect, const GridItemInfo& item,
                    qzTableColume* column) override;
    // The single column 日期.
    void LoadColumns(const std::string& layoutName) override;
};

// The line of one event: "yy/mm/dd", then the bonus, rights, rights price and dividend parts
// that are not 0 (per 10 shares, trailing zeros dropped).
std::string FormatExRightLine(const ChuQuanData& event);
