// The quote grid's word over an empty block or market: a list or market without instruments
// tells the user so instead of showing bare striped rows. And when its first row's price was
// first painted.
#include "quote/KtGridTable.h"

#include "platform/base/Time.h"
#include "platform/paint/Dc.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kEmptyBlockText = "该板块中没有股票";
constexpr const char* kEmptyMarketText = "该市场暂无品种";

std::vector<std::function<void()>>& FirstPricePainted()
{
    static std::vector<std::function<void()>> waiters;
    return waiters;
}

// A price as a row shows one: digits with a decimal point, a sign or a blank before them.
bool IsPriceText(const std::string& text)
{
    std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == ' ') ? 1 : 0;
    const std::size_t whole = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == whole || at + 1 >= text.size() || text[at] != '.') return false;
    return std::all_of(text.begin() + std::ptrdiff_t(at) + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void CKtGridTable::WhenFirstPricePainted(std::function<void()> then) { FirstPricePainted().push_back(std::move(then)); }

void CKtGridTable::ForgetFirstPriceWaitersForTests() { FirstPricePainted().clear(); }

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
            if (!FirstPricePainted().empty() && IsPriceText(paintedPrice))
                for (auto& then : std::exchange(FirstPricePainted(), {})) then();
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
