// The frame's tool commands: links, colour and font templates, the order programs, the window
// and page lists, the star-field chart, the market openers, the font zoom, the indicator and
// period pop-ups, the special formulas and the Hong Kong indices; and the formula-editing entry.
#include "frame/KtChildFrame.h"
#include "frame/commands/MenuBuilders.h"

#include "frame/ChildFrames.h"
#include "common/AppServices.h"
#include "host/FrameAppHost.h"
#include "frame/info/InfoTreeBar.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/StockProvider.h"
#include "controls/ControlHost.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "frame/resources/ShellBarResources.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/right/DrawRTable.h"
#include "common/FolderBuilder.h"
#include "common/ResourceProfile.h"
#include "common/UiHelpers.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataManagerBase.h"
#include "dialogs/settings/CommonTechSetDlg.h"
#include "dialogs/settings/StyleTemplate.h"
#include "formula/data/DragDataInfo.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/IndicatorMenus.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/FrameToolCommands.h"
#include "frame/commands/OrderBarTicket.h"
#include "frame/requests/FrameRequests.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/resources/FrameCommandResources.h"
#include "platform/base/Text.h"
#include "platform/frame/Document.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/frame/ToolBar.h"
#include "platform/ui/Input.h"
#include "view/TableBaseWnd.h"
#include "common/instruments/MarketGroup.h"
#include "view/ViewCutPage.h"
#include "view/core/PageInfo.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kFeedbackFile = "Brannock.ini";
constexpr const char* kFeedbackSection = "用户反馈";
constexpr const char* kFeedbackKey = "用户反馈";
constexpr const char* kHomeUrlFile = "FilterMenu.cfg";
constexpr const char* kHomeUrlSection = "选项";
constexpr const char* kHomeUrlKey = "主页_URL";
constexpr const char* kOrderProgramSection = "外部委托设置";
constexpr int kExternalSettingsPage = 10020;
constexpr int kCommonIndicatorPage = int(CCommonTechSetDlg::kTemplateId);
constexpr int kPageViewCommandNew = 18;
constexpr int kForexCategory = 0x8000;
constexpr const char* kNoTickerCode = "000001";
constexpr const char* kArbitrageFormulaCode = "TLFX";
constexpr const char* kArbitrageNoEditText = "套利分析不需要修改！";
constexpr int kFormulaKindPlain = 1;
constexpr int kFormulaKindColour = 8;

// The market each quote command opens in the report (text of the tab line, market word).
struct QuoteMarketCommand {
    std::uint32_t id;
    const char* text;
    std::uint16_t market;
};
constexpr QuoteMarketCommand kQuoteMarketCommands[] = {
    {kCmdSicomQuotes, "5000", 0x5B00},         {kCmdTocomQuotes, "5000", 0x5600},
    {kCmdPreciousMetalQuotes, "5000", 0x5900}, {kCmdForeignIndexFuturesQuotes, "5000", 0x5A00},
    {kCmdLiborQuotes, "5000", 0x5C00},         {kCmdTocom560DQuotes, "5000", 0x560D},
    {kCmdShSzQuotes, "1000", 0x1100},          {kCmdHkQuotes, "2000", 0x2100},
    {kCmdFuturesQuotes, "4000", 0x4201},       {kCmdForeignQuotes, "5000", 0x5110},
    {kCmdForexQuotes, "8000", 0x8100},         {kCmdIndexFuturesQuotes, "4000", 0x4510},
};

// The special formulas of the tool bar and the formula kind each is looked up with.
struct SpecialFormula {
    std::uint32_t id;
    const char* name;
    int kind;
};
constexpr SpecialFormula kSpecialFormulas[] = {
    {kCmdTrafficLights, "红绿灯", kFormulaKindColour},    {kCmdRedWhiteCircles, "红白圈", kFormulaKindPlain},
    {kCmdKesselChannel, "Kessel通道", kFormulaKindPlain}, {kCmdXuesChannel, "薛斯通道", kFormulaKindPlain},
    {kCmdKesselRainbow, "Kessel彩虹", kFormulaKindPlain},
};

// Requests of the formula library for the indicator commands.
constexpr std::int32_t kExpressUsageNotes = 0x200;
constexpr std::int32_t kExpressAdjustParams = 0x300;
constexpr std::int32_t kExpressEditFormula = 0x100;
constexpr std::int32_t kExpressQuickNew = 0xF00;
constexpr int kCostSettingsCode = 27;
constexpr std::uint32_t kCostBits = 0x3800000;
constexpr std::uint32_t kCostFlame = 0x800000;

