// "Compile Drag Data" and "Compile Update Data" at the child frame: which frame and page a
// dragged or typed request belongs to, links and page files, and the multi-period commands.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "frame/InstrumentPages.h"
#include "common/AppServices.h"
#include "host/KeyBindings.h"
#include "host/QuickNumbers.h"
#include "host/FrameAppHost.h"
#include "frame/PageFileTemplate.h"
#include "platform/frame/DocTemplate.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/SubMarket.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketCode.h"
#include "frame/commands/MenuCommandState.h"
#include "frame/requests/FrameRequests.h"
#include "info/web/KtHtmlView.h"
#include "frame/info/InfoModuleOperate.h"
#include "info/ViewInfo.h"
#include "platform/base/Path.h"
#include "common/FolderBuilder.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "common/instruments/MarketClass.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "view/views/ViewMenuPage.h"
#include "view/views/ViewQuote.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kDragShow = 0x1000;
constexpr std::uint32_t kDragShowOther = 0x1001;
constexpr std::uint32_t kDragPageFirst = 0x1002;
constexpr std::uint32_t kDragFormulaA = 0x1003;
constexpr std::uint32_t kDragFormulaB = 0x1004;
constexpr std::uint32_t kDragPageLast = 0x1006;
constexpr std::uint32_t kDragReport = 0x1007;
constexpr std::uint32_t kDragCombination = 0x1008;
constexpr std::uint32_t kDragPageFile = 0x100A;
constexpr std::uint32_t kDragLink = 0x100B;
constexpr std::uint32_t kDragTip = 0x100E;
constexpr std::uint32_t kDragBrokers = 0x100F;
constexpr std::uint32_t kDragTypedCode = 0x1012;
constexpr std::uint32_t kDragParam = 0x1013;
constexpr std::uint32_t kDragMultiPeriod = 0x1014;
constexpr std::uint32_t kDragLinkPlain = 0x1015;
constexpr std::uint32_t kDragPeriodRecord = 0x1017;
constexpr std::uint32_t kDragTemplateKind = 0x1018;
constexpr std::uint32_t kDragMarketPage = 0x101A;
constexpr int kDragMarketClassBlocks = 0x1400;
constexpr int kDragMultiModeMask = 0xE00;
constexpr std::int32_t kDragLinkShell = 2;
constexpr std::int32_t kDragLinkNoLoad = 3;
constexpr std::int32_t kDragLinkPlainFive = 5;
constexpr std::int32_t kDragLinkHidden = 6;
constexpr const char* kDragMultiDaySection = "多日线天数";
constexpr const char* kDragMultiTypeKey = "多周期类型";
constexpr const char* kDragMultiMinuteKey = "多分钟";

bool DragCtrlHeld() { return plat::getKeyState(plat::VK_CONTROL) < 0; }

int DragMarketClass(const DragDataInfo& record)
{
    return MarketClassOf(CodeInfo::fromBytes(record.code).market);
}

// A formula's parameters ride in the record when its name is set.
bool DragCarriesFormula(const DragDataInfo& record) { return record.params.name[0] != '\0'; }

// The keyboard lookup's pick of an instrument: its code with no typed text (a typed number
// comes as text), neither a block nor a formula.
bool PicksInstrument(std::uint32_t kind, const DragDataInfo& record)
{
    return kind == kDragShow && record.GetText().empty() && !CodeInfo::fromBytes(record.code).codeText().empty() &&
           !DragCarriesFormula(record) && DragMarketClass(record) != kDragMarketClassBlocks;
}

bool IsQuickNumberText(int number)
{
    FormulaParamInfo probe;
    return MapQuickNumber(&probe, number);
}

// The report page is the view of the report frame.
bool IsReportPageFrame(const CKtChildFrame& frame) { return frame.IsFrameViewType(kViewReport); }

// The application's profile (the main profile without an application).
void WriteDragProfileInt(const char* section, const char* key, int value)
{
    if (AppServices* app = GetAppServices())
        app->WriteProfileInt(section, key, value);
    else
        IniWriteInt(section, key, value, CPublicData::MainProfilePath());
}

void SendFrameCommand(CKtChildFrame& frame, std::uint32_t id) { frame.send(plat::WM_COMMAND, id, 0); }

} // namespace

