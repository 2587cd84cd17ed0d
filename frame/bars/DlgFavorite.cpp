#include "frame/bars/DlgFavorite.h"

#include "frame/ChildFrames.h"
#include "common/FolderBuilder.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"
#include "controls/PvlCoolOutBarCtrl.h"
#include "frame/IndicatorMenus.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/FavoriteResources.h"
#include "host/CommandIds.h"
#include "info/NewsTreeCtrl.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ToolTip.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "view/BlockMenu.h"

#include <array>

namespace {

constexpr int kFavFolderImage = 29;
constexpr int kFavSubFolderImage = 30;
constexpr int kFavLeafImage = 42;
constexpr int kFavLeafSelectedImage = 65;
constexpr int kFavCloseDrawnBox = 15;
constexpr int kFavTitleFill = 128;
constexpr plat::Color kFavGripColour = plat::rgb(128, 128, 128);
// The formula library's request for its formula tree inside a parent window.
constexpr std::int32_t kFavFormulaTreeRequest = 0x400;
constexpr std::array<int, 4> kFavMarketTypes = {0x1100, 0x1200, 0x4000, 0x1140};
constexpr std::uint32_t kFavTreeStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::TVS_HASBUTTONS |
                                        plat::TVS_HASLINES | plat::TVS_LINESATROOT;

const char* FavoriteFolderName(int type)
{
    switch (type) {
    case kFavoriteFunctions:
        return "功能";
    case kFavoriteFormulas:
        return "公式";
    case kFavoriteStocks:
        return "股票";
    default:
        return "";
    }
}

plat::TreeItem InsertFavLeaf(plat::TreeView& tree, const std::string& text, plat::TreeItem parent, std::uintptr_t data)
{
    const plat::TreeItem item = tree.insertItem(text, kFavLeafImage, kFavLeafSelectedImage, parent);
    tree.setItemData(item, data);
    return item;
}

std::unique_ptr<CDlgFavorite> g_pFavoritesBar;  // kept while its window lives

}  // namespace

void AddMenuToTree(plat::TreeView& tree, const plat::Menu& menu, plat::TreeItem parent, bool topLevel)
{
    for (const plat::Menu::Item& item : menu.items()) {
        if (item.flags & plat::MF_SEPARATOR)
            continue;
        if (item.popup) {
            const int image = topLevel ? kFavFolderImage : kFavSubFolderImage;
            const plat::TreeItem node = tree.insertItem(item.text, image, image, parent);
            tree.setItemData(node, kFavoriteSubMenu);
            AddMenuToTree(tree, *item.popup, node, false);
            continue;
        }
        if (item.id != 0)
            InsertFavLeaf(tree, item.text, parent, item.id);
    }
}

void DrawFavoriteTitleStrip(plat::Dc& dc, const plat::Rect& client, const std::optional<plat::Image>& closeButton)
{
    plat::Rect top = client;
    top.bottom = std::min(client.bottom, client.top + kFavTitleFill);
    dc.fillSolidRect(top, plat::getSysColor(plat::COLOR_SCROLLBAR));
    if (closeButton && !closeButton->isNull()) {
        plat::Image button = *closeButton;
        button.setKeyColor(kFavoriteCloseMask);
        button.draw(dc, client.right - button.width(), client.top + 1);
    } else {
        // A white "X" in the box at the right edge.
        const int left = client.right - kFavCloseDrawnBox;
        for (int i = 3; i < kFavCloseDrawnBox - 3; ++i) {
            dc.setPixel(left + i, client.top + 1 + i, plat::rgb(255, 255, 255));
            dc.setPixel(left + kFavCloseDrawnBox - 1 - i, client.top + 1 + i, plat::rgb(255, 255, 255));
        }
    }
    for (int x = 0; x < client.width() - 8; x += 2)
        for (int y = 4; y <= 7; ++y)
            dc.setPixel(client.left + x + 4, client.top + y, kFavGripColour);
}

CDlgFavorite::CDlgFavorite()
{
    m_size = GetDefaultSize();
    m_sizeApplied = m_size;
}

