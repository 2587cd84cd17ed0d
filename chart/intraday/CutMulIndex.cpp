#include "chart/intraday/CutMulIndex.h"

#include <cctype>
#include <cstring>

#include "chart/drawing/DrawXSplitter.h"
#include "chart/drawing/DrawYSplitter.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kMulUpperStyle = 0;
constexpr std::uint32_t kMulLowerStyle = 0x80000;
constexpr std::uint32_t kMulLoses = 0x40040;
constexpr std::uint32_t kMulGains = 0x20000;
constexpr std::uint32_t kMulRowSplitter = 0x10000;
constexpr std::uint32_t kMulColumnSplitters[2] = {0x11000, 0x11001};
constexpr int kMulSplitterWidth = 5;
constexpr int kMulStartOffset = 3;
constexpr int kMulRightGap = 2;

// An entry without a name, or "2D01" in any case (up to its first 0, the field's trailing
// blanks not counted), is passed over.
bool IsSkippedCategory(const StockUserInfo& record)
{
    if (record.name[0] == '\0')
        return true;
    const std::size_t n = strnlen(record.key.code, sizeof record.key.code);
    std::string code(record.key.code, n);
    code.erase(code.find_last_not_of(' ') + 1);
    for (char& c : code)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return code == "2D01";
}

} // namespace

CCutMulIndex::CCutMulIndex() : CCutIndexSetPage(kPanes, false) { SetHelpID("[大盘-分类指数走势]"); }

CCutMulIndex::CCutMulIndex(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view)
    : CCutIndexSetPage(kPanes, false, rect, view, stock)
{
    SetHelpID("[大盘-分类指数走势]");
    m_bPageCodes = false;
    SetView(view);
    BuildPage(view);
    ChooseIndexes(stock);
    SetupIndexes();
}

void CCutMulIndex::BuildPage(PaneHost* view)
{
    m_bPageCodes = false;
    if (m_trends.front())
        return;
    for (int k = 0; k < kPanes; ++k) {
        CDrawTMajorIndexTrend* trend = AddTrend(k, {0, 30, 0, 10}, k < 3 ? kMulUpperStyle : kMulLowerStyle, view);
        if (CKtLinear* painter = trend->GetLinear()) {
            painter->RemoveState(kMulLoses);
            painter->AddState(kMulGains);
        }
    }
    m_pKeyFigure = m_trends[0];
    auto rows = std::make_unique<CDrawYSplitter>(plat::Rect{}, view, this);
    for (int k = 0; k < 3; ++k) {
        rows->AddTopObj(m_trends[std::size_t(k)]);
        rows->AddBottomObj(m_trends[std::size_t(k + 3)]);
    }
    AddSplitter(std::move(rows), kMulRowSplitter, kKtDragVertical, view);
    for (int c = 0; c < 2; ++c) {
        auto column = std::make_unique<CDrawXSplitter>(plat::Rect{}, view, this);
        column->AddLeftObj(m_trends[std::size_t(c)]);
        column->AddLeftObj(m_trends[std::size_t(c + 3)]);
        column->AddRightObj(m_trends[std::size_t(c + 1)]);
        column->AddRightObj(m_trends[std::size_t(c + 4)]);
        AddSplitter(std::move(column), kMulColumnSplitters[c], kKtDragHorizontal, view);
    }
}

void CCutMulIndex::ChooseIndexes(const StockUserInfo* stock)
{
    const CKtBourseInfo* bourse = stock ? FindBourse(MarketClassOf(stock->key.market)) : nullptr;
    if (!bourse)
        return;
    std::vector<const StockUserInfo*> chosen;
    const int count = bourse->GetStockCount();
    for (int i = GetMarketTypeStart(stock->key.market) + kMulStartOffset; i >= 0 && i < count; ++i) {
        if (chosen.size() == std::size_t(kPanes))
            break;
        const StockUserInfo* entry = bourse->GetStockAt(i);
        if (entry && !IsSkippedCategory(*entry))
            chosen.push_back(entry);
    }
    // Fewer entries leave the rest of the slots empty; the page is active all the same.
    TakeRecords(chosen);
}

CKtDrawObj* CCutMulIndex::SwitchStock(StockUserInfo* stock)
{
    OpenStock(stock);
    return this;
}

int CCutMulIndex::OpenStock(const StockUserInfo*)
{
    SetupIndexes();
    return 0;
}

bool CCutMulIndex::SetPageRect(const plat::Rect* rect, PaneHost* view, int mode)
{
    if (!rect || !m_trends[0])
        return true;
    const int w = rect->width();
    const int h = rect->height();
    plat::Rect old[kPanes];
    for (int k = 0; k < kPanes; ++k)
        m_trends[std::size_t(k)]->GetRect(&old[k]);
    const int wholeWidth = std::max(old[5].right, old[0].right) - std::min(old[5].left, old[0].left);
    const int wholeHeight = std::max(old[5].bottom, old[0].bottom) - std::min(old[5].top, old[0].top);
    plat::Rect now[kPanes];
    for (int k = 0; k < kPanes; ++k) {
        const bool had = !old[k].isEmpty();
        const int pw = indexpage::KeptShare(w, old[k].width(), wholeWidth, had, mode, w / 3);
        const int ph = indexpage::KeptShare(h, old[k].height(), wholeHeight, had, mode, h / 2);
        const bool upper = k < 3;
        const int column = k % 3;
        const int left = column == 0 ? rect->left : now[k - 1].right;
        const int top = upper ? rect->top : now[0].bottom;
        const int right = column == 2 ? rect->right - kMulRightGap : left + pw;
        const int bottom = upper ? top + ph : rect->bottom;
        indexpage::SetFigureRect(m_trends[std::size_t(k)], {left, top, right, bottom}, view);
        m_trends[std::size_t(k)]->GetRect(&now[k]);
    }
    PlaceSplitter(kMulRowSplitter, {rect->left, now[0].bottom, rect->right, now[0].bottom + kMulSplitterWidth});
    for (int c = 0; c < 2; ++c)
        PlaceSplitter(kMulColumnSplitters[c],
                      {now[c].right, rect->top, now[c].right + kMulSplitterWidth, rect->bottom});
    FinishLayout(view);
    return true;
}