// Indicator commands of the charts.
constexpr int kEditDayRecord = 3089;
constexpr int kEditTicketRequest = 3344;

plat::MsgId compileDragMessage() { return plat::registerMessage(kMsgCompileDragData); }

plat::Rect mainToolBarRect()
{
    plat::ToolBar* bar = GetControlHost() ? GetControlHost()->MainToolBar() : nullptr;
    return bar && bar->exists() ? bar->windowRect() : plat::Rect{};
}

// The formula library's request: first and second pointer, the kind, the rest zero.
void sendExpressRequest(void* first, void* second, std::int32_t kind)
{
    CApiCompile* api = ApiCompileInstance();
    if (!api) return;
    ExpressRequest request;
    request.text = static_cast<const char*>(first);
    request.data = second;
    request.kind = kind;
    api->OpenExpressIfBound(0, &request);
}

// Every top-level window paints again in the new colours.
void repaintTopLevelWindows()
{
    std::vector<plat::Window*> done;
    for (plat::FrameWindow* window : plat::FrameWindow::frameWindows()) {
        if (!window || !window->exists()) continue;
        plat::Window* top = window->topLevel();
        if (!top || std::find(done.begin(), done.end(), top) != done.end()) continue;
        done.push_back(top);
        top->invalidate(true);
    }
}

void restoreFocus(plat::WindowId focused)
{
    if (plat::Window* w = plat::Window::fromId(focused)) w->setFocus();
}

// The main frame's info-tree bar: shown when hidden and hidden when shown, made and shown when
// missing. A shown bar selects its first page; a hidden one none, so that no page of it stays
// shown in the frame's layout.
void ToggleInfoTreeTab()
{
    plat::MdiFrame* main = ProgramMainFrame();
    if (!main) return;
    FrameInfoTreeBar* bar = MainFrameInfoTreeBar();
    bool shown = true;
    if (bar) {
        shown = !bar->AsControlBar().isVisible();
        main->showControlBar(bar->AsControlBar(), shown);
    } else {
        bar = AsInfoTreeBar(CreateDialogBar(MainFrameBarMap(main), main, nullptr, kBarTypeInfoTree));
        if (!bar) return;
        main->showControlBar(bar->AsControlBar(), true);
    }
    bar->SelectTab(shown ? 0 : -1);
}

} // namespace

std::string GetHomePageAddress()
{
    const std::string file = GetUserDataPath(kFolderSetting) + kHomeUrlFile;
    const std::string configured = IniGetStringDef(kHomeUrlSection, kHomeUrlKey, "", file);
    if (!configured.empty()) return configured;
    RegisterFrameCommandResources();
    return plat::resources::string(IDS_HOME_PAGE).value_or("");
}

int GetReportKindOfCommand(std::uint32_t id)
{
    if (id >= kCmdSelStockFirst && id <= kCmdSelStockLast) return 137;
    if (id == kCmdTechSortReplace) return 134;
    if (id == kCmdBlockRecalc || id == kCmdBlockReport) return 144;
    if (id == kCmdStrengthReport) return 135;
    if (id >= kPhaseKindChange && id <= kPhaseKindSwing) return 136;
    return -1;
}

int ShowOrderProgramMenu(CKtChildFrame* frame, int x, int y)
{
    CKtChildFrame* current = GetCurrentChildFrame();
    const AppServices* app = GetAppServices();
    if (!current || !app) return 0;
    std::vector<std::string> keys;
    IniGetKeyNames(kOrderProgramSection, keys, app->GetProfileFile());
    std::vector<std::pair<std::string, std::string>> programs;
    for (const std::string& key : keys) {
        const std::string value = app->GetProfileString(kOrderProgramSection, key, "");
        if (!value.empty()) programs.emplace_back(key, value);
    }
    if (programs.empty()) return 0;
    std::size_t chosen = 0;
    if (programs.size() > 1) {
        plat::Menu menu;
        for (std::size_t i = 0; i < programs.size(); ++i)
            menu.appendMenu(plat::MF_STRING, std::uint32_t(i + 1), programs[i].first);
        const std::uint32_t id = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, x, y, frame);
        if (id == 0 || id > programs.size()) return 0;
        chosen = id - 1;
    }
    // The trading client started here ends with the terminal by itself, as the order bar's does.
    current->InfoLinks().OpenInfoItem(programs[chosen].second, kOrderProgramSection, "");
    // A program chosen from the pop-up may be a page (a web address) in a frame of its own.
    if (programs.size() > 1) GiveKeysToShownFrame(current);
    return 1;
}

