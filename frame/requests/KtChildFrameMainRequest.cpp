// "OST_GET_OSTMAIN" at the child frame: the numbered requests of other windows, the formula
// library and the session, and the refresh requests after a connection.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "host/KeyBindings.h"
#include "host/FrameAppHost.h"
#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/ConnectionAddress.h"
#include "common/instruments/KtBourseInfo.h"
#include "data/store/DataManagerBase.h"
#include "dialogs/accounts/DlgByebye.h"
#include "dialogs/trading/DlgHQAlarmList.h"
#include "view/FloatWatchCodes.h"
#include "frame/FrameServices.h"
#include "frame/KtChildFrameMap.h"
#include "frame/download/DownloadMessages.h"
#include "frame/requests/FrameRequests.h"

#include "host/DialogOpeners.h"
#include "info/dialogs/NalStockYjbg.h"
#include "frame/requests/KeyboardOrder.h"
#include "frame/session/LoginSession.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "quote/KtGridTable.h"
#include "platform/ui/Ipc.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"

#include <cstring>

namespace {

constexpr const char* kMainReqNoMainWindowText = "系统启动不正常,调入主窗口失败!";
constexpr const char* kMainReqOptionSectionName = "选项";
constexpr const char* kMainReqPromptUrlKeyName = "弹出框请求_URL";
constexpr const char* kMainReqAlarmSection = "行情预警";
constexpr const char* kMainReqAlarmKey = "Alarm";
constexpr std::uint16_t kMainReqRequestReportInfoPath = 0x0502;
constexpr const char* kMainReqReportInfoPathKey = "%s报表资讯路径";
constexpr const char* kMainReqInfoPathFile = "infopath.ini";
constexpr std::size_t kMainReqInfoPathClearAt = 20;
constexpr std::size_t kMainReqInfoPathClearSize = 16;
constexpr std::uint32_t kMainReqRefreshSendFlags = 2;
constexpr std::uint32_t kMainReqAlarmSendFlags = 1;
constexpr int kMainReqByebyeCount = 1000000;
constexpr int kMainReqStockReportMode = 3;
constexpr std::uint16_t kMainReqDefaultMarket = 0x1100;

bool FrameRequestIsViewType(const CKtChildFrame* frame, int type)
{
    return frame && (frame->IsViewType(std::uint16_t(type)) || frame->GetViewTypeId() == type);
}

// The open frame of a view type, without making one.
CKtChildFrame* FindOpenFrameOfType(int type)
{
    for (CKtChildFrame* frame : GetChildFrameList())
        if (frame && frame->exists() && FrameRequestIsViewType(frame, type)) return frame;
    return nullptr;
}

void AppendRequestPacket(PagePacketList& packets, const std::uint8_t* data, int length, bool first)
{
    if (!data || length <= 0) return;
    std::vector<std::uint8_t> packet(data, data + length);
    if (first)
        packets.insert(packets.begin(), std::move(packet));
    else
        packets.push_back(std::move(packet));
}

// The report-info-path request with its 16 bytes at 20 cleared, first in the lists.
void AddReportInfoPathRequest(PagePacketList& packets, std::uint8_t serial, const CodeInfo* code)
{
    auto request = LoadLocalInfoData(code, serial, kMainReqRequestReportInfoPath, kMainReqReportInfoPathKey, 0, nullptr, "", "",
                                     kMainReqInfoPathFile);
    if (!request || request->size() < kMainReqInfoPathClearAt + kMainReqInfoPathClearSize) return;
    std::memset(request->data() + kMainReqInfoPathClearAt, 0, kMainReqInfoPathClearSize);
    packets.insert(packets.begin(), std::move(*request));
}

// Floating-watch requests and the page codes, sent as one combined request; false when it
// was not sent.
bool SendFrameCombined(CKtChildFrame& frame, PagePacketList& packets, std::uint8_t serial, std::uint32_t flags,
                       bool onlyWithWatch)
{
    const int watch = LoadFloatWatchCodes(packets);
    if (onlyWithWatch && watch <= 0) return false;
    std::vector<StockUserInfo*> stocks;
    frame.BuildPageCodes(&stocks, -1, nullptr, nullptr);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.push_back(stock->key);
    std::vector<std::uint16_t> lengths;
    for (const auto& p : packets) lengths.push_back(std::uint16_t(std::min<std::size_t>(p.size(), 0xFFFF)));
    return BuildCombinedRequest(serial, packets, lengths, codes, false, flags, 0, 0, nullptr);
}

std::string AlarmSettingFile(const std::string& name) { return GetUserDataPath(kFolderSetting) + name; }

} // namespace

