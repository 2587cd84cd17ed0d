// The second stage of "Compile Drag Data": a request the frame took shows an instrument or a
// numbered page, fetches the instrument's info item, opens a block, a tip or the broker list,
// or goes on to the page and its panes.
#include "frame/KtChildFrame.h"
#include "common/InfoPaths.h"
#include "host/KeyBindings.h"
#include "host/KeyInput.h"

#include "frame/ChildFrames.h"
#include "frame/FrameWorkspace.h"
#include "host/FrameAppHost.h"
#include "host/Messages.h"
#include "chart/CutTechAnalysis.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/objects/KtRequest.h"
#include "common/InfoIndexFile.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/FormulaLinks.h"
#include "controls/KtDataTip.h"
#include "dialogs/settings/TechUnion.h"
#include "dialogs/tools/DlgBrokerList.h"
#include "common/instruments/StockUserInfo.h"
#include "info/InfoTreePage.h"
#include "info/web/InfoLinks.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/StockLookup.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/requests/FrameRequests.h"
#include "info/web/KtHtmlView.h"
#include "info/ViewInfo.h"
#include "platform/ui/Input.h"
#include "quote/KtGridTable.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "view/views/ViewQuote.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int16_t kPickedBlockClass = 0x1400;

constexpr std::uint32_t kInfoShow = 0x1000;
constexpr std::uint32_t kInfoPageA = 0x1002;
constexpr std::uint32_t kInfoPageB = 0x1005;
constexpr std::uint32_t kInfoPageC = 0x1006;
constexpr std::uint32_t kInfoBlock = 0x1007;
constexpr std::uint32_t kInfoUnion = 0x1008;
constexpr std::uint32_t kInfoCurrentElsewhere = 0x100D;
constexpr std::uint32_t kInfoTip = 0x100E;
constexpr std::uint32_t kInfoBrokers = 0x100F;
constexpr std::uint32_t kInfoTypedCode = 0x1012;
constexpr std::uint16_t kHandleInfoInfoSpecialPath = 0x0502;
constexpr const char* kHandleInfoInfoSpecialKey = "%s特色资讯路径";
constexpr const char* kHandleInfoShanghaiInfo = "上证信息";
constexpr const char* kHandleInfoShenzhenInfo = "深证信息";
constexpr plat::LParam kInfoKeyLParam = 0x1000;
constexpr std::int32_t kHandleInfoBlockParamKind = 130;
constexpr std::uint16_t kHandleInfoUserBlockMarket = 0x8300;
constexpr std::uint16_t kHandleInfoOtherBlockMarket = 0x8200;
constexpr int kHandleInfoTrendKindPage = 4;

bool InfoCtrlHeld() { return plat::getKeyState(plat::VK_CONTROL) < 0; }

// The key of the instrument's info item: Shanghai or Shenzhen, else none.
std::string InfoTreeKeyOf(const StockUserInfo* stock)
{
    if (!stock) return std::string();
    const std::uint16_t market = stock->key.market;
    if ((market & 0xF000) != 0x1000) return std::string();
    return (market & 0x0F00) == 0x0100 ? kHandleInfoShanghaiInfo : kHandleInfoShenzhenInfo;
}

// On the quote table and the analysis reports a picked instrument opens its chart: the table
// has located its row, so Enter on that row opens it as a double click would; an instrument the
// table does not list (the blocks of the hot-block report list none) opens on its own page. A
// block (class 0x1400) stays a table.
void OpenPickedInstrument(CViewCutPage& page, const CodeInfo& code)
{
    StockUserInfo* stock = FindStockByCodeInfo(&code, false);
    if (!stock || MarketClassOf(stock->key.market) == kPickedBlockClass) return;
    CTableBaseWnd* table = page.GetHostedTable();
    CKtGridTable* grid = table ? table->GetGrid() : nullptr;
    const StockUserInfo* focused = grid ? grid->GetFocusRowData() : nullptr;
    if (focused && focused->key == stock->key) {
        grid->send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
        return;
    }
    page.OpenCodePage(stock, true);
}

} // namespace