int ShowMarketInQuoteReport(const std::string& text, std::uint16_t market, CKtChildFrame* from)
{
    CKtChildFrame* report = OpenChildFrame(kViewReport, nullptr, 1);
    CViewCutPage* page = report ? report->GetActivePage() : nullptr;
    if (!page) return 0;
    formula::FormulaParamInfo record;
    record.first = 130;
    record.second = market == 0x6000 ? 768 : 0x8100;
    record.market = market;
    if (market == 0x6000) record.SetName("自选板块");
    auto* table = dynamic_cast<CTableBaseWnd*>(page->GetLinkedObject());
    if (!table) {
        page->CreateViewObjects(&record, 1, 1, 0, 0);
        table = dynamic_cast<CTableBaseWnd*>(page->GetLinkedObject());
    }
    int shown = 0;
    if (table) {
        // The tab line may name its fixed tab anew; the page keeps the one it had.
        const std::string fixedTab = report->GetPageRecord().m_strTabName;
        if (market != 0) record.market = market;
        // The default tab set and the group's sub-markets come before the content.
        ExpandMarketGroup(&record);
        table->LoadTabs(&record, 0, std::string(), nullptr, nullptr);
        table->ShowMarket(record, 0, 1);
        report->GetPageRecord().m_strTabName = fixedTab;
        shown = 1;
    }
    // Asked for on another page (F6 on a chart): Esc on the table goes back there first.
    if (from && from != report)
        if (CTableBaseWnd* hosted = page->GetHostedTable()) hosted->NoteShownFromOtherPage();
    page->RecalcPageLayout(plat::Rect{}, -1);
    page->invalidate(true);
    return shown;
}

int FrameCommands::ShowMarketInQuoteReportEx(const std::string& text, std::uint16_t market)
{
    CKtChildFrame* from = GetCurrentChildFrame();
    CKtChildFrame* report = OpenChildFrame(kViewReport, nullptr, 1);
    CViewCutPage* page = report ? report->GetActivePage() : nullptr;
    if (!page) return 0;
    if (page->IsInMultiPageFrame()) {
        CKtChildFrame* current = GetCurrentChildFrame();
        if (page->GridLinks().IsSinglePaneShown()) report->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
        CViewCutPage* first = current ? FindFramePage(1) : nullptr;
        if (!first) return 0;
        report->RebuildPageView(first, 0);
        page = report->GetActivePage();
        if (!page) return 0;
    }
    const int shown = ShowMarketInQuoteReport(text, market, from);
    report->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
    return shown;
}

int FrameCommands::ZoomFonts(int step)
{
    CPublicData* data = GetPublicData();
    if (!data || !data->ZoomFonts(step)) return 0;
    const plat::WindowId focused = plat::Window::focus();
    ReapplyStyleTemplates({}, true, true);
    restoreFocus(focused);
    return 1;
}

void FrameCommands::SwitchStyleTemplate(std::uint32_t id, bool colour)
{
    std::vector<std::string> names;
    ReadTemplateSectionNames(names, colour ? 1 : 2);
    const std::uint32_t n = id - (colour ? kCmdColourTemplateFirst : kCmdFontTemplateFirst);
    if (n >= names.size()) return;
    CPublicData* data = GetPublicData();
    if (!data) return;
    const plat::WindowId focused = plat::Window::focus();
    std::string current, font, hotKey;
    data->GetStyleTemplates(current, font, hotKey);
    const std::string& previous = colour ? current : font;
    if (plat::equalsNoCase(names[n], previous)) return;
    // An empty name leaves that template as it is.
    if (colour) {
        data->SaveStyleTemplates(names[n], {}, {});
    } else {
        data->SaveStyleTemplates({}, names[n], {});
        data->ZoomFonts(0);
    }
    ReapplyStyleTemplates(previous, true, !colour);
    restoreFocus(focused);
    if (colour) repaintTopLevelWindows();
}

