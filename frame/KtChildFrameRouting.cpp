// The child frame's message map: its registered messages in table order, typed characters and
// keys, the print and context-help commands, and the "OST_GET_OSTMAIN" requests.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "common/bindings/ApiCompile.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/FrameToolCommands.h"
#include "frame/info/InfoMenuPages.h"
#include "frame/info/InfoModuleOperate.h"
#include "info/InfoOperateRequest.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "platform/base/Text.h"
#include "view/ViewCutPage.h"
#include "frame/session/LoginSession.h"
#include "data/comm/MarketInitQueue.h"

#include <string>

namespace {

constexpr const char* kMsgAllMsgData = "OST_ALL_MSG_DATA";
constexpr const char* kMsgInitData = "OST Init Data";
constexpr const char* kMsgStatusBarToParent = "CKtStatusBarMsgWnd_Send_Parent";
constexpr plat::MsgId kPeriodMessage = 0x464;
constexpr plat::MsgId kPageCommandRelay = 0x465;
constexpr plat::MsgId kArbitrageFormula = 0x790;

// The ranges the page's own menus use for its charts.
constexpr std::uint32_t kHelpModeOption = 0x10000000;
// The lookup window opens on the frame's right and bottom edges.
constexpr std::uint32_t kLookupAnchorFlags = 0x4 | 0x8;
constexpr std::int32_t kLookupValueTrendPage = 16;
constexpr int kTrendViewKind = 4;

// Characters that never open the keyboard lookup.
bool isDroppedCharacter(std::uint32_t ch)
{
    switch (ch) {
    case 13: case 8: case 27: case 9: case 16: case '*': case '/': case '+': case '-': return true;
    default: return false;
    }
}


// The lookup keeps the typed text after the call; it stays until the next character.
std::string& lookupText()
{
    static std::string text;
    return text;
}

bool keyDown(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

// The flags word of a key the frame passes on.
constexpr std::uint32_t kKeyFlagsNotUsed = 0xFFFF0000;

// Passes a key the frame did not take to the active page; 1 when forwarded.
int ForwardKeyToActivePage(int message, int key)
{
    CKtChildFrame* frame = GetCurrentChildFrame(nullptr);
    if (!frame || !frame->exists()) return 0;
    CViewCutPage* page = frame->GetActivePage();
    if (!page || !page->exists() || frame->activeView() == page) return 0;
    frame->setActiveView(page);
    page->setFocus();
    page->OnKeyDownDefault(std::uint32_t(message), std::uint32_t(key), kKeyFlagsNotUsed);
    return 1;
}

// A command range the frame's command handlers take.
template <bool (FrameCommands::*Handler)(std::uint32_t)>
bool RunCommand(CKtChildFrame& frame, std::uint32_t id)
{
    return (frame.Commands().*Handler)(id);
}

} // namespace

plat::LParam CKtChildFrame::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    using Handler = plat::LParam (CKtChildFrame::*)(plat::WParam, plat::LParam);
    struct Entry {
        const char* name;
        Handler handler;
    };
    // Registered messages in table order; null: answered 0 until their handlers come.
    static const Entry kEntries[] = {
        {kMsgAllMsgData, &CKtChildFrame::OnAllMsgData},
        {kMsgCommData, &CKtChildFrame::OnCommData},
        {kMsgInitData, nullptr},
        {kMsgWindowDataExchange, &CKtChildFrame::OnWindowDataExchange},
        {kMsgDownload, &CKtChildFrame::OnDownloadMessage},
        {kMsgCompileData, nullptr},
        {kMsgCompileUpdateData, &CKtChildFrame::OnCompileUpdateData},
        {kMsgCompileDragData, &CKtChildFrame::OnCompileDragData},
        {kMsgGetMain, &CKtChildFrame::OnMainRequest},
        {kMsgDownloadData, &CKtChildFrame::OnDownloadDataMessage},
        {kMsgAllMenu, nullptr},
        {kMsgDownloadOther, nullptr},
        {kMsgInfoDataRequest, nullptr},
        {kMsgMenuSelect, nullptr},
        {kMsgStatusBarToParent, nullptr},
        {kMsgMarketInitStaged, nullptr},
        {kMsgInfoModuleOperate, nullptr},
    };
    if (msg >= plat::kRegisteredMessageFirst) {
        if (msg == plat::registerMessage(kFramePromptFetchedMessage)) {
            OnPromptFetched(w);
            return 0;
        }
        if (msg == plat::registerMessage(kFrameFocusShownViewMessage)) {
            FocusShownView();
            return 0;
        }
        for (const Entry& e : kEntries) {
            if (msg != plat::registerMessage(e.name)) continue;
            if (e.handler) return (this->*e.handler)(w, l);
            if (e.name == kMsgCompileData) {
                // Records and windows are addresses: only a sender in this process passes them.
                if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
                return OnCompileData(std::uintptr_t(w), std::intptr_t(l));
            }
            if (e.name == kMsgAllMenu) return m_commands.OnAllMenuMessage(w, l);
            if (e.name == kMsgMarketInitStaged) return m_session.OnMarketInitStaged(w, l);
            if (e.name == kMsgInfoModuleOperate) return AnswerInfoModuleOperate(*this, msg, w, l);
            if (e.name == kMsgInfoDataRequest) {
                // The buffer is an address: only a sender in this process passes one.
                if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
                PostInfoRequest(reinterpret_cast<void*>(l), int(w));
                return 0;
            }
            return 0;
        }
    }
    switch (msg) {
    case plat::WM_MENUSELECT: return 0;
    case kPeriodMessage: return m_commands.OnPeriodMessage(w, l);
    case kPageCommandRelay: return m_commands.OnPageCommandRelay(w, l);
    case kArbitrageFormula: return m_commands.OnArbitrageFormula(w, l);
    default: return plat::MdiChild::onMessage(msg, w, l);
    }
}