std::vector<CViewCutPage*>* GetFramePanes(CViewCutPage* page) { return page ? page->GetFramePages() : nullptr; }

plat::Window* FindBaseView(CKtChildFrame* frame, plat::Window* start)
{
    plat::Window* from = start ? start : frame;
    if (!from) return nullptr;
    if (dynamic_cast<CKtBaseView*>(from)) return from;
    for (plat::Window* child : from->children())
        if (plat::Window* found = FindBaseView(frame, child)) return found;
    return nullptr;
}

std::string FormatPeriodText(std::int16_t count, std::int16_t kind)
{
    char text[32] = {};
    switch (kind) {
    case 16: std::snprintf(text, sizeof text, ",D%i", int(count)); break;
    case 48: {
        static const int kMinutes[][2] = {{1, 5}, {3, 15}, {6, 30}, {12, 60}, {24, 120}};
        int minutes = count;
        for (const auto& row : kMinutes)
            if (row[0] == count) minutes = row[1];
        std::snprintf(text, sizeof text, ",M%i", minutes);
        break;
    }
    case 192: std::snprintf(text, sizeof text, ",M%i", int(count)); break;
    case 224: std::snprintf(text, sizeof text, ",S%i", int(count)); break;
    case -1: return ",MM";
    default: break;
    }
    return text;
}

int ViewTypeOfParam(const void* param)
{
    if (!param) return -1;
    const auto* record = static_cast<const FormulaParamInfo*>(param);
    if (record->first == 0x82) return kViewReport;
    if (record->first == 0x110) return reinterpret_cast<const char*>(record)[4] == 'J' ? kCmdMultiStock : kViewReport;
    return -1;
}

plat::LParam CKtChildFrame::OnCompileUpdateData(plat::WParam w, plat::LParam l)
{
    CViewCutPage* page = dynamic_cast<CViewCutPage*>(GetActiveViewEx());
    if (!page) return 0;
    // wParam 0 comes with a stored or re-parametrised formula in lParam: the pages hand that
    // address on whole, as an int it would be cut and no figure would know it.
    const auto refresh = [w, l](CViewCutPage* p) {
        if (w == 0 && l != 0)
            p->RefreshFormula(reinterpret_cast<formula::CExpression*>(l));
        else
            p->RefreshPage(int(w), int(l));
    };
    if (std::vector<CViewCutPage*>* panes = GetFramePanes(page))
        for (CViewCutPage* pane : std::vector<CViewCutPage*>(*panes))
            if (pane && pane != page && pane->exists()) refresh(pane);
    refresh(page);
    return 0;
}

int FrameOuterRequests::ViewTypeOfCode(int kind, const std::string& text)
{
    if (kind == int(kDragReport)) return kViewReport;
    if (text.empty()) return MarketClassOf(CodeInfo::fromBytes(GetLastDragData().code).market) == kDragMarketClassBlocks ? kViewReport : -1;
    const int c = std::atoi(text.c_str());
    if (text.size() == 1) {
        if (c == 0) return kWebPageViewType;
        return IsQuickNumberText(c) ? kViewReport : -1;
    }
    if (text.size() != 2 && text.size() != 4) return -1;
    switch (c) {
    case 1:
    case 2: return kPaneDetailView;
    case 5: return kViewStayHere;
    case 6: return kMktUserManager;
    case 9: return kCmdDrawToolBar;
    case 10: return kViewInfo;
    default: break;
    }
    if (!IsQuickNumberText(c)) return -1;
    if (c >= 60 && c <= 70) return kViewReport;
    if (c >= 71 && c <= 76) return kPageTypeInfo;
    if ((c >= 80 && c <= 90) || (c / 100 >= 80 && c / 100 <= 90)) return kCmdMultiStock;
    return -1;
}