plat::LParam CKtChildFrame::HandleInfoRequest(std::uint32_t kind, void* data)
{
    plat::Window* view = GetActiveViewEx();
    if (kind == kInfoCurrentElsewhere) {
        if (!view) {
            if (dynamic_cast<CKtHtmlView*>(GetFirstView())) OpenStockInNewFrame(*this, nullptr);
            return 0;
        }
        auto* quote = dynamic_cast<CViewQuote*>(view);
        if (!quote || (quote->GetViewKind(nullptr) != 4 && quote->GetViewKind(nullptr) != 5)) {
            OpenStockInNewFrame(*this, GetActivePage());
            return 0;
        }
    }
    // A tab-manager page takes no request; none of its kind is made here yet.
    auto* record = static_cast<DragDataInfo*>(data);
    auto* page = dynamic_cast<CViewCutPage*>(view);
    switch (kind) {
    case kInfoShow: {
        if (!record) return 0;
        SetLastDragData(record);
        const std::string text = record->GetText();
        const int n = std::atoi(text.c_str());
        if (n >= 71 && n <= 76) {
            OnInfoMenuCommand(std::uint32_t(-n));
            return 1;
        }
        if (n == 15) {
            const StockUserInfo* stock = GetCurrentCode();
            const std::string key = InfoTreeKeyOf(stock);
            std::string title;
            std::string section;
            FindTreeItemLink(kInfoTreeFile, 0, &title, &section, key.c_str());
            const std::uint8_t serial = NextRequestSerial(1);
            auto request = LoadLocalInfoData(stock ? &stock->key : nullptr, serial, kHandleInfoInfoSpecialPath,
                                             kHandleInfoInfoSpecialKey, 0, nullptr, section, title, kInfoTreeFile);
            if (request && !request->empty()) {
                KeepInfoListSerial(serial);
                PostRequest(request->data(), int(request->size()), 1, 0);
            }
            return 1;
        }
        if (auto* info = dynamic_cast<CViewInfo*>(view)) {
            if (text.empty()) {
                info->RunKeyCommand(KeyCommand::Open, kInfoKeyLParam);
                return 1;
            }
            // A typed number the page presses as its function key goes to the page's viewer.
            const bool twoDigits = text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
                                   std::isdigit(static_cast<unsigned char>(text[1]));
            const int number = twoDigits ? (text[0] - '0') * 10 + (text[1] - '0') : 0;
            if (TypedNumberCommandFor(info->PageKeyContext(), number) == KeyCommand::PressKey) {
                view->send(plat::WM_KEYDOWN, FunctionKeyOfNumber(number), 0);
                return 1;
            }
        }
        const FormulaParamInfo* current = GetActiveViewCode();
        if (!current || !page) return plat::LParam(id());
        const CodeInfo code = CodeInfo::fromBytes(record->code);
        // With Ctrl the picked instrument is laid over the page's chart (键盘精灵+Ctrl); the page
        // keeps its own instrument, so F5 or F10 after it still act on what the page shows.
        if (InfoCtrlHeld()) {
            OverlayOnPage(page, FindStockByCodeInfo(&code, false));
            return 0;
        }
        // The typed text and the picked instrument are the typed input that the page's F9 below
        // runs on; a typed number comes without an instrument and leaves the page's code alone.
        SetKeyInputBuffer(text);
        if (!code.codeText().empty()) {
            SetKeyInputCode(code);
            FormulaParamInfo copy = *current;
            copy.market = code.market;
            std::memcpy(copy.code, record->code + 2, sizeof copy.code);
            page->SetCurrentCode(&copy);
        }
        page->RunKeyCommand(KeyCommand::TypedCommand, kInfoKeyLParam);
        if (page->exists() && ShowsAReport(*page) && text.empty() &&
            !code.codeText().empty())
            OpenPickedInstrument(*page, code);
        return plat::LParam(id());
    }
    case kInfoPageA:
    case kInfoPageB:
    case kInfoPageC: {
        if (!page) return 0;
        std::vector<CViewCutPage*>* panes = GetFramePanes(page);
        if (!panes) return 0;
        const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
        for (CViewCutPage* pane : std::vector<CViewCutPage*>(*panes))
            if (pane && pane != page && pane->exists() &&
                pane->send(drag, plat::WParam(kind), reinterpret_cast<plat::LParam>(data)) != 0)
                return 1;
        const bool taken = page->send(drag, plat::WParam(kind), reinterpret_cast<plat::LParam>(data)) != 0;
        // The technical-analysis pane of a K-line page shows the dropped item at once.
        if (page->GetViewKind(nullptr) == kHandleInfoTrendKindPage) page->InvalidateObject(page->GetTrendPane(kHandleInfoTrendKindPage));
        return taken ? 1 : 0;
    }
    case kInfoBlock: {
        if (!page) return 1;
        if (!record) return 1;
        FormulaParamInfo param;
        param.first = kHandleInfoBlockParamKind;
        const std::string name = record->GetText();
        param.SetName(name);
        // The table reads a block's class from the record's second word.
        param.second = BlockNameExists(name) ? kHandleInfoUserBlockMarket : kHandleInfoOtherBlockMarket;
        page->OpenCodeInPage(&param, 0, 1);
        return 1;
    }
    case kInfoUnion: {
        // The request carries the name of a stored combination, no record.
        const auto* name = static_cast<const char*>(data);
        if (!page || !name) return 1;
        OstWizardList panes;
        // A page without a pane shows nothing: a name that stores none changes nothing.
        if (ParseTechUnionList(name, panes) <= 0) return 1;
        SendPanesToPage(page, panes);
        if (auto* tech = dynamic_cast<CCutTechAnalysis*>(page->GetTrendPane(kHandleInfoTrendKindPage))) {
            tech->LineOptions().ReadGridLineOption();
            tech->LineOptions().ReadTimeLineOption();
            page->RefreshPage(0, 0);
        }
        return 1;
    }
    case kInfoTip: {
        if (!data) return 0;
        // A record whose second and third words are the title and the tip text.
        const auto* words = static_cast<const std::string* const*>(data);
        const std::string* title = words[1];
        const std::string* tip = words[2];
        if (tip && !tip->empty()) ShowDataTipInfo(0, 0, title ? *title : std::string(), *tip, 0, 0);
        return 0;
    }
    case kInfoBrokers: {
        // The record is the seat number: four characters, terminated or not.
        const char* seat = static_cast<const char*>(data);
        if (!seat) return -1;
        return ShowBrokerSeat(this, std::string(seat, strnlen(seat, 4)));
    }
    case kInfoTypedCode: {
        if (!record || record->params.name[0] != '\0') return -1;
        const CodeInfo code = CodeInfo::fromBytes(record->code);
        if (code.codeText().empty()) return -1;
        if (!IsStockMarketCode(code.market)) {
            OnCompileDragData(kInfoShow, reinterpret_cast<plat::LParam>(record));
            return -1;
        }
        SetLastDragData(record);
        const int type = OuterRequests().ViewTypeOfCode(int(kInfoShow), record->GetText());
        CKtChildFrame* frame = type == -1 ? nullptr : OpenChildFrame(std::uint16_t(type), nullptr, 1, &GetLastDragData());
        return frame ? frame->HandleInfoRequest(kInfoShow, record) : 0;
    }
    default:
        return 0;
    }
}
