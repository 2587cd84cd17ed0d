#include "app/mainframe/ControlHostImpl.h"

#include "frame/ChildFrames.h"
#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/MainFrame.h"
#include "controls/ControlHost.h"
#include "controls/grid/GridFlags.h"
#include "host/GridKeyReader.h"
#include "host/KeyBindings.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/SettingValueWriter.h"
#include "frame/KtChildFrame.h"
#include "platform/ui/Input.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"

#include <cstring>

namespace {

CViewCutPage* pageOf(plat::Window* window) { return dynamic_cast<CViewCutPage*>(window); }

class ControlHostImpl final : public ControlHost {
public:
    plat::MdiFrame* MainFrame() override { return GetMainFrameWindow(); }
    plat::Window* ProgramMainFrame() override { return dynamic_cast<CMainFrame*>(GetMainFrameWindow()); }
    plat::ToolBar* MainToolBar() override { return MainFrameToolBar; }

    plat::Window* CurrentChildFrame() override { return GetCurrentChildFrame(); }
    bool IsChildFrame(const plat::Window* window) override
    {
        return dynamic_cast<const CKtChildFrame*>(window) != nullptr;
    }
    bool SwitchFocusView(plat::Window* frame, plat::Window* view) override
    {
        auto* child = dynamic_cast<CKtChildFrame*>(frame);
        return child && child->SwitchFocusView(view);
    }

    plat::Window* FindParentPage(const plat::Window* window) override
    {
        return ::FindParentPage(window);
    }
    bool IsPage(const plat::Window* window) override
    {
        return dynamic_cast<const CViewCutPage*>(window) != nullptr;
    }
    void GetPageViewRect(plat::Window* page, plat::Rect* rect) override
    {
        if (CViewCutPage* p = pageOf(page)) p->GetViewRect(rect);
    }
    void PageDPtoLP(plat::Window* page, plat::Rect* rect) override
    {
        if (CViewCutPage* p = pageOf(page)) p->DPtoLPRect(rect);
    }
    void PageDPtoLP(plat::Window* page, plat::Point* point) override
    {
        if (CViewCutPage* p = pageOf(page)) p->DPtoLPPoint(point);
    }
    void PageLPtoDP(plat::Window* page, plat::Rect* rect) override
    {
        if (CViewCutPage* p = pageOf(page)) p->LPtoDPRect(rect);
    }
    bool IsPageZoomable(plat::Window* page) override
    {
        CViewCutPage* p = pageOf(page);
        return p && p->IsZoomable();
    }
    void ActivatePageOnClick(plat::Window* page) override
    {
        if (CViewCutPage* p = pageOf(page)) p->ActivateOnClick();
    }
    bool PageKeepsGridPages(plat::Window* page) override
    {
        // No page sits in a container view that keeps its grid pages.
        return false;
    }
    void OpenActivePageDetail(int key, const StockUserInfo& record) override
    {
        CKtChildFrame* frame = GetCurrentChildFrame();
        CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
        if (!active) return;
        formula::FormulaParamInfo code = *active->GetCurrentCode();
        code.market = record.key.market;
        std::memcpy(code.code, record.key.code, sizeof code.code);
        // The grid's detail keys, read as the grids read them.
        switch (KeyCommandFor(KeyContext::Table, std::uint32_t(key))) {
        case KeyCommand::TradeDetail:
            active->KeyActions().OnKeyTradeDetail(nullptr, &code);
            break;
        case KeyCommand::PriceTable:
            active->KeyActions().OnKeyPriceTable(nullptr, &code);
            break;
        default:
            active->KeyActions().OnKeyStockInfo(nullptr);
            break;
        }
    }

    void RecalcTableLayout(plat::Window* table) override
    {
        if (auto* t = dynamic_cast<CTableBaseWnd*>(table)) t->RecalcLayout();
    }
    CMyScrollBar* TableScrollBar(plat::Window* table, int direction, plat::Window* grid) override
    {
        auto* t = dynamic_cast<CTableBaseWnd*>(table);
        return t ? t->GetScrollBar(direction, grid) : nullptr;
    }

    std::string FilterMenuCfgPath() override { return GetFilterMenuCfgPath(); }
    int WriteSettingValue(const std::string& key, const std::string& value, int fileKind) override
    {
        return ::WriteTemplateEntry(key, value, fileKind);
    }
};

} // namespace

void InstallControlHost()
{
    static ControlHostImpl host;
    if (!GetControlHost()) SetControlHost(&host);
    SetGridKeyReader(&GridKeyMeaningOfTable);
}