// --- the windows of other parts ---
bool FrameRequestWindows::IsAlarmListOpen() { return IsAlarmListAlive(); }
void FrameRequestWindows::CreateAlarmList(CKtChildFrame* frame)
{
    // One list for the process, kept while its window lives.
    static std::unique_ptr<CDlgHQAlarmList> list;
    static CDlgHQAlarmList* slot = nullptr;
    if (list && slot == list.get() && plat::isWindow(list->id())) return;
    list = std::make_unique<CDlgHQAlarmList>(frame, &slot);
    if (!list->Create()) {
        list.reset();
        WriteRunLog("预警列表: 窗口未能建立");
        return;
    }
    SetAlarmListWindow(list->id());
    // The armed alarms' quotes are asked for once the window can name them.
    if (frame && frame->exists()) frame->OnCompileData(CDlgHQAlarmList::kFrameSubscribe, -1);
}
void FrameRequestWindows::ShowUserGrade(CKtChildFrame* frame) { OpenDialog("ShowUserGradeDialog", frame, true); }
int FrameRequestWindows::ShowByebye(const std::string& text, int count, int flag, int* checkValue)
{
    CDlgByebye prompt(text, count, 0, GetMainFrameWindow());
    prompt.m_nNoPrompt = flag;
    const int answer = prompt.DoModal();
    if (checkValue) *checkValue = prompt.m_nNoPrompt;
    return answer;
}
bool FrameRequestWindows::SendGradeApplication(const std::uint8_t*, std::size_t) { return false; }
void FrameRequestWindows::ShowStockReports(int mode, const std::vector<StockUserInfo*>& list)
{
    CNalStockYjbg* window = GetResearchReportWindow(nullptr, true);
    if (!window || !window->exists()) {
        WriteRunLog("研究报告: 窗口未能建立");
        return;
    }
    window->m_nKind = mode;
    window->show(plat::SW_SHOW);
    window->StartSearch(list);
}

namespace {
FrameRequestWindows*& FrameRequestWindowsSlot()
{
    static FrameRequestWindows* installed = nullptr;
    return installed;
}
} // namespace

FrameRequestWindows& GetFrameRequestWindows()
{
    static FrameRequestWindows program;
    FrameRequestWindows* installed = FrameRequestWindowsSlot();
    return installed ? *installed : program;
}

void SetFrameRequestWindowsForTests(FrameRequestWindows* windows) { FrameRequestWindowsSlot() = windows; }

void CheckAlarmSetting(CKtChildFrame* frame)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::string user = GetUserSettingIniPath();
    std::string value;
    const std::string file = data->ReadIniString(kMainReqAlarmSection, kMainReqAlarmKey, value, user) ? user
                                                                                         : AlarmSettingFile("Brannock.ini");
    if (IniGetIntDef(kMainReqAlarmSection, kMainReqAlarmKey, 0, file) == 0) return;
    FrameRequestWindows& windows = GetFrameRequestWindows();
    if (!windows.IsAlarmListOpen()) windows.CreateAlarmList(frame);
}

void ShowUserGradeDialog(bool automatic, CKtChildFrame* frame)
{
    if (automatic && IniGetIntDef(kGradePromptSection, kGradePromptKey, 0, AlarmSettingFile("Brannock.ini")) != 0)
        return;
    GetFrameRequestWindows().ShowUserGrade(frame);
}

