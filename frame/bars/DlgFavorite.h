// The favourites bar ("掌中宝"): a folder bar with the program's functions, the formula tree and
// the market categories and blocks, each item a command for the current child frame.
#pragma once

#include "frame/bars/DlgToolBarBase.h"
#include "host/CommandIds.h"
#include "platform/controls/TreeView.h"
#include "platform/paint/Image.h"

#include <memory>
#include <optional>

class CNewsTreeCtrl;
class CPvlCoolOutBarCtrl;
namespace plat {
class Menu;
class ToolTip;
}

// Folder types and the command ids the trees carry.
inline constexpr int kFavoriteFunctions = 1;
inline constexpr int kFavoriteFormulas = 2;
inline constexpr int kFavoriteStocks = 3;
inline constexpr std::uintptr_t kFavoriteUserBlocks = 241;
inline constexpr std::uintptr_t kFavoriteUserBlockFile = 242;
inline constexpr std::uintptr_t kFavoriteSubMenu = std::uintptr_t(-1);

class CDlgFavorite : public CDlgToolBarBase {
public:
    static constexpr std::uint32_t kTemplateId = 30848;
    static constexpr std::uint32_t kBarStyle = 0x1408;
    static constexpr std::uint32_t kBarId = 4112;
    static constexpr std::uint32_t kFolderBarId = 32800;
    static constexpr std::uint32_t kFunctionTreeId = 32801;
    static constexpr std::uint32_t kStockTreeId = 32802;
    static constexpr std::uint32_t kFolderBarFlags = 0x1FC;
    static constexpr int kTitleHeight = 19;
    static constexpr int kCloseBoxLeft = 21;   // from the right edge
    static constexpr int kCloseBoxRight = 7;   // from the right edge, outside the box
    static constexpr int kCloseBoxBottom = 21;

    CDlgFavorite();
    ~CDlgFavorite() override;

    // A folder of the type showing tree (an empty one without); its index, -1 without a folder bar.
    int AddFolder(plat::Window* tree, int type);
    // The first folder of the type: its window, the folder bar when it has none, null when none.
    plat::Window* FindFolder(int type) const;
    void FillFunctionTree(CNewsTreeCtrl* tree);
    void FillStockTree();
    // Refills the user blocks under parent; the items added.
    int FillBlockBranch(CNewsTreeCtrl* tree, std::uintptr_t kind, plat::TreeItem parent);
    // The three folders, made once when the bar is first shown.
    void BuildFolders();
    void LayoutContents();
    virtual int OnInitBar(plat::WParam w, plat::LParam l);
    int RefreshColors() { OnInitBar(0, 0); return 1; }
    plat::Size GetDefaultSize() const override { return plat::Size{180, 200}; }
    bool IsInCloseBox(plat::Point p) const;
    // What a double click on an item of one of the trees does.
    void OnTreeItemActivated(CNewsTreeCtrl* tree, plat::TreeItem item);

    CNewsTreeCtrl* GetFunctionTree() const { return m_pFunctionTree.get(); }
    CNewsTreeCtrl* GetStockTree() const { return m_pStockTree.get(); }
    CPvlCoolOutBarCtrl* GetFolderBar() const { return m_pFolderBar.get(); }
    const std::string& GetTipText() const { return m_strTip; }

protected:
    int onCreate() override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::unique_ptr<CPvlCoolOutBarCtrl> m_pFolderBar;
    std::unique_ptr<CNewsTreeCtrl> m_pFunctionTree;
    std::unique_ptr<CNewsTreeCtrl> m_pStockTree;
    std::unique_ptr<plat::ToolTip> m_pToolTip;
    std::string m_strTip;
};

// The title strip: the scroll-bar colour, the close button (a white "X" without its bitmap) and
// the grip dots.
void DrawFavoriteTitleStrip(plat::Dc& dc, const plat::Rect& client, const std::optional<plat::Image>& closeButton);
// The menu's items as tree items under parent: sub-menus as folders, commands as leaves.
void AddMenuToTree(plat::TreeView& tree, const plat::Menu& menu, plat::TreeItem parent, bool topLevel);

// The main frame's favourites bar: made once on first use, shown (5) or hidden (anything else);
// the bar, null without a main frame.
CDlgFavorite* ShowFavoritesBar(int show);
CDlgFavorite* GetFavoritesBarIfMade();
// The tree of the bar's folder of that kind; null without the bar, the folder or a tree in it.
plat::TreeView* GetToolBarTree(int pageKind);
// Forgets the bar (the main frame goes).
void ReleaseFavoritesBar();
// The main frame's favourites bar; made (hidden) when missing and create is set. Null without a
// main frame.
CDlgFavorite* GetMainToolDialogBar(bool create);
// A page of the favourites bar (its folder's window); null without the bar (it is not made).
plat::Window* GetMainToolBarPage(int index);
// Shows the favourites bar (5) or hides it (anything else), making it when missing.
void ShowMainToolDialogBar(int ignored, int show);
