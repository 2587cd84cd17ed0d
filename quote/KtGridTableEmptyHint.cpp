// The quote grid's word over an empty block or market: a list or market without instruments
// tells the user so instead of showing bare striped rows. And when its first row's price was
// first painted.
#include "quote/KtGridTable.h"

#include "platform/base/Time.h"
#include "platform/paint/Dc.h"

#include <algorithm>

namespace {

constexpr const char* kEmptyBlockText = "该板块中没有股票";
constexpr const char* kEmptyMarketText = "该市场暂无品种";

} // namespace

std::string CKtGridTable::EmptyHintText() const
{
    const std::uint32_t source = RequestSourceClass(requestInfo);
    const bool shown = std::any_of(rowStocks.begin(), rowStocks.end(), [](const StockUserInfo* s) { return s; });
    if (source == kSourceMarket) return marketListsNone && !shown ? kEmptyMarketText : std::string();
    if (source != kSourceBlock && source != kSourceCodeList) return {};
    const bool listed =
        shown || std::any_of(requestStocks.begin(), requestStocks.end(), [](const StockUserInfo* s) { return s; });
    return listed ? std::string() : std::string(kEmptyBlockText);
}

void CKtGridTable::OnDraw(plat::Dc& dc)
{
    CKtGridCtrl::OnDraw(dc);
    if (const int col = LookupColumnIndex(quotecol::kPrice); col >= 0 && GetFixedRowCount() < GetRowCount()) {
        std::string price = GetItemText(GetFixedRowCount(), col);
        if (price != paintedPrice) {
            paintedPrice = std::move(price);
            paintedPriceAtMs = plat::nowUtcMs();
        }
    }
    const std::string hint = EmptyHintText();
    if (hint.empty()) return;
    plat::Rect grid;
    GetGridRect(&grid);
    // Below the title row, across the grid.
    plat::Rect line{grid.left, grid.top + std::max(sizes.GetRowHeight(0), 0) + 8, grid.right,
                    grid.top + std::max(sizes.GetRowHeight(0), 0) + 40};
    dc.setBkMode(plat::TRANSPARENT);
    const plat::Color old = dc.setTextColor(plat::rgb(192, 192, 192));
    dc.drawText(hint, line, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc.setTextColor(old);
}
