#include "view/ViewSuspensionPage.h"

#include "chart/CutTechAnalysis.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "view/FloatWatchCodes.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "view/ViewUserDefIndex.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewMutiInfo.h"
#include "platform/base/ClassRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMultiLayoutOption = 0x664B;
constexpr std::uint32_t kSpCombinedFlags = 1;
constexpr std::uint16_t kSpBlockClass = 0x300;
constexpr const char* kSpBlockName = "自选板块";
constexpr std::uint16_t kSpFallbackMarket = 0x8100;
constexpr const char* kSpFallbackCode = "USD";
constexpr std::size_t kSpCodeLength = 6;

struct BoardEntry {
    std::uint16_t market;
    const char* code;
};
constexpr BoardEntry kDefaultBoard[CViewSuspensionPage::kBoardEntries] = {
    {0x8100, "USD"},    {0x8100, "USDCNY"}, {0x5C00, "XAU"},    {0x5401, "CONC"},
    {0x5C00, "XAG"},    {0x5132, "FTSE"},   {0x8100, "GBPUSD"}, {0x5900, "AUT+D"},
    {0x5900, "AGT+D"},  {0x5210, "LMCI"},   {0x8100, "USDCAD"}, {0x8100, "EURUSD"},
    {0x5700, "OILC"},   {0x8100, "USDJPY"}, {0x8100, "USDHKD"}, {0x8100, "USDRUB"},
};

std::string PanelFilePath() { return GetUserDataPath(kFolderSetting) + CViewSuspensionPage::kPanelFile; }

// "1" shows the panel; a missing or empty value counts as 1.
bool LeftPanelSetting()
{
    std::string value;
    if (!GetPublicData()->ReadIniString(CViewSuspensionPage::kPanelSection, CViewSuspensionPage::kPanelKey, value,
                                        PanelFilePath(), ""))
        return true;
    return std::atol(value.c_str()) != 0;
}

} // namespace

void RegisterFloatingViewClasses()
{
    static const bool done = [] {
        plat::ClassRegistry::add<plat::View, CViewUserDefIndex>("CViewUserDefIndex");
        plat::ClassRegistry::add<plat::View, CViewSuspensionPage>("CViewSuspensionPage");
        plat::ClassRegistry::add<plat::View, CViewMutiInfo>("CViewMutiInfo");
        plat::ClassRegistry::add<plat::View, CViewMulti>("CViewMulti");
        return true;
    }();
    (void)done;
}

std::string CViewSuspensionPage::BoardFilePath() { return GetUserDataPath(kFolderSetting) + kBoardFile; }

CViewSuspensionPage::CViewSuspensionPage() = default;

CViewSuspensionPage::~CViewSuspensionPage() { destroy(); }

CViewMutiInfo* CViewSuspensionPage::GetLeftPane() const
{
    return dynamic_cast<CViewMutiInfo*>(plat::Window::fromId(m_leftPane));
}

CViewMulti* CViewSuspensionPage::GetRightPane() const { return dynamic_cast<CViewMulti*>(plat::Window::fromId(m_rightPane)); }

plat::View* CViewSuspensionPage::GetQuoteView() const { return GetRightPane(); }

int CViewSuspensionPage::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    LoadCodeList();
    return 0;
}

plat::LParam CViewSuspensionPage::OnCommData(plat::WParam w, plat::LParam l)
{
    OnAcceptData(int(w), reinterpret_cast<const CommEventRecord*>(l));
    return 0;
}

int CViewSuspensionPage::OnAcceptData(int code, const CommEventRecord* record)
{
    if (CViewMulti* right = GetRightPane()) right->OnCommData(plat::WParam(code), reinterpret_cast<plat::LParam>(record));
    return 0;
}

void CViewSuspensionPage::onSize(std::uint32_t type, int cx, int cy)
{
    ST_SplitterWnd* splitter = Split().Get();
    if (!splitter || !splitter->exists()) return;
    splitter->moveWindow(DeviceViewRect(), false);
    SetColumnWidths(IsLeftPanelVisible() ? kLeftWidth : 0);
}