plat::LParam CKtChildFrame::OnMainRequest(plat::WParam w, plat::LParam l)
{
    const plat::LParam provider = reinterpret_cast<plat::LParam>(GetProvider());
    const plat::MsgId message = plat::registerMessage(kMsgGetMain);
    const plat::WParam base = message;
    if (w < base) return provider;
    // An address in lParam is taken only from this process.
    const bool outside = plat::Ipc::cameFromOutside(message, w, l);
    switch (w - base) {
    case kMainRequestBind: {
        if (plat::Window* main = mainWindowOf(*this)) {
            FirstFrameServicesOf().BindFormulaLibrary(main->id());
            SetCompileDataTargetWindow(main->id());
        } else {
            plat::messageBox(this, kMainReqNoMainWindowText);
        }
        LoadKeyboardOrder();
        return 1;
    }
    case kMainRequestRefresh:
        OuterRequests().SendRefreshRequest(true);
        return provider;
    case kMainRequestTableMarket: return OuterRequests().SetTableMarket(std::uint16_t(std::uintptr_t(l) & 0xFFFF));
    case kMainRequestNotice: {
        std::unique_ptr<MainRequestNotice> record = takePayload<MainRequestNotice>();
        if (!record || !record->text) return 0;
        if (!record->text->empty()) ShowFrameNotice(*record->text, 0);
        return 1;
    }
    case kMainRequestCloseProgress: ReleaseDataTaskProgressDlg(); return 0;
    case 7: return 0;
    case kMainRequestIntradayFile:
        if (l == 0 || outside) return 0;
        // The file is made or opened for the table's stocks; what it holds stays.
        PrepareTrendFile(reinterpret_cast<CKtBourseInfo*>(l), false);
        return provider;
    case kMainRequestAlarmCheck: {
        CheckAlarmSetting(this);
        PagePacketList packets;
        SendFrameCombined(*this, packets, 0, kMainReqAlarmSendFlags, true);
        return provider;
    }
    case kMainRequestMenus:
        ApplyFrameMenus(1);
        LoadKeyboardOrder();
        return provider;
    case kMainRequestAfterConnect:
        CheckAlarmSetting(this);
        OuterRequests().SendRefreshRequest(false);
        return provider;
    case kMainRequestSessionReady: {
        const auto low = std::uint16_t(std::uintptr_t(l) & 0xFFFF);
        const auto high = std::uint16_t((std::uintptr_t(l) >> 16) & 0xFFFF);
        // Only bit 0 selects the stock login; the other bits are left as they come.
        if (low & 1)
            Session().PrepareStartupRequests(0, kStockLoginType);
        else
            Session().PrepareStartupRequests(0, high);
        setTimer(kUpdateCheckTimer, kUpdateCheckTimerMs);
        if (!IniGetStringDef(kMainReqOptionSectionName, kMainReqPromptUrlKeyName, "", GetFilterMenuCfgPath()).empty())
            setTimer(kPromptTimer, kPromptFirstMs);
        return 0;
    }
    case kMainRequestCodeLists: {
        {
            CodeListRefreshScope scope(1);
            RefreshCodeLists();
        }
        PostAppMessage(kMsgHideLogin);
        return provider;
    }
    case kMainRequestServerAddress:
        OuterRequests().ApplyServerAddress(takePayload<ServerAddressAnswer>().get());
        return provider;
    case kMainRequestMessageBox:
        if (std::unique_ptr<std::string> text = takePayload<std::string>()) {
            plat::Window* main = mainWindowOf(*this);
            plat::messageBox(main ? main : this, *text, "", plat::MB_ICONEXCLAMATION);
        }
        return provider;
    case kMainRequestUserGrade: ShowUserGradeDialog(true, this); return provider;
    case kMainRequestGradePrompt: OuterRequests().RunGradePrompt(takePayload<std::string>().get()); return provider;
    case kMainRequestGradeApply: {
        const std::uint32_t words[4] = {16, 0, 0x27, 0};
        std::uint8_t record[16];
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) record[i * 4 + b] = std::uint8_t(words[i] >> (8 * b));
        GetFrameRequestWindows().SendGradeApplication(record, sizeof record);
        return provider;
    }
    case kMainRequestStockReports: {
        if (l == 0 || outside) return -1;
        GetFrameRequestWindows().ShowStockReports(kMainReqStockReportMode, *reinterpret_cast<const std::vector<StockUserInfo*>*>(l));
        return provider;
    }
    case kMainRequestLoginDone:
        if (auto block = takePayload<LoginBlock>()) Session().FinishLogin(*block);
        return 0;
    case kMainRequestListFile:
        if (outside) return 0;
        return OuterRequests().InstallListFile(reinterpret_cast<const ReceivedFileRecord*>(l));
    default:
        return provider;
    }
}