bool CKtChildFrame::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    m_receivedCommands.push_back(id);
    return DispatchCommand(id, true);
}

bool CKtChildFrame::hasCommandHandler(std::uint32_t id) { return DispatchCommand(id, false); }

bool CKtChildFrame::DispatchCommand(std::uint32_t id, bool run)
{
    using Range = bool (*)(CKtChildFrame&, std::uint32_t);
    struct RangeEntry {
        std::uint32_t first, last;
        Range handler;
    };
    // The command ranges in table order; the first that holds the id takes it.
    static const RangeEntry kRanges[] = {
        {kMenuCommandFirst, kMenuCommandLast, [](CKtChildFrame& f, std::uint32_t id) { return f.OnMenuCommandRange(id); }},   {kCmdFeedback, kCmdFrameRangeLast, &RunCommand<&FrameCommands::OnFrameCommand>},
        {kCmdHongKongRangeFirst, kCmdHongKongRangeLast, &RunCommand<&FrameCommands::OnFrameCommand>},       {kCmdSicomQuotes, kCmdForeignQuotesRangeLast, &RunCommand<&FrameCommands::OnFrameCommand>},
        {kCmdFrameListFirst, kCmdFrameListLast, &RunCommand<&FrameCommands::OnFrameCommand>},       {kCmdLayoutRangeFirst, kCmdLayoutRangeLast, &RunCommand<&FrameCommands::OnLayoutCommand>},
        {kCmdFinanceChart, kCmdFinanceRangeLast, &RunCommand<&FrameCommands::OnFinanceCommand>},     {kViewReport, kToolCommandLast, &RunCommand<&FrameCommands::OnToolCommand>},
        {kPageAnalysisFirst, kMenuPageCommandLast, &RunCommand<&FrameCommands::OnPageMenuCommand>},    {kCmdInfoToolRangeFirst, kCmdInfoToolRangeLast, &RunCommand<&FrameCommands::OnInfoToolCommand>},
        {kInfoPageBrowser, kPageTypeInfo, [](CKtChildFrame& f, std::uint32_t id) { return f.OnInfoMenuCommand(id); }},    {kCmdServiceMenuPlaceholder, kCmdServiceMenuLast, &RunCommand<&FrameCommands::OnServiceMenuCommand>},
        {kCmdHkCompositeRankingFirst, kCmdHkCompositeRankingLast, &RunCommand<&FrameCommands::OnToolCommand>},  // the Hong Kong composite rankings
        {kMarketPageDetail, kPageIntradayLast, &RunCommand<&FrameCommands::OnActivePageCommand>},
        {kPageKLineFirst, kCmdGridLines, &RunCommand<&FrameCommands::OnActivePageCommand>},
    };
    using Single = void (*)(CKtChildFrame&);
    struct SingleEntry {
        std::uint32_t id;
        Single handler;
    };
    static const SingleEntry kSingles[] = {
        {kCmdFilePrintPreview, [](CKtChildFrame& f) { f.OnFilePrintPreview(); }},
        {kCmdFilePrint, [](CKtChildFrame& f) { f.OnFilePrint(); }},
        {kHelpFileCommand, [](CKtChildFrame& f) { f.Commands().OnHelpFile(); }},
        {kServicePageCommand, [](CKtChildFrame& f) { f.Commands().OnServicePage(); }},
        {kCmdContextHelp, [](CKtChildFrame& f) { f.OnContextHelp(); }},
        {kCmdLoginAgain, [](CKtChildFrame& f) { f.Login(0); }},
    };
    for (const SingleEntry& e : kSingles) {
        if (e.id != id) continue;
        if (run) e.handler(*this);
        return true;
    }
    // The page's own ids inside the frame's ranges: the market-analysis items, the indicator's
    // line style, the view combinations and the moving-average groups (whose ids the star-field
    // range shares). The active page has them first; the frame's handling is for a frame without.
    static const std::pair<std::uint32_t, std::uint32_t> kPageFirst[] = {
        {kPageAnalysisFirst, kMenuPageCommandLast},
        {kCmdMenuIndicator, kCmdMenuIndicator},
        {kCmdViewCombinationFirst, kChartCmdComboLast},
        {kCmdMaGroups, kChartCmdMaNone},
    };
    for (const auto& [first, last] : kPageFirst) {
        if (id < first || id > last) continue;
        CViewCutPage* page = GetActivePage();
        if (!page) break;
        if (run) page->send(plat::WM_COMMAND, id, 0);
        return true;
    }
    // The upgrade check, the version file and the server manager (30016 and 30021 lie in the
    // main menu's range).
    if (IsDownloadCommand(id)) return !run || Downloads().RouteDownloadCommand(id);
    if (IsInfoMenuPageCommand(id)) return !run || RunInfoMenuPageCommand(*this, id);
    for (const RangeEntry& r : kRanges)
        if (id >= r.first && id <= r.last) return !run || r.handler(*this, id);
    // Taken, nothing happens. Any other command goes on along the route (the main frame's and
    // the application's commands).
    return id == 512 || id == kCmdOnlineHelp || id == kCmdOnlineHelpSpare || (id >= kCmdBlockFileMenuFirst && id <= kCmdAllMenuBlockLast);
}

