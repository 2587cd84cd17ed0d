#include "view/views/TableBaseWndDetail.h"

#include "common/instruments/MarketCode.h"
#include "controls/KtHelpID.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "quote/detail/GridMajorIndexDetail.h"
#include "quote/detail/GridSpread.h"
#include "quote/detail/GridTechDetail.h"
#include "quote/detail/GridTrendDetail.h"
#include "quote/reports/GridHisBuySellOrder.h"
#include "view/ViewCutPage.h"
#include "view/views/DetailRequestKind.h"
#include "view/views/PageTitleBar.h"

#include <cstring>
#include <memory>

namespace {
constexpr std::uint32_t kKeyF1 = 0x70;
constexpr std::uint32_t kKeyF2 = 0x71;
constexpr std::uint32_t kSisterCommand = 1;

bool IsIndexRecord(const formula::FormulaParamInfo& record) { return IsStockMarketCode(record.market); }
} // namespace

std::string CTableBaseWndDetail::DetailTitleOfKind(int kind)
{
    switch (kind) {
    case 97: return "成交明细";
    case 98: return "分价表";
    case 99: return "一分钟成交明细";
    case 101: return "日线成交明细";
    case 102: return "大盘一分钟成交明细";
    case 103: return "大盘五分钟成交明细";
    case 104: return "买卖盘明细";
    default: return std::string();
    }
}

std::uint32_t CTableBaseWndDetail::SisterTableOfKind(int kind, bool indexMarket, std::string* text)
{
    std::string entry;
    std::uint32_t key = 0;
    switch (kind) {
    case 97:
    case 99: entry = "分价表", key = kKeyF2; break;
    case 98: entry = "成交明细", key = kKeyF1; break;
    case 101: entry = indexMarket ? "大盘五分钟成交明细" : "分价表", key = kKeyF2; break;
    case 102: entry = "大盘五分钟成交明细", key = kKeyF2; break;
    case 103: entry = "大盘一分钟成交明细", key = kKeyF1; break;
    default: break;
    }
    if (text) *text = entry;
    return key;
}

int CTableBaseWndDetail::onCreate()
{
    const int result = CTableBaseWnd::onCreate();
    // The detail pane never shows its tab row.
    m_bShowTabs = false;
    m_nMarketTabSet = 0;
    return result;
}

std::string CTableBaseWndDetail::GetRecordTitle(formula::FormulaParamInfo& record, std::string* name)
{
    if (name) name->clear();
    SetDetailRequestKind(&record, 0);
    return DetailTitleOfKind(record.first);
}

CKtGridTable* CTableBaseWndDetail::CreateGrid(const std::string& layoutName, const formula::FormulaParamInfo& record,
                                              TabNode* node, int id, int, int, const std::string& title)
{
    DropGrid();
    std::unique_ptr<CKtGridTable> grid;
    switch (record.first) {
    case 97:
    case 99: grid = std::make_unique<CGridTrendDetail>(this); break;
    case 98: grid = std::make_unique<CGridSpread>(this); break;
    case 101: grid = std::make_unique<CGridTechDetail>(this); break;
    case 102:
    case 103: {
        auto index = std::make_unique<CGridMajorIndexDetail>(this);
        index->SetHelpID(record.first == 102 ? "[大盘-一分钟成交明细]" : "[大盘-五分钟成交明细]");
        grid = std::move(index);
        break;
    }
    case 104: grid = std::make_unique<CGridHisBuySellOrder>(); break;
    default: return nullptr;
    }
    CKtGridTable* raw = InstallGrid(std::move(grid), record, layoutName, node, id);
    if (raw) ShowTableTitle(*this, title, record);
    // Every detail grid asks its rows itself (no page collects their requests): without its
    // answer a table showed the quote pushes alone.
    if (auto* detail = dynamic_cast<CGridTableDetailBase*>(raw)) detail->RequestRowData();
    return raw;
}

void ShowTableTitle(CTableBaseWnd& host, const std::string& title, const formula::FormulaParamInfo& record)
{
    CViewCutPage* page = host.GetOwnerPage();
    plat::Window* window = page ? page->GetPageData() : nullptr;
    auto* bar = dynamic_cast<PageTitleBar*>(window);
    if (!bar || !window->exists()) return;
    bar->SetStockTitle(title, std::string(record.code, strnlen(record.code, sizeof record.code)));
    window->invalidate();
}

void CTableBaseWndDetail::SetGridOption(std::uint32_t id)
{
    CTableBaseWnd::SetGridOption(id);
    if (auto* orders = dynamic_cast<CGridHisBuySellOrder*>(GetGrid())) orders->OnPageCommand(id);
}

int CTableBaseWndDetail::ShowDetail(const formula::FormulaParamInfo* record, int, int, int, int flag)
{
    if (!record) return 0;
    if (flag) ShowMarket(*record, 0, 1);
    return GetGrid() ? 1 : 0;
}

int CTableBaseWndDetail::SelectTab(int index, int* previous)
{
    const bool rightClick = index == -7 && previous && *previous == -7;
    CTableBaseWnd::SelectTab(index, previous);
    if (rightClick) return 0;
    TabNode* node = GetCurrentTabData();
    plat::Window* owner = parent();
    if (!node || !owner || !owner->exists()) return 0;
    std::string text;
    const std::uint32_t key = SisterTableOfKind(node->request.first, IsIndexRecord(node->request), &text);
    if (key == 0) return 0;
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kSisterCommand, text);
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, this);
    if (chosen == kSisterCommand) owner->send(plat::WM_KEYDOWN, key, 0);
    return 0;
}