int FrameOuterRequests::PreHandleDrag(std::uint32_t kind, DragDataInfo* record)
{
    if (!m_frame.IsFrameViewType(kSplitAnalysisViewType) || DragCtrlHeld()) return 0;
    if (kind == kDragTypedCode || kind == kDragShow || kind == kDragShowOther) {
        if (!record) return 0;
        SetLastDragData(record);
    }
    plat::View* active = m_frame.activeView();
    auto* view = dynamic_cast<CKtBaseView*>(active);
    if (!view) return 0;
    // A view inside a split view leaves the drop to the views.
    for (plat::Window* w = view->parent(); w; w = w->parent())
        if (dynamic_cast<CKtSplitViewBase*>(w)) return 0;
    if (kind != kDragShow || !record) return 0;
    CPublicData* data = GetPublicData();
    const CodeInfo code = CodeInfo::fromBytes(record->code);
    if ((data && data->TestStyleFlag(1)) || DragCarriesFormula(*record) || IsStockMarketCode(code.market) ||
        MarketClassOf(code.market) == kDragMarketClassBlocks)
        return 0;
    StockUserInfo* stock = FindStockByCodeInfo(&code, false);
    if (!stock) return 0;
    if (CViewCutPage* page = m_frame.GetActivePage())
        if (const StockUserInfo* shown = page->GetCurrentStock())
            if (IsMarketCategory(shown->key.market, stock->key.market) &&
                GetSubMarket(shown->key.market) == GetSubMarket(stock->key.market))
                return 0;
    CKtChildFrame* opened = OpenInstrumentPage(GetCurrentChildFrame(), stock, PageKind::Default, {});
    if (!opened) return 0;
    if (CViewCutPage* page = dynamic_cast<CViewCutPage*>(opened->GetActiveViewEx()))
        page->OnCodeSelected(kSelectCodeByKey, stock, 1, 0);
    else
        opened->RefreshCodeLists();
    return 1;
}

int FrameOuterRequests::CheckDragTarget(std::uint32_t kind, DragDataInfo* record)
{
    if (kind == kDragPageFile || kind == kDragLink || kind == kDragParam) return 1;
    if (kind == kDragTip || kind == kDragBrokers) return 0;
    if (!record) return 1;
    if (kind >= kDragPageFirst && kind <= kDragPageLast) return 1;
    const int t = ViewTypeOfCode(int(kind), record->GetText());
    if (t == kCmdDrawToolBar) return kCmdDrawToolBar;
    plat::Window* view = m_frame.GetActiveViewEx();
    if (!view) return 1;
    auto* page = dynamic_cast<CViewCutPage*>(view);
    if (t == kPaneDetailView || t == kViewInfo || t == kViewStayHere) {
        if (page)
            if (const StockUserInfo* stock = page->GetCurrentStock()) stock->key.toBytes(record->code);
        return 0;
    }
    if (dynamic_cast<CViewMenuPage*>(view)) return 1;
    if (!page) return 1;
    if (page->TestMultiMode(kDragMultiModeMask)) return 0;
    // An information page has no place for another instrument and takes Enter as its way back:
    // an instrument picked there opens its own page, as from any other page.
    if (dynamic_cast<CViewInfo*>(view) && PicksInstrument(kind, *record)) return 1;
    if (dynamic_cast<CViewInfo*>(view) || m_frame.IsFrameViewType(kPaneDetailView)) return 0;
    const bool report = IsReportPageFrame(m_frame);
    if ((t == kViewStayHere || t == kMktUserManager) && report) return 0;
    if (!page->IsViewActive()) return 1;
    const int marketClass = DragMarketClass(*record);
    if (report) return t == kViewReport ? 0 : (marketClass == kDragMarketClassBlocks || t == -1 ? 0 : 1);
    if (t == kViewReport || marketClass == kDragMarketClassBlocks) return 1;
    if (m_frame.IsSplitPageFrame()) return 0;
    return IsStockMarketCode(CodeInfo::fromBytes(record->code).market) ? 1 : 0;
}