bool FrameCommandStates::UpdateByRange(plat::CmdUi& ui)
{
    using Update = bool (FrameCommandStates::*)(plat::CmdUi&);
    struct UpdateEntry {
        std::uint32_t first, last;
        Update handler;
    };
    static const UpdateEntry kUpdates[] = {
        {kCmdFileNew, kCmdFilePrintPreview, &FrameCommandStates::OnUpdateFileCommands},   {kMenuCommandFirst, kMenuCommandLast, &FrameCommandStates::OnUpdateCommandRange},
        {kCmdFeedback, kCmdFrameRangeLast, &FrameCommandStates::OnUpdateFrameCommands},  {kCmdHongKongRangeFirst, kCmdHongKongRangeLast, &FrameCommandStates::OnUpdateFrameCommands},
        {kCmdSicomQuotes, kCmdForeignQuotesRangeLast, &FrameCommandStates::OnUpdateFrameCommands},  {kCmdFrameListFirst, kCmdFrameListLast, &FrameCommandStates::OnUpdateFrameCommands},
        {kCmdLayoutRangeFirst, kCmdLayoutRangeLast, &FrameCommandStates::OnUpdateFrameCommands},  {kCmdFinanceChart, kCmdFinanceRangeLast, &FrameCommandStates::OnUpdateFinanceCommand},
        {kViewReport, kToolCommandLast, &FrameCommandStates::OnUpdateToolCommand},    {kInfoPageBrowser, kPageTypeInfo, &FrameCommandStates::OnUpdateInfoMenu},
        {kCmdServiceMenuItemFirst, kCmdServiceMenuLast, &FrameCommandStates::OnUpdateServiceMenu},    {kCmdOnlineHelp, kCmdOnlineHelp, &FrameCommandStates::OnUpdateOnlineHelp},
        {kCmdInfoToolRangeFirst, kCmdInfoToolRangeLast, &FrameCommandStates::OnUpdateInfoToolCommand},
        {kCmdBlockFileMenuFirst, kCmdAllMenuBlockLast, &FrameCommandStates::OnUpdateBlockFileMenu},
        {kMarketPageDetail, kPageIntradayLast, &FrameCommandStates::OnUpdateActivePageCommand},
        {kPageKLineFirst, kCmdGridLines, &FrameCommandStates::OnUpdateActivePageCommand},
    };
    const std::uint32_t id = ui.id();
    for (const UpdateEntry& u : kUpdates)
        if (id >= u.first && id <= u.last) return (this->*u.handler)(ui);
    return false;
}

