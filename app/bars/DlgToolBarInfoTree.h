// The left dock bar: the formula, stock-selection, information and hypertext trees in a tab
// strip, with hover tips over the information items and the information server's reloads.
#pragma once

#include "controls/ExtControlBarOst.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/info/InfoTreeBar.h"
#include "host/CommandIds.h"
#include "platform/controls/TreeView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNewsTreeCtrl;
class CHtmlInfoDlg;
class COstCoolTab;
class CMainFrame;
namespace plat {
struct NmTvGetInfoTip;
}

// Tab kinds kept in each tab item.
inline constexpr int kTabKindFormula = 0;
inline constexpr int kTabKindInformation = 1;
inline constexpr int kTabKindStockSelection = 2;
inline constexpr int kTabKindHypertext = 3;
// The bar type of the left dock bar in the frame's bar map, its style and docking sides.
inline constexpr std::uint16_t kLeftDockBarType = kBarTypeInfoTree;
inline constexpr std::uint32_t kLeftDockBarStyle = 0x5000143C;
inline constexpr std::uint32_t kLeftDockBarSides = 0x5000;
// The trees' control id, the tip timer and its delay.
inline constexpr std::uint32_t kInfoTreeControlId = 1001;
inline constexpr std::uint32_t kInfoTipTimer = 11111;
inline constexpr std::uint32_t kInfoTipDelayMs = 1500;
// The formula library's request kind for a formula tree window.
inline constexpr std::int32_t kExpressKindFormulaTree = 0x0400;
// Information-server packets the bar acts on, and where the named file lies in 0x0505.
inline constexpr std::uint16_t kInfoTreePacket = 0x0505;
inline constexpr std::size_t kInfoTreeFileNameOffset = 224;
inline constexpr std::size_t kInfoTreeFileNameBytes = 192;

// The notice pop-up of an item tip: made for the owner with the tip text, shown at once. The
// notice dialog of the news subsystem is connected here; without a maker no pop-up is shown.
using InfoTipPopupMaker =
    std::function<std::unique_ptr<plat::Window>(plat::Window& owner, const std::string& text)>;
void SetInfoTipPopupMaker(InfoTipPopupMaker maker);

class CDlgToolBarInfoTree : public CExtControlBarOst, public FrameInfoTreeBar {
public:
    CDlgToolBarInfoTree();
    ~CDlgToolBarInfoTree() override;

    // Shows the tab of that kind and its window (-1: selects none).
    plat::ControlBar& AsControlBar() override { return *this; }
    void SelectTab(int kind) override;
    // Every other tab window is disabled (and hidden with show); window is shown and current.
    void ShowTabWindow(plat::Window* window, bool show);
    // A leaf in a folder of the information tree, 0 without the tree.
    plat::TreeItem AddTreeItem(const std::string& folder, const std::string& caption, int value,
                               const std::string& target, const std::string& extra) override;
    // Removes the leaf of the folder ("" means "我的资讯"); 0.
    int DeleteTreeItem(const std::string& folder, const std::string& caption) override;
    // The colour-change pass: the trees' colours and font, the strip repainted.
    void ApplyColors();

    // The registered messages.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l);
    plat::LParam OnChangeActiveTab(plat::WParam w, plat::LParam l);
    plat::LParam OnTabRButtonUp(plat::WParam w, plat::LParam l);
    // TVN_GETINFOTIP of the information tree: always answered with no text.
    plat::LParam OnGetInfoTip(plat::NmTvGetInfoTip* tip);

    CNewsTreeCtrl* GetInfoTree() const override { return m_pInfoTree.get(); }
    CNewsTreeCtrl* GetSelectStockTree() const { return m_pSelectStockTree.get(); }
    plat::Window* GetFormulaTree() const;
    CHtmlInfoDlg* GetHtmlDlg() const { return m_pHtmlDlg; }
    COstCoolTab* GetTabStrip() const { return m_pTabStrip.get(); }
    plat::Window* GetCurrentWindow() const;
    plat::Window* GetTipWindow() const { return m_pTipWnd.get(); }
    const std::string& GetPendingTipText() const { return m_strTipText; }

protected:
    int OnCreate() override;
    void RecalcLayout() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void onTimer(std::uint32_t timerId) override;
    void onDestroy() override;

private:
    void CreateTabStrip();
    void AddHypertextTab();
    void AddFormulaTab();
    void AddInfoTab();
    void AddSelectStockTab();
    void AddTab(plat::Window* window, const std::string& caption, int kind);
    std::unique_ptr<CNewsTreeCtrl> MakeTree(int mode);
    void ReloadTree(CNewsTreeCtrl* tree, const std::string& file, plat::TreeItem* out);
    void CancelTip();

    std::unique_ptr<CNewsTreeCtrl> m_pInfoTree;
    plat::WindowId m_formulaTree = 0;  // made by the formula library, not owned
    CHtmlInfoDlg* m_pHtmlDlg = nullptr;  // the dialog's pointer cell
    std::unique_ptr<CHtmlInfoDlg> m_pHtmlDlgOwned;
    std::unique_ptr<CNewsTreeCtrl> m_pSelectStockTree;
    std::unique_ptr<COstCoolTab> m_pTabStrip;
    plat::WindowId m_currentWnd = 0;
    std::vector<plat::WindowId> m_tabWindows;
    std::unique_ptr<plat::Window> m_pTipWnd;
    std::string m_strTipText;
    std::string m_strTipKey;
    int m_nTipTimer = -1;
    plat::TreeItem m_hTipItem = 0;

    // The information server's new tree file (the info-tree page's reload).
public:
    // Reloads the information tree from the named ini file; false without the tree.
    bool ReloadInfoTree(const std::string& file) override;
};

// Makes the left dock bar of the frame (once; the frame's bar map keeps it under 0x1005).
CDlgToolBarInfoTree* CreateLeftDockBar(CMainFrame& frame);
// Shows (1), hides (0) or toggles (-1) the main frame's left dock bar and selects the tab of
// kind; 0 without a main frame or its left dock bar, else 1.
int ShowLeftDockBar(int kind, int show);
