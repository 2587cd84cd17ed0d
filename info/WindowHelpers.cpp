#include "info/WindowHelpers.h"

#include "host/TopWindows.h"
#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "host/IndexStripCodes.h"
#include "data/files/DownloadProgress.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/MdiFrame.h"

#include <cstring>

namespace {

// The market word of a view's instrument; 0 when it shows none.
int viewMarket(PaneHost* view)
{
    const formula::FormulaParamInfo* code = view ? view->GetCurrentCode() : nullptr;
    if (!code || code->code[0] == 0) return 0;
    return code->market;
}

}  // namespace

bool IsSameMarketKindAsView(PaneHost* view, int code, const formula::DragDataInfo* record)
{
    if (!view || !record || code != kDragShowInstrument) return true;
    const int market = viewMarket(view);
    if (!market) return false;
    std::uint16_t recordMarket = 0;
    std::memcpy(&recordMarket, record->code, sizeof recordMarket);
    return GetMarketKind(market) == GetMarketKind(recordMarket);
}

int GetCurrentMarketCategory(int marketKind)
{
    if (marketKind != -1) return marketKind;
    if (!WorkspaceHasFrame()) return 0;
    PageAccess* page = WorkspaceCurrentPage();
    const int market = viewMarket(page ? page->PagePane() : nullptr);
    return market ? GetMarketKind(market) : kNoMarketCategory;
}

int ThemeHookNoOp(int, int) { return 1; }

bool IsBeforeMarketOpen()
{
    const CKtBourseInfo* bourse = FindBourseOfMarket(kShanghaiMarket);
    if (!bourse || bourse->record().typeCount <= 0) return false;
    const int opening = bourse->record().types[0].periods[0][0];
    const plat::DateTime now = plat::marketTime(plat::nowUtc());
    return now.hour * 60 + now.minute < opening;
}

bool ShowErrorPrompt(const std::string& text)
{
    if (WorkspaceHasFrame()) {
        DataTaskNotice notice;
        notice.strText = "错误提示...\r\n\r\n" + text;
        WorkspaceSendToFrame(plat::registerMessage(kMsgDownloadData), kDownloadNoticeParam, reinterpret_cast<plat::LParam>(&notice));
        return true;
    }
    plat::messageBox(static_cast<plat::Window*>(nullptr), text);
    return false;
}

std::vector<std::uint8_t> BuildCodeRequest(const std::vector<StockUserInfo*>& stocks, int serverKind)
{
    constexpr std::size_t kHeader = 20, kCode = 8;
    std::vector<std::uint8_t> request(kHeader + kCode * std::max<std::size_t>(1, stocks.size()));
    request[3] = std::uint8_t((serverKind & 0x3F) << 2);
    const std::int16_t count = std::int16_t(std::min<std::size_t>(stocks.size(), 0x7FFF));
    std::memcpy(request.data() + 16, &count, 2);
    for (std::size_t i = 0; i < std::size_t(count); ++i) stocks[i]->key.toBytes(request.data() + kHeader + kCode * i);
    return request;
}

int CollectPushQuoteRequests(std::vector<std::vector<std::uint8_t>>* packets, std::vector<std::uint16_t>* lengths)
{
    if (!packets || !lengths) return 0;
    const plat::MsgId compileData = plat::registerMessage(kMsgCompileData);
    std::vector<StockUserInfo*> listed;
    // The price-alarm list appends the instruments it watches.
    if (IsAlarmListAlive()) {
        std::vector<StockUserInfo*> watched;
        plat::sendMessage(plat::WindowId(GetAlarmListWindow()), compileData, kCompileCollectCodes,
                          reinterpret_cast<plat::LParam>(&watched));
        for (StockUserInfo* stock : watched)
            if (StockUserInfo* known = stock ? FindStockByCodeInfo(&stock->key, true) : nullptr) listed.push_back(known);
    }
    // The index strip's instruments, page by page.
    for (const CodeInfo& code : IndexStripCodes())
        if (StockUserInfo* known = FindStockByCodeInfo(&code, true)) listed.push_back(known);
    plat::MdiFrame* main = GetMainFrameWindow();
    if (plat::ControlBar* bar = main ? main->controlBar(kOrderEntryBarId) : nullptr; bar && bar->isVisible()) {
        std::vector<StockUserInfo*> entered;
        bar->send(compileData, kCompileCollectCodes, reinterpret_cast<plat::LParam>(&entered));
        for (StockUserInfo* stock : entered)
            if (stock) listed.push_back(stock);
    }
    std::vector<std::uint8_t> request = BuildCodeRequest(listed, 1);
    std::uint16_t type = kRequestPushRealTime;
    std::memcpy(request.data(), &type, 2);
    std::int16_t count = 0;
    std::memcpy(&count, request.data() + 16, 2);
    const std::uint16_t length = std::uint16_t(request.size());
    packets->push_back(request);
    lengths->push_back(length);
    if (count > 0) {
        type = kRequestQuoteList;
        std::memcpy(request.data(), &type, 2);
        packets->push_back(std::move(request));
        lengths->push_back(length);
    }
    return 0;
}