bool FrameCommands::OnActivePageCommand(std::uint32_t id)
{
    if (CViewCutPage* page = m_frame.GetActivePage()) page->send(plat::WM_COMMAND, id, 0);
    return true;
}

bool FrameCommandStates::OnUpdateActivePageCommand(plat::CmdUi& ui)
{
    CViewCutPage* page = m_frame.GetActivePage();
    return page && page->OnUpdateCommand(ui) != 0;
}

void CKtChildFrame::OnFilePrintPreview()
{
    if (plat::View* view = activeView()) view->send(plat::WM_COMMAND, kCmdFilePrintPreview, 0);
}

void CKtChildFrame::OnFilePrint()
{
    if (plat::View* view = activeView()) view->send(plat::WM_COMMAND, kCmdFilePrint, 0);
}

void CKtChildFrame::OnContextHelp()
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    if (data->HasOptions(kHelpModeOption, 0))
        data->ClearOptions(kHelpModeOption, 0);
    else
        data->SetOptions(kHelpModeOption, 0);
    if (!keyDown(plat::VK_SHIFT) || !data->HasOptions(kHelpModeOption, 0)) return;
    auto* page = dynamic_cast<CViewCutPage*>(activeView());
    if (!page) return;
    const plat::Point pt = plat::getCursorPos();
    page->send(plat::WM_LBUTTONUP, 0, plat::makeLParam(std::uint16_t(pt.x), std::uint16_t(pt.y)));
}

plat::LParam CKtChildFrame::OnAllMsgData(plat::WParam, plat::LParam)
{
    if (!plat::App::instance()) return 0;
    plat::LocalLoop loop;
    return loop.exec();
}

void CKtChildFrame::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (TakeSwallowNextChar()) return;
    const bool alt = keyDown(plat::VK_MENU);
    // Shift is how a capital letter is typed: a code such as "CU0701" keeps its letters.
    const bool capital = ch >= 'A' && ch <= 'Z';
    if (alt || (keyDown(plat::VK_SHIFT) && !capital) || keyDown(plat::VK_CONTROL)) {
        plat::MdiFrame* main = mdiFrame();
        if (alt && main && main->menu()) send(plat::WM_MENUCHAR, ch, 0);
        return;
    }
    if (isDroppedCharacter(ch)) return;
    CApiCompile* api = ApiCompileInstance();
    if (!api) return;
    KeyboardLookupRecord lookup;
    plat::Rect rect = windowRect();
    rect.top = rect.bottom;
    lookup.rect = rect;
    lookup.target = id();
    lookup.flags = kLookupAnchorFlags;
    lookupText() = plat::utf8OfCodePoint(ch);
    ExpressRequest request;
    request.text = lookupText().c_str();
    request.data = &lookup;
    request.kind = kExpressKindKeyboardLookup;
    CKtChildFrame* current = GetCurrentChildFrame();
    CViewCutPage* page = current ? current->GetActivePage() : nullptr;
    request.value = page && page->GetViewKind(nullptr) == kTrendViewKind ? kLookupValueTrendPage : kExpressLookupValue;
    api->OpenExpressIfBound(kExpressCodeLookup, &request);
}

void CKtChildFrame::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    ForwardKeyToActivePage(int(plat::WM_KEYDOWN), int(vk));
    if (vk == plat::VK_RETURN) GetLastDragData().Clear();
}