void CViewSuspensionPage::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    const plat::Rect view = DeviceViewRect();
    const int W = view.width();
    const int H = view.height();
    if (Split().Get()) {
        SetColumnWidths(LeftPanelSetting() ? kLeftWidth : 0);
        return;
    }
    RegisterFloatingViewClasses();
    auto splitter = std::make_unique<ST_SplitterWnd>();
    if (!splitter->CreateStatic(this, 1, 2, plat::WS_CHILD | plat::WS_VISIBLE, kSplitterId)) {
        if (splitter->exists()) splitter->destroy();
        return;
    }
    plat::Color bar = 0xFFFFFF;
    if (const ColorProperty* frame = GetPublicData()->FindColorEntry(kChartFrameColourName)) bar = frame->crColor;
    splitter->SetSplitStyle(kSplitStyleFloating, &bar, 0xFFFFFF);
    splitter->moveWindow(view, false);
    splitter->CreateView(0, 0, "CViewMutiInfo", plat::Size{kLeftWidth, H}, nullptr);
    splitter->CreateView(0, 1, "CViewMulti", plat::Size{std::max(0, W - kLeftWidth), H}, nullptr);
    plat::Window* left = splitter->GetPaneAt(0, 0);
    plat::Window* right = splitter->GetPaneAt(0, 1);
    m_leftPane = left ? left->id() : 0;
    m_rightPane = right ? right->id() : 0;
    Split().Slot() = std::move(splitter);
    Split().Get()->RecalcLayout();
    SetupPanes();
}

plat::Rect CViewSuspensionPage::DeviceViewRect()
{
    // The view rectangle is in logical units; the splitter and its columns are placed in pixels,
    // or a zoomed page pushes its right column and bottom row past its edges.
    plat::Rect view;
    GetViewRect(&view);
    LPtoDPRect(&view);
    if (view.width() <= 0 && view.height() <= 0) view = clientRect();
    return view;
}

void CViewSuspensionPage::SetColumnWidths(int left)
{
    ST_SplitterWnd* splitter = Split().Get();
    if (!splitter) return;
    const plat::Rect view = DeviceViewRect();
    splitter->setColumnInfo(0, left, 0);
    splitter->setColumnInfo(1, std::max(0, view.width() - left), 0);
    splitter->RecalcLayout();
}

void CViewSuspensionPage::SetupPanes()
{
    CViewMulti* right = GetRightPane();
    if (!right) return;
    StockUserInfo* first = m_codeList.empty() ? nullptr : m_codeList.front();
    if (!first) {
        const CodeInfo usd(kSpFallbackMarket, kSpFallbackCode);
        first = FindStockByCodeInfo(&usd, false);
    }
    formula::FormulaParamInfo record;
    if (first) {
        record.market = first->key.market;
        std::memcpy(record.code, first->key.code, sizeof record.code);
    }
    record.market = kSpBlockClass;
    const std::string block(kSpBlockName);
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, block.data(), std::min(block.size(), sizeof record.name - 1));
    int rows = 0, cols = 0;
    std::string layout = "2*2";
    if (OstSettingProperty* option = GetPublicData()->LookupSetting(kMultiLayoutOption)) layout = option->strValue;
    const std::size_t star = layout.find('*');
    if (star != std::string::npos) {
        rows = std::atoi(layout.substr(0, star).c_str());
        cols = std::atoi(layout.substr(star + 1).c_str());
    }
    const std::size_t wanted = std::size_t(std::max(0, rows) * std::max(0, cols));
    m_paneCodes.assign(m_codeList.begin(), m_codeList.begin() + std::ptrdiff_t(std::min(wanted, m_codeList.size())));
    std::vector<StockUserInfo*> instruments = m_paneCodes;
    right->SetLayout("CViewMulti", kCmdMultiStock, &record, &instruments);
    SetColumnWidths(LeftPanelSetting() ? kLeftWidth : 0);
    right->ResetFirstPane();
    right->SetFloatingBoard(true);
    right->SetFloatingList(this);
}

void CViewSuspensionPage::Reload()
{
    LoadCodeList();
    SetupPanes();
}

bool CViewSuspensionPage::WriteDefaultBoard()
{
    std::vector<std::pair<std::string, std::string>> markets, codes;
    for (int i = 0; i < kBoardEntries; ++i) {
        const std::string key = std::to_string(i + 1);
        markets.emplace_back(key, std::to_string(kDefaultBoard[i].market));
        codes.emplace_back(key, kDefaultBoard[i].code);
    }
    const std::string file = BoardFilePath();
    // A fresh settings folder has no UserSeting/ yet: the first page makes it.
    plat::makeDirs(plat::folderOf(file));
    return plat::profile::replaceSection(kMarketSection, markets, file) &&
           plat::profile::replaceSection(kCodeSection, codes, file);
}

