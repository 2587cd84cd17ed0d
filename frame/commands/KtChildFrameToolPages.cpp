// The menu states of the tool commands, the page and finance commands, the dynamic block and
// split-page menus and the arbitrage formula.
#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/bindings/ApiCompile.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/FormulaLinks.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "frame/ChildFrameSplit.h"
#include "common/instruments/MarketCode.h"
#include "frame/commands/ToolCommands.h"
#include "info/web/KtHtmlView.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Ipc.h"
#include "view/BlockMenu.h"
#include "view/ViewCutPage.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kToolStateCheckKind = 15;
constexpr std::int32_t kToolStateRadioKind = 272;
constexpr std::int32_t kToolStateKind144 = 144;

constexpr std::uint16_t kPageMenuChartView = std::uint16_t(-1);
constexpr std::uint16_t kFinanceCategory = 0x1000;

constexpr plat::WParam kAllMenuDragBlock = 0x1007;
constexpr std::uint32_t kAllMenuSplitStyle = 0x4000000;


constexpr const char* kArbitrageFormulaName = "TLFX";
constexpr std::uint8_t kArbitrageFormulaKind = 1;
constexpr const char* kArbitrageMissingText = "套利分析公式错误！请重新安装客户端！";

// The page's current code record, or null.
const formula::FormulaParamInfo* toolStateCode(CViewCutPage* page)
{
    return page ? page->GetCurrentCodeInfo() : nullptr;
}

} // namespace

bool FrameCommandStates::OnUpdateToolCommand(plat::CmdUi& ui)
{
    CViewCutPage* page = m_frame.GetActivePage();
    if (!page) return false;
    const std::uint32_t id = ui.id();
    if (id >= kToolStateCheckFirst && id <= kToolStateCheckLast) {
        if (page->GetViewKind() != kToolStateCheckKind) return false;
        ui.setCheck(id == m_frame.Commands().m_nLastPageCommand ? 1 : 0);
        return true;
    }
    if (id == kToolStateBlockMenu) {
        plat::Menu* menu = ui.menu();
        if (!menu || ui.subMenu()) return false;
        FillBlockMenu(*menu, kBlockMenuSystemBase, BlockDefPath());
        menu->deleteMenu(kToolStateBlockMenu, plat::MF_BYCOMMAND);
        ui.setIndex(menu->getMenuItemCount() - 1);
        ui.setIndexLimit(menu->getMenuItemCount());
        return true;
    }
    if (id >= kMktRankingFirst && id <= kCmdRankGridAlt) {
        const formula::FormulaParamInfo* code = toolStateCode(page);
        ui.setRadio(code && code->first == kToolStateRadioKind && std::uint32_t(code->second) == (id | 0x100));
        return true;
    }
    if (id == kCmdOrderBookHistory) {
        const formula::FormulaParamInfo* code = toolStateCode(page);
        if (code && code->first == kToolStateKind144) ui.enable(false);
        return ui.anySet();
    }
    return false;
}

bool FrameCommands::OnPageMenuCommand(std::uint32_t id)
{
    CViewCutPage* page = m_frame.GetActivePage();
    if (!page && dynamic_cast<CKtHtmlView*>(m_frame.activeView())) {
        CKtChildFrame* chart = OpenChildFrame(kPageMenuChartView, nullptr, 0, nullptr, std::intptr_t(id));
        if (chart && chart != &m_frame) {
            chart->send(plat::WM_COMMAND, id, 0);
            chart->setFocus();
        }
        return true;
    }
    if (page) page->OnContextMenuCommand(int(id), 0, 0, 0);
    return true;
}

bool FrameCommands::OnFinanceCommand(std::uint32_t id)
{
    if (id != kCmdFinanceChart) return true;
    if (CViewCutPage* page = m_frame.GetActivePage()) page->send(plat::WM_COMMAND, kCmdFinanceChart, 0);
    return true;
}

bool FrameCommandStates::OnUpdateFinanceCommand(plat::CmdUi& ui)
{
    if (ui.id() != kCmdFinanceChart) return false;
    CViewCutPage* page = m_frame.GetActivePage();
    StockUserInfo* stock = page ? page->GetCurrentStock() : nullptr;
    const int market = stock ? stock->key.market : 0;
    ui.enable(stock && (GetMarketKind(market) & 0xF000) == kFinanceCategory && !IsStockMarketCode(market));
    return true;
}

plat::LParam FrameCommands::OnAllMenuMessage(plat::WParam w, plat::LParam l)
{
    // The item record is an address: only this program's own menus send it.
    if (!l || plat::Ipc::cameFromOutside(plat::registerMessage(kMsgAllMenu), w, l)) return 0;
    const auto* item = reinterpret_cast<const AllMenuItem*>(l);
    if (!item->data || item->data->text.empty()) return 0;
    const std::string& text = item->data->text;
    if (w >= kCmdAllMenuBlockFirst && w <= kCmdAllMenuBlockLast) {
        DragDataInfo info;
        info.SetText(text);
        m_frame.send(plat::registerMessage(kMsgCompileDragData), kAllMenuDragBlock, plat::LParam(&info));
        return 1;
    }
    if (w >= kPageFileFirst && w <= kAllMenuSplitLast) {
        if (!plat::isSafeFileName(text)) return 0;
        auto* split = dynamic_cast<CChildFrameSplit*>(OpenChildFrame(kInfoSuperStock));
        if (!split) return 0;
        split->m_dwFrameState |= kAllMenuSplitStyle;
        split->LoadLayoutFile(GetUserDataPath(kFolderSplitStockPool) + text, 0, 0, 0);
        return 1;
    }
    return 0;
}

bool FrameCommandStates::OnUpdateBlockFileMenu(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    if (id < kCmdBlockFileMenuFirst || id > kCmdBlockFileMenuLast) return false;
    plat::Menu* menu = ui.menu();
    if (!menu || ui.subMenu()) return false;
    const std::string file = GetUserDataPath(kFolderBlock) + "block." + std::to_string(id - kCmdBlockFileMenuFirst + 1);
    if (FillBlockMenu(*menu, id, file) == id) return true;
    menu->deleteMenu(id, plat::MF_BYCOMMAND);
    ui.setIndex(menu->getMenuItemCount() - 1);
    ui.setIndexLimit(menu->getMenuItemCount());
    return true;
}

plat::LParam FrameCommands::OnArbitrageFormula(plat::WParam, plat::LParam l)
{
    // The text is an address on this program's heap, handed over by its own windows.
    if (!l) return 0;
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(l));
    formula::CExpression* formula = FindFormulaExpression(kArbitrageFormulaName, kArbitrageFormulaKind);
    if (!formula) {
        plat::messageBox(&m_frame, kArbitrageMissingText, {}, plat::MB_OK);
        return 0;
    }
    if (CApiCompile* api = ApiCompileInstance())
        api->OnMessage(std::intptr_t(plat::registerMessage(kMsgCompileDragData)), std::intptr_t(text->c_str()),
                       std::intptr_t(formula));
    return 0;
}