CDlgFavorite::~CDlgFavorite()
{
    m_pFunctionTree.reset();
    m_pStockTree.reset();
    m_pFolderBar.reset();
    m_pToolTip.reset();
}

int CDlgFavorite::onCreate()
{
    if (CDlgToolBarBase::onCreate() == -1)
        return -1;
    RegisterFavoriteResources();
    m_pToolTip = std::make_unique<plat::ToolTip>();
    if (m_pToolTip->create(this)) {
        m_pToolTip->addTool(*this, "掌中宝");
        m_pToolTip->activate(true);
    }
    m_strTip = "掌中宝";
    m_pFolderBar = std::make_unique<CPvlCoolOutBarCtrl>();
    if (!m_pFolderBar->Create(plat::WS_CHILD, plat::Rect{}, *this, kFolderBarId, kFolderBarFlags))
        m_pFolderBar.reset();
    if (m_pFolderBar) {
        m_pFunctionTree = std::make_unique<CNewsTreeCtrl>();
        m_pFunctionTree->m_nMode = kNewsTreeModePlain;
        if (!m_pFunctionTree->Create(kFavTreeStyle, plat::Rect{}, *m_pFolderBar, kFunctionTreeId))
            m_pFunctionTree.reset();
        m_pStockTree = std::make_unique<CNewsTreeCtrl>();
        m_pStockTree->m_nMode = kNewsTreeModePlain;
        if (!m_pStockTree->Create(kFavTreeStyle, plat::Rect{}, *m_pFolderBar, kStockTreeId))
            m_pStockTree.reset();
        for (CNewsTreeCtrl* tree : {m_pFunctionTree.get(), m_pStockTree.get()})
            if (tree)
                tree->m_onItemActivated = [this, tree](plat::TreeItem item) { OnTreeItemActivated(tree, item); };
    }
    return 0;
}

int CDlgFavorite::AddFolder(plat::Window* tree, int type)
{
    if (!m_pFolderBar)
        return -1;
    if (!tree)
        return m_pFolderBar->AddFolder(FavoriteFolderName(type), static_cast<std::uint32_t>(type));
    return m_pFolderBar->AddFolderBar(FavoriteFolderName(type), tree, static_cast<std::uint32_t>(type));
}

plat::Window* CDlgFavorite::FindFolder(int type) const
{
    if (!m_pFolderBar)
        return nullptr;
    for (int i = 0; i < m_pFolderBar->GetFolderCount(); ++i)
        if (m_pFolderBar->GetFolderData(i) == static_cast<std::uint32_t>(type)) {
            plat::Window* child = m_pFolderBar->GetFolderChild(i);
            return child ? child : m_pFolderBar.get();
        }
    return nullptr;
}

void CDlgFavorite::FillFunctionTree(CNewsTreeCtrl* tree)
{
    if (!tree)
        return;
    RegisterFavoriteResources();
    if (const auto menu = plat::resources::menu(IDR_FAVORITE_FUNCTIONS))
        AddMenuToTree(*tree, *menu, plat::TVI_ROOT, true);
    InsertFavLeaf(*tree, "交易委托", plat::TVI_ROOT, kCmdTrade);
}

void CDlgFavorite::FillStockTree()
{
    if (!m_pStockTree)
        return;
    CNewsTreeCtrl& tree = *m_pStockTree;
    tree.deleteAllItems();
    const plat::TreeItem categories = tree.insertItem("系统分类", kFavFolderImage, kFavFolderImage);
    tree.setItemData(categories, 0);
    plat::Menu types;
    for (int market : kFavMarketTypes)
        AppendMarketTypeItems(types, market);
    AddMenuToTree(tree, types, categories, false);
    const plat::TreeItem blocks = tree.insertItem("系统板块", kFavFolderImage, kFavFolderImage);
    tree.setItemData(blocks, 0);
    plat::Menu blockMenu;
    FillBlockMenu(blockMenu, kBlockMenuSystemBase);
    AddMenuToTree(tree, blockMenu, blocks, false);
    const plat::TreeItem own = tree.insertItem("自定义板块", kFavFolderImage, kFavFolderImage);
    tree.setItemData(own, kFavoriteUserBlocks);
    FillBlockBranch(&tree, kFavoriteUserBlocks, own);
}

