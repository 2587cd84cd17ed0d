#include "dialogs/blocks/BlockBatch.h"

#include "host/Messages.h"
#include "host/PageAccess.h"
#include "common/blocks/BlockFiles.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "dialogs/blocks/DlgAddBlock.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"
#include "quote/KtGridTable.h"
#include "quote/tree/TreeQuotePage.h"
#include "quote/tree/VividTree.h"

namespace {

constexpr plat::DluRect kBatchRect{0, 0, 185, 191};
constexpr plat::DluRect kBatchListRect{7, 7, 171, 150};
constexpr plat::DluRect kBatchAddRect{7, 166, 50, 14};
constexpr plat::DluRect kBatchTickAllRect{62, 166, 36, 14};
constexpr plat::DluRect kBatchUntickAllRect{101, 166, 36, 14};
constexpr plat::DluRect kBatchCloseRect{140, 166, 38, 14};
constexpr plat::DluRect kBatchRemoveRect{7, 148, 60, 14};
constexpr std::uint8_t kBatchRowsInView = 2;
constexpr int kBatchTicked = 1;

plat::DialogTemplate BatchBatchTemplate()
{
    using D = CBlockBatch;
    plat::DialogTemplate tpl;
    tpl.id = D::kDialogId;
    tpl.caption = "批量操作";
    tpl.rect = kBatchRect;
    tpl.add(plat::DlgItemKind::ListView, D::kListId, {}, kBatchListRect,
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | 0x00010000, plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("加入到板块", D::kAddId, kBatchAddRect);
    tpl.pushButton("全选中", D::kTickAllId, kBatchTickAllRect);
    tpl.pushButton("全不选", D::kUntickAllId, kBatchUntickAllRect);
    tpl.pushButton("关闭", plat::IDCANCEL, kBatchCloseRect);
    tpl.pushButton("从板块中删除", D::kRemoveId, kBatchRemoveRect);
    return tpl;
}

} // namespace

std::vector<StockUserInfo*> StocksInViewOf(PageAccess* page)
{
    std::vector<StockUserInfo*> stocks;
    if (!page) return stocks;
    if (auto* tree = dynamic_cast<TreeQuotePage*>(page)) {
        const plat::TreeItem selected = tree->Tree().exists() ? tree->Tree().getSelectedItem() : 0;
        const plat::TreeItem group = selected ? tree->Tree().getParentItem(selected) : 0;
        if (group) tree->CollectBlockStocks(stocks, group);
    } else if (CKtGridTable* grid = page->GetGridTable()) {
        grid->CollectStocks(&stocks, kBatchRowsInView);
    }
    std::erase(stocks, nullptr);
    return stocks;
}

CBlockBatch::CBlockBatch(plat::Window* parent) : COstBaseDialog(BatchBatchTemplate(), parent)
{
    bindControl(kListId, m_list);
}

bool CBlockBatch::OnInitDialog()
{
    if (plat::Window* add = item(kAddId)) add->enable(false);
    if (plat::Window* remove = item(kRemoveId)) remove->show(plat::SW_HIDE);
    m_list.show(plat::SW_SHOW);
    m_list.SetListType(18);
    AddStockColumns(m_list);
    for (StockUserInfo* stock : StocksInViewOf(WorkspaceCurrentPage())) AddStockRow(m_list, stock, 0);
    return true;
}

std::vector<StockUserInfo*> CBlockBatch::TickedStocks() const
{
    std::vector<StockUserInfo*> out;
    plat::LvItem it;
    it.mask = plat::LVIF_IMAGE | plat::LVIF_PARAM;
    for (int r = 0; r < m_list.getItemCount(); ++r) {
        it.iItem = r;
        if (m_list.getItem(it) && it.iImage == kBatchTicked && it.lParam) out.push_back(reinterpret_cast<StockUserInfo*>(it.lParam));
    }
    return out;
}

void CBlockBatch::UpdateAddButton()
{
    if (plat::Window* add = item(kAddId)) add->enable(!TickedStocks().empty());
}

void CBlockBatch::TickAll(bool on)
{
    for (int r = 0; r < m_list.getItemCount(); ++r) m_list.setItemImage(r, on ? kBatchTicked : 0);
    m_list.invalidate(false);
    UpdateAddButton();
}

void CBlockBatch::OnAdd()
{
    CDlgAddBlock pick(kBlockModeAdd, this);
    pick.DoModal();
}

bool CBlockBatch::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kAddId: OnAdd(); return true;
    case kTickAllId: TickAll(true); return true;
    case kUntickAllId: TickAll(false); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CBlockBatch::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CompileDragDataMessage()) {
        UpdateAddButton();
        return 0;
    }
    if (msg == plat::registerMessage(kMsgCompileData)) {
        const auto* name = reinterpret_cast<const std::string*>(l);
        if (w != kBlockChosenCode || !name) return 0;
        UpdateBlockFile(*name, kBlockAppend, TickedStocks(), {}, 0);
        return 1;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}