bool FrameCommands::RunFrameLinkCommand(std::uint32_t id)
{
    MenuCommandServices& services = GetMenuCommandServices();
    if (id == kCmdFeedback) {
        const std::string link = IniGetStringDef(kFeedbackSection, kFeedbackKey, "", GetUserDataPath(kFolderSetting) + kFeedbackFile);
        if (!link.empty()) services.OpenUrl(link);
        return true;
    }
    if (id == kCmdHomePage) {
        const std::string link = GetHomePageAddress();
        if (!link.empty()) services.OpenUrl(link);
        return true;
    }
    if (id >= kFrameCommandFirst && id <= kCmdLinkLast) {
        RegisterFrameCommandResources();
        const std::string link = GetProfileStringRes(IDS_LINK_SECTION, std::to_string(id), "");
        if (!link.empty()) services.OpenUrl(link);
        return true;
    }
    if (id >= kCmdColourTemplateMenu && id <= kCmdColourTemplateLast) {
        if (id != kCmdColourTemplateMenu) SwitchStyleTemplate(id, true);
        return true;
    }
    if (id >= kCmdFontTemplateFirst && id <= kCmdFontTemplateLast) {
        SwitchStyleTemplate(id, false);
        return true;
    }
    if (id == kCmdExternalSettings) {
        services.RunDialog("OpenSystemSettings " + std::to_string(kExternalSettingsPage), &m_frame);
        return true;
    }
    if (id >= kExternalProgramPlaceholder && id <= kCmdTrade) {
        const plat::Point at = plat::getCursorPos();
        ShowOrderProgramMenu(&m_frame, at.x, at.y);
        return true;
    }
    if (id == kCmdHotKeyHelp) {
        services.RunDialog("CShortcut", &m_frame);
        return true;
    }
    return false;
}

void FrameCommands::ShowIndicatorList(std::uint32_t id)
{
    const plat::Rect bar = mainToolBarRect();
    plat::Menu menu;
    FillIndicatorMenu(menu, int(id));
    const plat::Point cursor = plat::getCursorPos();
    const int y = bar.width() > 0 && bar.height() > 0 ? bar.bottom : cursor.y;
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, cursor.x, y, &m_frame);
    if (chosen == 0) return;
    const std::string text = menu.getMenuString(chosen, plat::MF_BYCOMMAND);
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return;
    formula::CExpression* formula = FindFormulaExpression(text.substr(tab + 1), kFormulaKindPlain);
    if (!formula) return;
    OpenStockInNewFrame(m_frame, nullptr);
    if (CKtChildFrame* current = GetCurrentChildFrame())
        current->send(compileDragMessage(), kDragCompiledFormula, reinterpret_cast<plat::LParam>(formula));
    GiveKeysToShownFrame(&m_frame);
}

void FrameCommands::ShowPeriodPopup(std::uint32_t menuId, plat::Point at)
{
    RegisterFrameCommandResources();
    std::optional<plat::Menu> loaded = plat::resources::menu(menuId);
    plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
    if (!popup) return;
    const StockUserInfo* stock = m_frame.GetCurrentCode();
    if (!stock || !IsMarketCategory(stock->key.market, kForexCategory)) popup->deleteMenu(kCmdPeriodLast, plat::MF_BYCOMMAND);
    popup->trackPopupMenu(plat::TPM_RIGHTBUTTON, at.x, at.y, &m_frame);
}

void FrameCommands::ShowHongKongIndex(std::uint32_t id)
{
    const StockUserInfo* stock = GetHongKongIndexEntry(int(id - kCmdHongKongIndexFirst));
    if (!stock) return;
    DragDataInfo drag;
    std::memcpy(drag.code, &stock->key, std::min(sizeof drag.code, sizeof stock->key));
    drag.request = 0;
    m_frame.send(compileDragMessage(), kDragShowInstrument, reinterpret_cast<plat::LParam>(&drag));
}