void CViewSuspensionPage::ReadBoard(bool defaults)
{
    const std::string file = BoardFilePath();
    for (int i = 0; i < kBoardEntries; ++i) {
        CodeInfo code;
        if (defaults) {
            code = CodeInfo(kDefaultBoard[i].market, kDefaultBoard[i].code);
        } else {
            const std::string key = std::to_string(i + 1);
            const std::string market = plat::profile::readString(kMarketSection, key, "", file);
            const std::string text = plat::profile::readString(kCodeSection, key, "", file);
            // The market word is kept in its low 16 bits: 33024 and -32512 are both 0x8100.
            code = CodeInfo(std::uint16_t(std::atol(market.c_str()) & 0xFFFF), text.substr(0, kSpCodeLength));
        }
        if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) m_codeList.push_back(stock);
    }
}

void CViewSuspensionPage::LoadCodeList()
{
    m_codeList.clear();
    const std::string file = BoardFilePath();
    if (!plat::profile::readString(kMarketSection, "1", "", file).empty()) {
        ReadBoard(false);
        return;
    }
    // A board that cannot be written is read from the defaults themselves, once.
    const bool written = WriteDefaultBoard() && !plat::profile::readString(kMarketSection, "1", "", file).empty();
    ReadBoard(!written);
}

bool CViewSuspensionPage::IsLeftPanelVisible()
{
    CViewMutiInfo* left = GetLeftPane();
    if (!left) return true;
    plat::Rect rect;
    left->GetViewRect(&rect);
    if (rect.width() <= 0 && rect.height() <= 0) rect = left->clientRect();
    return rect.width() > 0 && rect.height() > 0;
}

void CViewSuspensionPage::ShowLeftPanel(bool show)
{
    if (!Split().Get()) return;
    SetColumnWidths(show ? kLeftWidth : 0);
    GetPublicData()->WriteIniString(kPanelSection, kPanelKey, IsLeftPanelVisible() ? "1" : "0", PanelFilePath(), "");
}

void CViewSuspensionPage::RequestData()
{
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    std::vector<StockUserInfo*> stocks;
    CViewMutiInfo* left = GetLeftPane();
    if (left && left->HasMode(CViewMutiInfo::kModeFloatQuotes)) {
        if (CViewUserDefIndex* floating = left->GetFloatQuoteView()) {
            int length = 0;
            std::uint8_t* request = floating->BuildRequest(nullptr, serial, &length, 0, 0, &buffers, &lengths);
            if (request && length > 0) {
                buffers.insert(buffers.begin(), request);
                lengths.insert(lengths.begin(), std::uint16_t(length));
            }
            CViewUserDefIndex::AppendItemStocks(&stocks);
        }
    }
    if (CViewMulti* right = GetRightPane()) {
        int length = 0;
        std::uint8_t* request = right->BuildRequest(nullptr, serial, &length, 0, 0, &buffers, &lengths);
        if (request && length > 0) {
            buffers.insert(buffers.begin(), request);
            lengths.insert(lengths.begin(), std::uint16_t(length));
        }
        for (StockUserInfo* s : right->GetInstrumentList()) stocks.push_back(s);
    }
    AddFloatPanelCodes(GetChildFrame(), &stocks);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* s : stocks)
        if (s) codes.push_back(s->key);
    std::vector<KtRequestBuffer> packets;
    std::vector<std::uint16_t> sizes;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        packets.emplace_back(buffers[i], buffers[i] + lengths[i]);
        sizes.push_back(lengths[i]);
    }
    if (!packets.empty()) BuildCombinedRequest(serial, packets, sizes, codes, false, kSpCombinedFlags, 0, 0, nullptr);
}

void RebuildPageFloatItems(plat::Window* page)
{
    auto* board = dynamic_cast<CViewSuspensionPage*>(page);
    CViewMutiInfo* left = board ? board->GetLeftPane() : nullptr;
    CViewUserDefIndex* floating = left ? left->GetFloatQuoteView() : nullptr;
    if (!floating) return;
    floating->RebuildItems();
    floating->LayoutSlots();
}

void RebuildFloatItemsOfPage(plat::Window* page)
{
    if (auto* floating = dynamic_cast<CViewUserDefIndex*>(page)) floating->RebuildItems();
    else RebuildPageFloatItems(page);
}

void ReloadMultiChartTechPanes()
{
    for (CViewMulti* pane : CViewMulti::GetPaneList()) {
        if (!pane || !pane->exists() || pane->GetViewKind(nullptr) != 4) continue;
        auto* tech = dynamic_cast<CCutTechAnalysis*>(pane->GetSubFigure());
        if (!tech) continue;
        // The refresh mark is the chart's forced reload: its own instrument again loads anew.
        tech->PageSwitch().SetRefreshMark(1);
        tech->ChangeStock(tech->GetStock());
    }
}