int CDlgFavorite::FillBlockBranch(CNewsTreeCtrl* tree, std::uintptr_t kind, plat::TreeItem parent)
{
    if (!tree || !parent)
        return 0;
    while (const plat::TreeItem child = tree->getChildItem(parent))
        tree->deleteItem(child);
    int added = 0;
    if (kind == kFavoriteUserBlockFile) {
        const std::string file = UserBlockDefPath();
        std::vector<std::string> sections;
        IniGetKeyNames(nullptr, sections, file);
        std::uint32_t id = kBlockMenuSystemBase;
        for (const std::string& section : sections) {
            std::vector<std::string> keys;
            IniGetKeyNames(section.c_str(), keys, file);
            if (keys.empty())
                continue;
            const plat::TreeItem node = tree->insertItem(section, kFavLeafImage, kFavLeafImage, parent);
            tree->setItemData(node, 0);
            for (const std::string& key : keys) {
                InsertFavLeaf(*tree, key, node, id++);
                ++added;
            }
        }
        return added;
    }
    std::vector<std::string> names;
    EnumBlocks(static_cast<int>(kFavoriteUserBlocks), &names);
    std::uint32_t id = kBlockMenuUserBase;
    for (const std::string& name : names) {
        InsertFavLeaf(*tree, name, parent, id++);
        ++added;
    }
    return added;
}

void CDlgFavorite::BuildFolders()
{
    if (!m_pFolderBar || FindFolder(kFavoriteFormulas))
        return;
    AddFolder(m_pFunctionTree.get(), kFavoriteFunctions);
    FillFunctionTree(m_pFunctionTree.get());
    // The formula library's tree inside the folder bar, when the library is there.
    ExpressRequest request;
    request.kind = kFavFormulaTreeRequest;
    request.reserved[0] = static_cast<std::intptr_t>(m_pFolderBar->id());
    plat::Window* formulas = nullptr;
    if (CApiCompile* api = ApiCompileInstance())
        formulas = plat::Window::fromId(static_cast<plat::WindowId>(api->OpenExpressIfBound(0, &request)));
    AddFolder(formulas, kFavoriteFormulas);
    AddFolder(m_pStockTree.get(), kFavoriteStocks);
    FillStockTree();
    m_pFolderBar->SetSelFolder(0);
    LayoutContents();
}

void CDlgFavorite::LayoutContents()
{
    if (!m_pFolderBar || !exists())
        return;
    const plat::Rect client = clientRect();
    m_pFolderBar->moveWindow(plat::Rect{client.left, client.top + kTitleHeight, client.right, client.bottom});
    invalidateRect(plat::Rect{client.left, client.top, client.right, client.top + kTitleHeight});
    if (!m_pFolderBar->isVisible())
        m_pFolderBar->show(plat::SW_SHOW);
}

int CDlgFavorite::OnInitBar(plat::WParam, plat::LParam)
{
    // The trees take the bar's colours; the formula folder's window colours itself.
    for (CNewsTreeCtrl* tree : {m_pFunctionTree.get(), m_pStockTree.get()})
        if (tree) {
            tree->setBkColor(plat::getSysColor(plat::COLOR_WINDOW));
            tree->setTextColor(plat::getSysColor(plat::COLOR_WINDOWTEXT));
        }
    return 0;
}

bool CDlgFavorite::IsInCloseBox(plat::Point p) const
{
    const plat::Rect client = clientRect();
    return p.x >= client.right - kCloseBoxLeft && p.x < client.right - kCloseBoxRight && p.y >= client.top &&
           p.y < client.top + kCloseBoxBottom;
}