bool FrameCommands::RunFrameToolPopup(std::uint32_t id)
{
    if (id < kCmdToolPopupFirst || id > kCmdToolPopupLast) return false;
    const plat::Rect bar = mainToolBarRect();
    const plat::Point cursor = plat::getCursorPos();
    const plat::Point toolAt{bar.right, cursor.y};
    if (id == kCmdSpecialMenuA || id == kCmdSpecialMenuB) {
        RegisterFrameCommandResources();
        std::optional<plat::Menu> loaded =
            plat::resources::menu(id == kCmdSpecialMenuA ? IDR_SPECIAL_FORMULA_MENU_A : IDR_SPECIAL_FORMULA_MENU_B);
        plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
        if (!popup) return true;
        CViewCutPage* page = m_frame.GetActivePage();
        if (CKtDrawObj* figure = page ? page->GetSubFigure() : nullptr)
            figure->OnCommand(id, reinterpret_cast<std::intptr_t>(popup));
        popup->trackPopupMenu(plat::TPM_RIGHTBUTTON, toolAt.x, toolAt.y, &m_frame);
        return true;
    }
    if (id == kCmdInfoTreeBar) {
        ToggleInfoTreeTab();
        return true;
    }
    if (id == kCmdPeriodPopup) {
        ShowPeriodPopup(IDR_CHART_PERIOD_MENU, toolAt);
        return true;
    }
    for (const SpecialFormula& f : kSpecialFormulas) {
        if (f.id != id) continue;
        formula::CExpression* formula = FindFormulaExpression(f.name, std::uint8_t(f.kind));
        CKtChildFrame* current = GetCurrentChildFrame();
        if (formula && current)
            current->send(compileDragMessage(), kDragCompiledFormula, reinterpret_cast<plat::LParam>(formula));
        return true;
    }
    return true;
}

bool FrameCommands::RunFrameQuoteCommand(std::uint32_t id)
{
    if (id < kCmdSicomQuotes || id > kCmdForeignQuotesRangeLast) return false;
    for (const QuoteMarketCommand& q : kQuoteMarketCommands) {
        if (q.id != id) continue;
        ShowMarketInQuoteReport(q.text, q.market, GetCurrentChildFrame());
        return true;
    }
    if (id == kCmdShowTable) {
        if (plat::Window* main = mainWindowOf(m_frame)) main->send(plat::WM_COMMAND, kCmdFileNew, 0);
        CKtChildFrame* current = GetCurrentChildFrame();
        if (CViewCutPage* page = current ? current->GetActivePage() : nullptr) {
            page->OnViewCommand(kPageViewCommandNew, nullptr);
            page->ResetPanes();
        }
        return true;
    }
    if (id == kCmdZoomFontsOut || id == kCmdZoomFontsIn) {
        ZoomFonts(id == kCmdZoomFontsIn ? 1 : -1);
        return true;
    }
    if (id >= kCmdIndicatorTrend && id <= kCmdIndicatorVolume) {
        ShowIndicatorList(id);
        return true;
    }
    if (id == kCmdPeriodMenu) {
        ShowPeriodPopup(IDR_FRAME_PERIOD_MENU, plat::getCursorPos());
        return true;
    }
    if (id >= kCmdFormulaTabFirst && id <= kCmdFormulaTabLast) {
        CViewCutPage* page = m_frame.GetActivePage();
        if (!GetCurrentChildFrame() || !page || !page->exists()) return true;
        const StockUserInfo* stock = page->GetCurrentStock(0);
        if (!stock || stock->key.codeText() == kNoTickerCode || plat::trimBlanks(stock->name).empty()) return true;
        if ((page->IsViewKind(kChartPageKindA) || page->IsViewKind(kChartPageKindB)) && page->GetSubFigure())
            page->send(kFormulaTabMessage, kFormulaTabFlag, plat::LParam(id - kCmdFormulaTabFirst));
        return true;
    }
    // The pop-up placeholders and the unused ids.
    return true;
}

