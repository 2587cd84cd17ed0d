// The short quote list of the composite chart page's left column: a click shows the row in the
// centre page, a double click closes the side columns.
#pragma once

#include "quote/pages/GridTableReport.h"

namespace fenshilist {
inline constexpr const char* kCompositeSection = "综合界面";
inline constexpr const char* kLeftListKey = "左侧报价";
inline constexpr const char* kRightChartKey = "右小图";
} // namespace fenshilist

// Shares the report grid's header, layout, request and ranking behaviour.
class CGridTableSpecialFenShiReport : public CGridTableReport {
public:
    CGridTableSpecialFenShiReport();

    // The selection, then the clicked row shown in the composite page's centre page.
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool GetTabLayoutName(std::string& name, const std::string& defaultName) override;
    // The quote list of the shown rows whatever the sort column (no server ranking).
    void RequestRowData() override { CKtGridTable::RequestRowData(); }
    const std::vector<std::uint16_t>& DefaultColumns() const override;
    void LoadHeaderTitles(const RequestInfo* record) override { CGridTableReport::LoadHeaderTitles(record); }

    // Hides the composite page's right small chart and left list; false when the grid is not in
    // a complete composite page.
    virtual bool HideCompositeColumns();
    // The layout the list keeps whatever its tab says (empty: none).
    std::string fixedLayoutName;
    void SetFixedLayoutName(const std::string& name) override { fixedLayoutName = name; }
};
