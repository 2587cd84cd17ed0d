// What a page does with the typed input when it is confirmed (F9): quick numbers, function-key
// numbers, the user's blocks, or an instrument for the active page.
#include "host/Messages.h"
#include "view/ViewCutPage.h"

#include "view/CodeLink.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketCode.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/KeyInput.h"
#include "host/QuickNumbers.h"
#include "platform/ui/Input.h"
#include "quote/KtGridTable.h"
#include "common/instruments/MarketClass.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/SplitterWindow.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "host/PageKinds.h"
#include "view/core/PageOpenServices.h"
#include "common/instruments/MarketGroup.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr int kTypedNothing = 0;
constexpr int kTypedOwnRecord = 1;
constexpr int kTypedTrendReport = 6;
constexpr int kTypedTrendReportRange = 66;
constexpr int kTypedInfoPage = 71;
constexpr int kTypedInfoQuick = 76;
constexpr int kTypedMultiChart = 86;
constexpr int kTypedSplitterTook = 240;
constexpr int kTypedTradeDetail = 241;
constexpr int kTypedPriceTable = 242;
constexpr int kTypedPostedKey = 1024;

constexpr std::int32_t kTypedBlockShown = 0x8300;
constexpr std::int32_t kTypedBlockOther = 0x8200;
constexpr std::int32_t kTypedBlockReport = 0x8100;
constexpr std::int32_t kTypedInfoPeriod = 96;
constexpr int kTypedBlockClass = 0x1400;
constexpr int kTypedFirstBlock = 51;
constexpr int kTypedLastBlock = 58;
constexpr int kTypedUserBlocks = 1;
constexpr plat::LParam kTypedPostedKeyFlags = plat::LParam(0xFFFF0000u);

// The value of the leading digits; 0 when the text starts with something else.
int TypedValue(const std::string& text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > 100000000) break; // longer inputs are codes, not numbers
        value = value * 10 + (c - '0');
    }
    return value;
}

bool TypedPlainCode(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}


bool TypedIndexKind(int kind)
{
    return (kind >= kPageKindIndexFirst && kind <= kPageKindIndexLast) || kind == kPageKindIndexOther;
}

// The kind a fresh record takes for an instrument: its index id, an intraday chart for codes
// that are no index of the stock exchanges.
void TypedFreshKind(formula::FormulaParamInfo& record, const StockUserInfo* stock)
{
    record.first = GetIndexId(&stock->key);
    if (TypedIndexKind(record.first) && !IsStockMarketCode(stock->key.market)) record.first = kPageKindIntraday;
    if (record.first == kPageKindIntraday) record.second = kPagePeriodIntraday;
}

// The typed F5 or F8 offered to an enclosing splitter in the special state; true when it took it.
bool TypedSplitterTakes(CViewCutPage* page, std::uint32_t key)
{
    if (!page->IsSpecialState()) return false;
    auto* splitter = dynamic_cast<plat::SplitterWindow*>(page->parent());
    if (!splitter) return false;
    plat::Msg msg;
    msg.message = plat::WM_KEYDOWN;
    msg.wParam = key;
    return splitter->send(plat::registerMessage(kMsgOstParent), plat::WParam(page), plat::LParam(&msg)) != 0;
}

} // namespace