void FrameOuterRequests::SendRefreshRequest(bool full)
{
    if (full) LoadKeyboardOrder();
    std::uint8_t serial = NextRequestSerial(1);
    PagePacketList packets;
    CKtChildFrame* current = GetCurrentChildFrame();
    if (full && current) current->RefreshActivePage();
    if (!full && FrameRequestIsViewType(&m_frame, kSplitAnalysisViewType)) {
        CViewCutPage* page = m_frame.GetActivePage();
        if (!page) return;
        if (page->IsMultiView()) {
            if (CKtDrawObj* figure = page->GetMainFigure()) figure->AskData();
            return;
        }
        page->OnCodeSelected(kSelectCodeAgain, page->GetCurrentStock(), 1, 1);
        return;
    }
    if (CViewCutPage* page = (full && !current) ? nullptr : m_frame.GetActivePage()) {
        StockUserInfo* stock = nullptr;
        int length = 0;
        std::uint8_t* request = page->BuildRequest(&stock, serial, &length, 0, 0, nullptr, nullptr);
        AppendRequestPacket(packets, request, length, true);
        if (!full)
            if (CKtView* linked = page->GetLinkedView())
                if (CKtDrawObj* figure = linked->GetMainFigure()) {
                    int more = 0;
                    std::uint8_t* extra = figure->GetRequestData(&stock, serial, &more, 0, 0, nullptr, nullptr);
                    AppendRequestPacket(packets, extra, more, false);
                }
        if (full && request && length > 0) ++serial;
    }
    if (full) {
        if (CKtChildFrame* report = FindOpenFrameOfType(kViewReport))
            if (CViewCutPage* reportPage = report->GetActivePage())
                if (CTableBaseWnd* table = reportPage->GetHostedTable())
                    if (const FormulaParamInfo* shown = table->GetGridRequestInfo()) {
                        table->ShowMarket(*shown, 0, 1);
                        // Rows listed anew (the market tables came after the page) ask their
                        // quotes themselves: the page's request above was built before them.
                        if (CKtGridTable* grid = table->GetGrid())
                            grid->post(kGridRefreshMessage, kGridRefreshInSerial, 0);
                    }
        // The key names the market of the instrument shown (Shanghai without one).
        const StockUserInfo* shown = m_frame.GetActivePage() ? m_frame.GetActivePage()->GetCurrentStock() : nullptr;
        const CodeInfo market = shown ? shown->key : CodeInfo(kMainReqDefaultMarket, "");
        AddReportInfoPathRequest(packets, serial, &market);
    }
    SendFrameCombined(m_frame, packets, serial, kMainReqRefreshSendFlags, false);
}

int FrameOuterRequests::SetTableMarket(std::uint16_t market)
{
    CKtChildFrame* current = GetCurrentChildFrame();
    CViewCutPage* page = current ? current->GetActivePage() : nullptr;
    CTableBaseWnd* table = page ? page->GetHostedTable() : nullptr;
    if (!table) return 0;
    // The grid's market switch comes with the quote grids' screening results.
    (void)market;
    return 1;
}

void FrameOuterRequests::ApplyServerAddress(const ServerAddressAnswer* answer)
{
    if (!answer || answer->bytes.size() < ServerAddressAnswer::kSize) return;
    const std::uint8_t* p = answer->bytes.data();
    const auto word16 = [p](std::size_t at) { return std::uint16_t(p[at] | p[at + 1] << 8); };
    if (word16(ServerAddressAnswer::kSwitchAt) == 0) return;
    const char* host = reinterpret_cast<const char*>(p + ServerAddressAnswer::kHostAt);
    // A host that fills its field without a terminator is no host.
    const std::size_t hostLength = strnlen(host, ServerAddressAnswer::kHostWidth);
    if (hostLength == ServerAddressAnswer::kHostWidth) return;
    ConnectionAddressBlock block;
    block.host.assign(host, hostLength);
    block.port = word16(ServerAddressAnswer::kPortAt);
    const auto handle = std::int32_t(std::uint32_t(p[44]) | std::uint32_t(p[45]) << 8 | std::uint32_t(p[46]) << 16 |
                                     std::uint32_t(p[47]) << 24);
    CCommDataManager& manager = GetCommDataManager();
    if (CommConnection* connection = manager.FindConnectionByHandle(handle))
        ChangeConnectionAddress(&manager, connection, &block);
}

void FrameOuterRequests::RunGradePrompt(const std::string* text)
{
    if (!text) {
        ShowUserGradeDialog(true, &m_frame);
        return;
    }
    const std::string profile = AlarmSettingFile("Brannock.ini");
    int value = IniGetIntDef(kGradePromptSection, kGradePromptKey, 0, profile);
    if (value == 0) {
        int check = value;
        const int answer = GetFrameRequestWindows().ShowByebye(*text, kMainReqByebyeCount, value, &check);
        value = check;
        if (answer == plat::IDOK) ShowUserGradeDialog(true, &m_frame);
    }
    IniWriteInt(kGradePromptSection, kGradePromptKey, value, profile);
}