bool FrameCommands::OnFrameCommand(std::uint32_t id)
{
    if (RunFrameLinkCommand(id)) return true;
    if (RunFrameQuoteCommand(id)) return true;
    if (RunFrameToolPopup(id)) return true;
    if (id >= kCmdCommonIndicators && id <= kCmdCommonLast) {
        if (CViewCutPage* page = m_frame.GetActivePage()) {
            page->send(plat::WM_COMMAND, id, 0);
            return true;
        }
        if (id == kCmdCommonIndicators)
            GetMenuCommandServices().RunDialog("OpenSystemSettings " + std::to_string(kCommonIndicatorPage), &m_frame);
        return true;
    }
    if (id >= kCmdWindowListFirst && id <= kWindowListLast) {
        // Numbered as the list shows them: a frame whose window is gone is not counted.
        const std::vector<CKtChildFrame*> listed = WindowListFrames();
        if (id - kCmdWindowListFirst < listed.size()) {
            CKtChildFrame* frame = listed[id - kCmdWindowListFirst];
            frame->activate();
            frame->RefreshCodeLists();
        }
        return true;
    }
    if (id >= kCmdPageListFirst && id <= kCmdPageListLast) {
        CKtPageInfoSetting& pages = GetPageInfoSetting();
        std::vector<std::string> names;
        IniGetKeyNames(nullptr, names, pages.GetFileName());
        const std::size_t wanted = id - kCmdPageListFirst;
        if (wanted >= names.size()) return true;
        std::size_t n = 0;
        for (const std::string& name : names) {
            PageInfo info;
            if (pages.ReadPageInfo(name, &info) == 0 || info.m_bShowInMainMenu == 0) continue;
            if (n++ == wanted) {
                m_frame.OpenLayout(name, 1);
                break;
            }
        }
        return true;
    }
    if (id >= kStarCmdPriceField && id <= kCmdStarFieldLast) {
        if (id == kCmdStarFieldSettings) {
            GetMenuCommandServices().RunDialog("CDlgTableSetting 10138", &m_frame);
            return true;
        }
        CViewCutPage* page = m_frame.GetActivePage();
        if (CKtDrawObj* figure = page ? page->GetSubFigure() : nullptr) figure->OnCommand(id, 0);
        return true;
    }
    if (id >= kCmdHongKongIndexFirst && id <= kCmdHongKongIndexLast) {
        ShowHongKongIndex(id);
        return true;
    }
    return true;
}

int CKtChildFrame::EditFormula(void* argument, int id)
{
    if (id == kEditDayRecord) {
        auto* record = static_cast<DayDataEditRecord*>(argument);
        if (record && !record->bars.empty())
            CDataManagerBase::SaveAfterCloseData(record->periodBody.data(), record->bars.data(), int(record->bars.size()));
        return 1;
    }
    if (id == kCmdTodayIntraday) {
        const int code = int(reinterpret_cast<std::intptr_t>(argument));
        CPublicData* data = GetPublicData();
        if (code == kCostSettingsCode) {
            if (!(data && data->HasOptions(kCostFlame, 0))) GetMenuCommandServices().RunDialog("CMoveCostDlg", nullptr);
            return 1;
        }
        if (code >= 57 && code <= 59 && data) {
            data->ClearOptions(kCostBits, 0);
            data->SetOptions(kCostFlame << (code - 57), 0);
            GetMenuCommandServices().ApplyCostColours();
            GetMenuCommandServices().RefreshCurrentTechChart();
        }
        auto* view = dynamic_cast<CViewCutPage*>(GetActiveViewEx());
        if (CKtView* drawing = view ? view->GetDrawingView() : nullptr) drawing->InvalidateObject(nullptr);
        return 1;
    }
    if (id == kEditTicketRequest) {
        // The frame keeps answering 0; the order-entry bar takes the ticket when it is there.
        SendTicketToOrderBar(static_cast<const RTableClickRecord*>(argument));
        return 0;
    }
    if (!argument) {
        handleCommand(std::uint32_t(id), 0, 0);
        return 0;
    }
    auto* reference = static_cast<IndicatorReference*>(argument);
    formula::CExpression* formula = FindFormulaExpression(reference->m_strName, reference->m_cKind);
    if (!formula) {
        RegisterFrameCommandResources();
        const std::string undefined = plat::resources::string(IDS_FORMULA_UNDEFINED).value_or("");
        const std::size_t at = undefined.empty() ? std::string::npos : reference->m_strName.find(undefined);
        if (at != std::string::npos) {
            const std::string cut = reference->m_strName.substr(0, at);
            formula = FindFormulaExpression(cut, reference->m_cKind);
            if (formula) reference->m_strName = cut;
        }
    }
    if (!formula) return 0;
    switch (id) {
    case kCommandCopyData: return 1;
    case kEditUsageNotes: sendExpressRequest(nullptr, formula, kExpressUsageNotes); return 1;
    case kEditAdjustParams: sendExpressRequest(nullptr, formula, kExpressAdjustParams); return 1;
    case kMenuItemEditFormula:
        if (reference->m_strName == kArbitrageFormulaCode) {
            plat::messageBox(this, kArbitrageNoEditText, {}, plat::MB_OK);
            return 1;
        }
        sendExpressRequest(reference, formula, kExpressEditFormula);
        return 1;
    case kCmdQuickFormula: sendExpressRequest(nullptr, nullptr, kExpressQuickNew); return 1;
    default: return 0;
    }
}
