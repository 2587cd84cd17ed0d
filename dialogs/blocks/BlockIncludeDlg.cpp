#include "dialogs/blocks/BlockIncludeDlg.h"

#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "host/WorkspacePages.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr plat::DluRect kIncludeRect{0, 0, 190, 157};
constexpr plat::DluRect kInclListRect{7, 7, 176, 120};
constexpr plat::DluRect kInclNoteRect{7, 140, 90, 10};
constexpr plat::DluRect kInclRefreshRect{100, 136, 38, 14};
constexpr plat::DluRect kInclCloseRect{145, 136, 38, 14};
constexpr const char* kInclCaptionTail = "所属板块";
constexpr int kInclBlockImage = 4;
constexpr std::size_t kInclCaptionNameBytes = 8;
constexpr int kInclNameColumnWidth = 150;
constexpr int kInclCountColumnWidth = 60;

plat::DialogTemplate InclIncludeTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CBlockIncludeDlg::kDialogId;
    tpl.caption = "所属板块";
    tpl.rect = kIncludeRect;
    tpl.add(plat::DlgItemKind::ListView, CBlockIncludeDlg::kListId, {}, kInclListRect,
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | 0x00010000, plat::WS_EX_CLIENTEDGE);
    tpl.ltext("注：可双击查看板块行情", plat::IDC_STATIC, kInclNoteRect);
    tpl.pushButton("刷新", CBlockIncludeDlg::kRefreshId, kInclRefreshRect);
    tpl.pushButton("关闭", plat::IDCANCEL, kInclCloseRect);
    return tpl;
}

struct IncludeWindow {
    // At exit without the program's release the windows have gone with the application.
    ~IncludeWindow()
    {
        if (!plat::App::instance()) (void)dialog.release();
    }
    std::unique_ptr<CBlockIncludeDlg> dialog;
    plat::WindowId id = 0;
};

IncludeWindow& includeWindow()
{
    static IncludeWindow w;
    return w;
}

} // namespace

CBlockIncludeDlg::CBlockIncludeDlg(StockUserInfo* stock, plat::Window* parent)
    : COstBaseDialog(InclIncludeTemplate(), parent), m_pStock(stock), m_pParent(parent)
{
    bindControl(kListId, m_list);
}

bool CBlockIncludeDlg::OnInitDialog()
{
    if (m_pParent && m_pParent->exists()) {
        const plat::Rect owner = m_pParent->windowRect();
        const plat::Rect me = windowRect();
        moveWindow(owner.left + (owner.width() - me.width()) / 2, owner.top + (owner.height() - me.height()) / 2,
                   me.width(), me.height());
    }
    if (m_images.count() == 0) LoadBlockImages(m_images);
    m_list.setImageList(&m_images, plat::LVSIL_SMALL);
    std::uint32_t ex = m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES |
                       plat::LVS_EX_UNDERLINEHOT | plat::LVS_EX_TWOCLICKACTIVATE;
    m_list.setExtendedStyle(ex & ~plat::LVS_EX_ONECLICKACTIVATE);
    m_list.insertColumn(0, "板块名称", plat::LVCFMT_CENTER, kInclNameColumnWidth);
    m_list.insertColumn(1, "支数", plat::LVCFMT_CENTER, kInclCountColumnWidth);
    return true;
}

void CBlockIncludeDlg::SetStock(StockUserInfo* stock)
{
    if (stock) m_pStock = stock;
}

void CBlockIncludeDlg::Refill()
{
    if (!m_pStock) return;
    const std::string name = plat::fromGbk(plat::gbkCut(plat::toGbk(m_pStock->GetName()), kInclCaptionNameBytes));
    setText(name + "(" + m_pStock->key.codeText() + ")" + kInclCaptionTail);
    m_list.deleteAllItems();
    std::vector<std::string> blocks;
    FindBlocksContaining(m_pStock, blocks, nullptr);
    for (const std::string& block : blocks) {
        const int row = m_list.insertItem(m_list.getItemCount(), block, kInclBlockImage);
        m_list.setItemText(row, 1, std::to_string(ReadBlockFile(nullptr, block, 0, nullptr, nullptr)));
    }
}

void CBlockIncludeDlg::OnRefresh()
{
    PageAccess* page = WorkspaceCurrentPage();
    StockUserInfo* stock = page ? page->PagePane()->GetCurrentStock() : nullptr;
    if (!stock) return;
    m_pStock = stock;
    Refill();
}

void CBlockIncludeDlg::OnActivateRow(int row)
{
    if (row < 0 || row >= m_list.getItemCount()) return;
    ShowBlockInCurrentFrame(m_list.getItemText(row, 0));
}

void CBlockIncludeDlg::OnCancel() { show(plat::SW_HIDE); }

bool CBlockIncludeDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kRefreshId)) {
        OnRefresh();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CBlockIncludeDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (int(w) == kListId && header && header->code == plat::NM_DBLCLK) {
        OnActivateRow(reinterpret_cast<plat::NmItemActivate*>(header)->iItem);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

CBlockIncludeDlg* FindBlockIncludeDialog()
{
    IncludeWindow& w = includeWindow();
    return w.dialog && plat::Window::fromId(w.id) == w.dialog.get() ? w.dialog.get() : nullptr;
}

CBlockIncludeDlg* ShowBlockIncludeDialog(StockUserInfo* stock, plat::Window* parent)
{
    IncludeWindow& w = includeWindow();
    CBlockIncludeDlg* dialog = FindBlockIncludeDialog();
    if (dialog) {
        dialog->SetStock(stock);
    } else {
        // A window gone with its owner is made again.
        auto made = std::make_unique<CBlockIncludeDlg>(stock, parent);
        if (!made->Create(parent)) return nullptr;
        w.dialog = std::move(made);
        w.id = w.dialog->id();
        dialog = w.dialog.get();
    }
    dialog->Refill();
    dialog->ShowWindowEx(plat::SW_SHOW);
    return dialog;
}

void DestroyBlockIncludeDialog()
{
    IncludeWindow& w = includeWindow();
    if (w.dialog) w.dialog->destroy();
    w.dialog.reset();
    w.id = 0;
}