void CDlgFavorite::onPaint(plat::Dc& dc)
{
    RegisterFavoriteResources();
    DrawFavoriteTitleStrip(dc, clientRect(), plat::resources::bitmap(IDB_FAVORITE_CLOSE));
}

void CDlgFavorite::onSize(std::uint32_t type, int cx, int cy)
{
    CDlgToolBarBase::onSize(type, cx, cy);
    LayoutContents();
}

void CDlgFavorite::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (IsInCloseBox(p)) {
        ShowFavoritesBar(isVisible() ? 0 : 5);
        return;
    }
    CDlgToolBarBase::onLButtonDown(flags, p);
}

void CDlgFavorite::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const std::string tip = IsInCloseBox(p) ? "关闭" : "掌中宝";
    if (tip != m_strTip) {
        m_strTip = tip;
        if (m_pToolTip && m_pToolTip->exists())
            m_pToolTip->updateTipText(tip, *this);
    }
    CDlgToolBarBase::onMouseMove(flags, p);
}

plat::LParam CDlgFavorite::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CPvlCoolOutBarCtrl::kNotifyMessage)
        return w == CPvlCoolOutBarCtrl::kNotifyItemRenamed || w == CPvlCoolOutBarCtrl::kNotifyFolderRenamed ? 1 : 0;
    return CDlgToolBarBase::onMessage(msg, w, l);
}

void CDlgFavorite::OnTreeItemActivated(CNewsTreeCtrl* tree, plat::TreeItem item)
{
    if (!tree || !item)
        return;
    const std::uintptr_t data = tree->getItemData(item);
    if (data == 0)
        return;
    if (tree == m_pFunctionTree.get() && data == 1)
        return;
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame || !frame->exists())
        return;
    if (data != kFavoriteSubMenu)
        frame->send(plat::WM_COMMAND, static_cast<plat::WParam>(data), 0);
    if (tree == m_pStockTree.get() && (data == kFavoriteUserBlocks || data == kFavoriteUserBlockFile))
        FillBlockBranch(tree, data, item);
}

CDlgFavorite* GetFavoritesBarIfMade() { return g_pFavoritesBar.get(); }

void ReleaseFavoritesBar() { g_pFavoritesBar.reset(); }

CDlgFavorite* GetMainToolDialogBar(bool create)
{
    if (CDlgFavorite* bar = GetFavoritesBarIfMade(); bar && bar->exists()) return bar;
    return create ? ShowFavoritesBar(0) : nullptr;
}

plat::Window* GetMainToolBarPage(int index)
{
    CDlgFavorite* bar = GetMainToolDialogBar(false);
    CPvlCoolOutBarCtrl* folders = bar ? bar->GetFolderBar() : nullptr;
    if (!folders || index < 0 || index >= folders->GetFolderCount()) return nullptr;
    return folders->GetFolderChild(index);
}

void ShowMainToolDialogBar(int, int show)
{
    ShowFavoritesBar(show == plat::SW_SHOW ? plat::SW_SHOW : plat::SW_HIDE);
}

plat::TreeView* GetToolBarTree(int pageKind)
{
    CDlgFavorite* bar = GetFavoritesBarIfMade();
    if (!bar || !bar->exists())
        return nullptr;
    return dynamic_cast<plat::TreeView*>(bar->FindFolder(pageKind));
}

CDlgFavorite* ShowFavoritesBar(int show)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (!main || !main->exists())
        return nullptr;
    if (g_pFavoritesBar && !g_pFavoritesBar->exists())
        g_pFavoritesBar.reset();
    if (!g_pFavoritesBar) {
        auto bar = std::make_unique<CDlgFavorite>();
        if (!bar->Create(main, CDlgFavorite::kTemplateId, CDlgFavorite::kBarStyle, CDlgFavorite::kBarId))
            return nullptr;
        g_pFavoritesBar = std::move(bar);
    }
    if (show == 5)
        g_pFavoritesBar->BuildFolders();
    main->showControlBar(*g_pFavoritesBar, show == 5);
    main->recalcLayout();
    return g_pFavoritesBar.get();
}