int CViewCutPage::RunTypedCommand()
{
    if (plat::getKeyState(plat::VK_CONTROL) < 0) return kTypedNothing;
    PageFrame* frame = GetPageFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    formula::FormulaParamInfo* activeRecord = active ? active->GetCurrentCode() : nullptr;
    if (!activeRecord) return kTypedNothing;
    const std::string text = GetKeyInputBuffer();
    const int n = int(text.size());
    const int c = TypedValue(text);
    PageOpenServices& services = GetPageOpenServices();

    if (n == 1) {
        if (c == 0) {
            auto* web = dynamic_cast<plat::MdiChild*>(PageFrameWindow(services.OpenPageFrame(kWebPageViewType, true)));
            plat::Window* main = web ? web->mdiFrame() : nullptr;
            if (!main) return kTypedOwnRecord;
            web->bringToTop();
            return kWebPageViewType;
        }
        formula::FormulaParamInfo record;
        if (!MapQuickNumber(&record, c)) return kTypedNothing;
        OpenTrendReport(&record, 0, true);
        ClearKeyInput();
        return kTypedTrendReport;
    }

    if (n == 2 || n == 4) {
        if (c >= kTypedFirstBlock && c <= kTypedLastBlock) {
            std::vector<std::string> blocks;
            EnumBlocks(kTypedUserBlocks, &blocks);
            // A number past the list names no block.
            const std::size_t index = std::size_t(c - kTypedFirstBlock);
            if (blocks.empty() || index >= blocks.size() || blocks[index].empty()) return kTypedNothing;
            const std::string& name = blocks[index];
            m_currentCode.SetName(name);
            m_currentCode.first = kPageKindBlock;
            m_currentCode.second = BlockNameExists(name) ? kTypedBlockShown : kTypedBlockOther;
            ++m_currentCode.market;
            return kTypedOwnRecord;
        }
        int result = kTypedOwnRecord;
        switch (TypedNumberCommandFor(PageKeyContext(), c)) {
        case KeyCommand::TradeDetail:
            result = kTypedTradeDetail;
            break;
        case KeyCommand::PriceTable:
            result = kTypedPriceTable;
            break;
        case KeyCommand::Swallow:
            return kTypedNothing;
        case KeyCommand::PressKey:
            if (TypedSplitterTakes(this, FunctionKeyOfNumber(c))) return kTypedSplitterTook;
            post(plat::WM_KEYDOWN, FunctionKeyOfNumber(c), kTypedPostedKeyFlags);
            return kTypedPostedKey;
        case KeyCommand::MyBlock:
            result = OnKeyMyBlock(nullptr);
            break;
        case KeyCommand::PrevPeriod:
            result = OnKeyPrevPeriod(nullptr, 0, 0);
            break;
        case KeyCommand::NextPeriod:
            if (TypedSplitterTakes(this, FunctionKeyOfNumber(c))) return kTypedSplitterTook;
            result = OnKeyNextPeriod(nullptr, 0, 0);
            break;
        case KeyCommand::StockInfo:
            result = OnKeyStockInfo(nullptr);
            break;
        default: {
            formula::FormulaParamInfo record;
            if (!MapQuickNumber(&record, c)) break;
            if (c == 31 || (c >= 60 && c <= 70)) {
                OpenTrendReport(&record, 0, true);
                result = kTypedTrendReportRange;
            } else if (c >= 71 && c <= 76) {
                OpenInfoPage(&record);
                RedrawContent();
                result = kTypedInfoQuick;
            } else if ((c >= 80 && c <= 90) || (c / 100 >= 80 && c / 100 <= 90)) {
                OpenLinkedMultiChart(&record);
                result = kTypedMultiChart;
            }
            break;
        }
        }
        ClearKeyInput();
        return result;
    }

    // Any other input names an instrument.
    StockUserInfo* stock = FindKeyInputStock();
    if (!stock && TypedPlainCode(text)) {
        stock = FindStockByCodeText(text, 0, kFindByPinyin, true);
        if (!stock) stock = FindStockByCodeText(text, 0, kFindByName, true);
    }
    if (!stock) {
        ClearKeyInput();
        return kTypedNothing;
    }
    if (MarketClassOf(stock->key.market) == kTypedBlockClass) {
        m_currentCode.first = kPageKindBlock;
        m_currentCode.second = BlockNameExists(stock->name) ? kTypedBlockShown : kTypedBlockOther;
        m_currentCode.SetName(stock->name);
        PutStockCode(m_currentCode, stock);
        ++m_currentCode.market;
        ClearKeyInput();
        return kTypedOwnRecord;
    }
    const int activeKind = activeRecord->first;
    if (activeKind == kPageKindBlock) {
        PutStockCode(m_currentCode, stock);
        m_currentCode.second = kTypedBlockReport;
        std::fill(std::begin(m_currentCode.params), std::end(m_currentCode.params), std::int16_t(0));
        ExpandMarketGroup(&m_currentCode);
        OpenTrendReport(&m_currentCode, 0, true);
        if (CTableBaseWnd* table = active->GetHostedTable())
            if (CKtGridTable* grid = table->GetGrid()) grid->pageTable.Locate(FindStockByCodeInfo(&stock->key, false));
        ClearKeyInput();
        return kTypedTrendReport;
    }
    if (activeKind == kPageKindInfo) {
        if (activeRecord->second == kInfoPageBrowser) {
            if (!active->ShowStock(stock, 1, 0, 0)) {
                PageFrame* quote = services.OpenPageFrame(kPageTypeQuote, true);
                if (CViewCutPage* page = quote ? quote->GetActivePage() : nullptr) {
                    formula::FormulaParamInfo record;
                    PutStockCode(record, stock);
                    TypedFreshKind(record, stock);
                    page->CreateViewObjects(&record, 1, 1, 0, 0);
                    page->RecalcPageLayout(plat::Rect{}, -1);
                    page->RedrawContent();
                }
            }
            ClearKeyInput();
            return kInfoPageBrowser;
        }
        formula::FormulaParamInfo record = *activeRecord;
        PutStockCode(record, stock);
        record.second = kTypedInfoPeriod;
        OpenInfoPage(&record);
        CodeLink::SelectCode(this, kSelectCodeByKey, stock);
        ClearKeyInput();
        return kTypedInfoPage;
    }
    const bool index = IsStockMarketCode(stock->key.market);
    switch (activeKind) {
    case kPageKindIndexKLine:
        m_currentCode.first = index ? kPageKindIndexKLine : kPageKindKLine;
        m_currentCode.second = activeRecord->second;
        break;
    case kPageKindKLine:
        if (index) {
            m_currentCode.first = kPageKindIndexKLine;
            m_currentCode.second = activeRecord->second;
        }
        break;
    case kPageKindIntraday:
        if (index) m_currentCode.first = GetIndexId(&stock->key);
        break;
    case kPageKindIndexOther:
        if (!index) {
            m_currentCode.first = kPageKindIntraday;
            m_currentCode.second = kPagePeriodIntraday;
        }
        break;
    default:
        TypedFreshKind(m_currentCode, stock);
        break;
    }
    PutStockCode(m_currentCode, stock);
    ClearKeyInput();
    return kTypedOwnRecord;
}