plat::LParam CKtChildFrame::OnCompileDragData(plat::WParam w, plat::LParam l)
{
    // The record is an address: only a sender in this process passes one.
    if (l != 0 && plat::Ipc::cameFromOutside(plat::registerMessage(kMsgCompileDragData), w, l)) return 0;
    const auto kind = std::uint32_t(w);
    // A compiled formula of the indicator buttons is kept as dropped on the frame.
    if (kind == std::uint32_t(kDragCompiledFormula) && l != 0)
        m_droppedFormulas.push_back(reinterpret_cast<formula::CExpression*>(l));
    // A combination's name, a seat number and a tip's words are no drag record: they go to the
    // page without the record's checks.
    if (kind == kDragCombination || kind == kDragBrokers || kind == kDragTip)
        return HandleInfoRequest(kind, reinterpret_cast<void*>(l));
    auto* record = reinterpret_cast<DragDataInfo*>(l);
    int r = OuterRequests().PreHandleDrag(kind, record);
    if (r > 0) return 0;
    if (r == 0) r = OuterRequests().CheckDragTarget(kind, record);
    if (r == kCmdDrawToolBar) {
        SendFrameCommand(*this, kCmdDrawToolBar);
        return 0;
    }
    if (r == 0 && kind != kDragMultiPeriod && kind != kDragLinkPlain && kind != kDragPeriodRecord &&
        kind != kDragMarketPage)
        return HandleInfoRequest(kind, record);
    CKtChildFrame* opened = nullptr;
    switch (kind) {
    case kDragTemplateKind:
        if (!record) return 0;
        if (CViewCutPage* page = GetActivePage())
            page->send(plat::registerMessage(kMsgCompileDragData), w, l);
        return 0;
    case kDragPeriodRecord: {
        if (!record) return 0;
        const auto* t = reinterpret_cast<const std::uint8_t*>(record->text);
        const auto count = std::int16_t(t[0] | t[1] << 8);
        const auto period = std::int16_t(t[2] | t[3] << 8);
        const std::string text = FormatPeriodText(count, period);
        if (!text.empty()) {
            std::memset(record->text, 0, sizeof record->text);
            std::memcpy(record->text, text.data(), std::min(text.size(), sizeof record->text - 1));
        }
        return OnCompileDragData(kDragMultiPeriod, l);
    }
    case kDragMultiPeriod: {
        if (!record) return 0;
        CKtChildFrame* current = GetCurrentChildFrame();
        if (!current) return 0;
        const char* text = record->text;
        if (text[2] == 'M') {
            SendFrameCommand(*current, kCmdIntraday);
            return 0;
        }
        SendFrameCommand(*current, kCmdTechAnalysis);
        const long n = std::atol(text + 2);
        if ((text[0] != ',' && text[0] != '.') || text[1] != 'M') return 0;
        std::uint32_t command = 0;
        switch (n) {
        case 0: command = kCmdTick; break;
        case 1: command = kCmdPeriodFirst; break;
        case 5: command = kCmdPeriodFirst + 1; break;
        case 15: command = kCmdPeriodFirst + 2; break;
        case 30: command = kCmdPeriodFirst + 3; break;
        case 60: command = kCmdPeriodFirst + 4; break;
        default: command = kCmdMultiDayPeriod; break;
        }
        if (command != kCmdMultiDayPeriod) {
            SendFrameCommand(*current, command);
            return 0;
        }
        // The stored period stands; the command must not ask for it again.
        SetMultiPeriodInputSwitch(false);
        WriteDragProfileInt(kDragMultiDaySection, kDragMultiTypeKey, 1);
        WriteDragProfileInt(kDragMultiDaySection, kDragMultiMinuteKey, int(n));
        SendFrameCommand(*current, kCmdMultiDayPeriod);
        SetMultiPeriodInputSwitch(true);
        return 0;
    }
    case kDragLink:
    case kDragLinkPlain: {
        if (!record) return 0;
        const std::string url = record->GetText();
        if (record->request == kDragLinkShell) {
            // Only web addresses go to the desktop's opener.
            if (!plat::isWebUrl(url) || !plat::openUrl(url)) WriteRunLog("链接未打开: " + url);
            return 0;
        }
        CKtChildFrame* info = OpenChildFrame(std::uint16_t(kPageTypeInfo), nullptr, 1);
        CViewInfo* view = info ? FindInfoViewIn(info) : nullptr;
        if (!view || record->request == kDragLinkNoLoad) return 0;
        // The page keeps the instrument the address was made for: an address the info tree
        // makes while the page shows takes that instrument, not the page's own.
        if (const CodeInfo linked = CodeInfo::fromBytes(record->code); linked.market != 0 && !linked.codeText().empty())
            view->SetPageCode(view->GetFirstInt(), view->GetPageKind(), linked);
        // An address made with an index's code that a share carries too names the share's text.
        if (const CodeInfo linked = CodeInfo::fromBytes(record->code);
            !linked.codeText().empty() && url.find(linked.codeText()) != std::string::npos && IndexCodeCarriedByAShare(linked)) {
            view->ShowNoInfo();
            return 0;
        }
        const bool plain = record->request == kDragLinkPlainFive || record->request == kDragLinkHidden || kind == kDragLinkPlain;
        // A page the program wrote into its settings folder (the research reports) opens as a
        // local page; other files are no addresses.
        const std::string settings = GetUserDataPath(kFolderSetting);
        if (url.rfind(settings, 0) == 0 && plat::isSafeFileName(url.substr(settings.size())) && plat::fileExists(url))
            view->OpenLocalPage(url);
        else
            view->OpenUrl(url, plain ? 0 : 1);
        if (record->request == kDragLinkHidden) {
            view->show(plat::SW_HIDE);
            info->OuterRequests().StartInfoCloseTimer();
        }
        return 0;
    }
    case kDragParam: {
        if (!record) return 0;
        const int v = ViewTypeOfParam(&record->params);
        CViewCutPage* page = GetActivePage();
        if (v == -1 || !page) return 0;
        page->OpenCodeInPage(&record->params, v, 1);
        return 0;
    }
    case kDragPageFile: {
        if (!record) return 0;
        PageInfo info;
        if (GetPageInfoSetting().ReadPageInfo(record->GetText(), &info) == 0) return 0;
        PageRecord page;
        static_cast<PageInfo&>(page) = info;
        auto* docTemplate = dynamic_cast<PageFileTemplate*>(FindPageTemplate(info.m_nViewType));
        CKtChildFrame* frame = docTemplate ? docTemplate->OpenPageFile(&page) : nullptr;
        if (frame) {
            frame->SetPageAttributes(&page, true);
            frame->RefreshCodeLists();
        }
        return 0;
    }
    case kDragShow: {
        if (!record) return 0;
        const std::string text = record->GetText();
        const int n = std::atoi(text.c_str());
        if (n == 6 || n == 8 || (n >= 60 && n <= 69) || (n >= 80 && n <= 89) || (n >= 8001 && n <= 8960)) return 0;
        SetLastDragData(record);
        if ((text.empty() || n <= 0) && !DragCtrlHeld()) {
            const CodeInfo code = CodeInfo::fromBytes(record->code);
            StockUserInfo* stock = FindStockByCodeInfo(&code, false);
            if (stock) {
                if (IsFrameViewType(kCmdArbitrage)) {
                    InstrumentList list;
                    list.page = GetActivePage();
                    OpenInstrumentPage(GetCurrentChildFrame(), stock, PageKind::SubFigure, list);
                    return 0;
                }
                opened = OpenInstrumentPage(GetCurrentChildFrame(), stock, PageKind::Default, {});
            }
            if (!opened && MarketClassOf(code.market) == kDragMarketClassBlocks) return 0;
        }
        break;
    }
    case kDragFormulaA:
    case kDragFormulaB:
        if (CViewCutPage* page = GetActivePage()) {
            const int viewKind = page->GetViewKind(nullptr);
            if (viewKind == 3 || viewKind == 4 || viewKind == 5) {
                page->send(plat::registerMessage(kMsgCompileDragData), w, l);
                return 0;
            }
        }
        break;
    case kDragReport: {
        CKtChildFrame* report = OpenChildFrame(std::uint16_t(kViewReport), nullptr, 0, &GetLastDragData());
        if (report) return report->HandleInfoRequest(kind, record);
        break;
    }
    case kDragMarketPage: {
        if (!record) return 0;
        const std::uint16_t market = CodeInfo::fromBytes(record->code).market;
        char text[16];
        std::snprintf(text, sizeof text, "%x", unsigned(market & 0xF000));
        Commands().ShowMarketInQuoteReportEx(text, market);
        return 0;
    }
    default: break;
    }
    if (opened && opened != this) return opened->HandleInfoRequest(kind, record);
    return HandleInfoRequest(kind, record);
}

void FrameOuterRequests::StartInfoCloseTimer() { m_frame.setTimer(m_frame.m_hFrame + 1, kFrameCloseTimerMs); }
