#include "dialogs/blocks/DlgAddBlock.h"

#include "common/FolderBuilder.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/grid/KtGridCtrl.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "host/WorkspacePages.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "quote/tree/TreeQuotePage.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"

#include <cstdio>

namespace {

constexpr plat::DluRect kAddBlockRect{0, 0, 285, 209};
constexpr plat::DluRect kAddSummaryRect{7, 7, 271, 12};
constexpr plat::DluRect kAddBlockListRect{7, 23, 130, 158};
constexpr plat::DluRect kAddStockListRect{144, 23, 134, 158};
constexpr plat::DluRect kAddSettingsRect{7, 188, 50, 14};
constexpr plat::DluRect kAddOkRect{172, 188, 50, 14};
constexpr plat::DluRect kAddCancelRect{228, 188, 50, 14};
constexpr const char* kAddChooseCaption = "选择到板块";
constexpr const char* kAddSummaryFormat = "%s 合约数:%4d只";
constexpr const char* kAddSelectionKeyBlock = "1";
constexpr const char* kAddSelectionKeyStock = "2";
constexpr std::uint32_t kAddListStyle = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | 0x00010000;

plat::DialogTemplate AddAddBlockTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgAddBlock::kDialogId;
    tpl.caption = "加入到板块";
    tpl.rect = kAddBlockRect;
    tpl.editText(CDlgAddBlock::kSummaryId, kAddSummaryRect, plat::ES_READONLY);
    tpl.add(plat::DlgItemKind::ListView, CDlgAddBlock::kBlockListId, {}, kAddBlockListRect,
            kAddListStyle | plat::LVS_SINGLESEL | plat::LVS_NOCOLUMNHEADER, plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListView, CDlgAddBlock::kStockListId, {}, kAddStockListRect,
            kAddListStyle | plat::LVS_NOCOLUMNHEADER, plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("板块设置", CDlgAddBlock::kSettingsButtonId, kAddSettingsRect);
    tpl.defPushButton("确定", plat::IDOK, kAddOkRect);
    tpl.pushButton("取消", plat::IDCANCEL, kAddCancelRect);
    return tpl;
}

void AddPrepareColumn(COstListCtrlBase& list)
{
    if (list.columnCount() == 0) list.insertColumn(0, {}, plat::LVCFMT_LEFT, list.clientRect().width() - 4);
}

} // namespace

CDlgAddBlock::CDlgAddBlock(int mode, plat::Window* parent)
    : COstBaseDialog(AddAddBlockTemplate(), parent), m_nMode(mode), m_nKind(mode), m_pParent(parent)
{
    bindControl(kBlockListId, m_blockList);
    bindControl(kStockListId, m_stockList);
}

bool CDlgAddBlock::OnInitDialog()
{
    if (plat::Window* settings = item(kSettingsButtonId)) settings->show(plat::SW_HIDE);
    m_stockList.SetListType(2);
    AddPrepareColumn(m_stockList);
    AddPrepareColumn(m_blockList);
    if (m_nMode == kBlockModeChoose) setText(kAddChooseCaption);
    m_blockList.SetListType(8);
    m_strCategory = kUserBlockSection;
    std::string category = m_strCategory;
    send(kListOwnerMessage, 16, reinterpret_cast<plat::LParam>(&category));
    // The keyboard starts on the blocks to choose from, not on the read-only summary.
    gotoDlgCtrl(&m_blockList);
    return false;
}

void CDlgAddBlock::FillBlockList(const std::string& category)
{
    m_blockList.deleteAllItems();
    for (const std::string& name : BlocksOfCategory(category, m_nMode, false))
        m_blockList.insertItem(m_blockList.getItemCount(), name, kBlockRowImage);
    if (m_blockList.getItemCount() > 0) SelectRow(m_blockList, 0);
    else FillStockList({});
}

void CDlgAddBlock::FillStockList(const std::string& block)
{
    m_stockList.deleteAllItems();
    const int rows = block.empty() ? 0 : LoadBlockRows(m_stockList, block);
    char text[160];
    std::snprintf(text, sizeof text, kAddSummaryFormat, block.c_str(), rows);
    setDlgItemText(kSummaryId, text);
    SelectRow(m_stockList, 0);
}

plat::LParam CDlgAddBlock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != kListOwnerMessage) return COstBaseDialog::onMessage(msg, w, l);
    const auto* text = reinterpret_cast<const std::string*>(l);
    if (w == 16) {
        if (text) FillBlockList(*text);
    } else if (w == plat::WM_LBUTTONDBLCLK) {
        const int kind = m_nKind & 0xFFFF;
        if (l == 10 && (m_nMode & kBlockModeAdd) && m_nKind != -1 && kind != kBlockKindNoDoubleClickA &&
            kind != kBlockKindNoDoubleClickB)
            pressButton(plat::IDOK);
    } else if (w == 2) {
        ShowStockInCurrentFrame(reinterpret_cast<const StockUserInfo*>(l));
    } else if ((w & 0xFFFF) == 8) {
        if (text) FillStockList(*text);
    }
    return 0;
}

void CDlgAddBlock::OnOK()
{
    m_strChosen.clear();
    const int row = m_blockList.exists() ? m_blockList.getSelectionMark() : -1;
    if (row >= 0) {
        m_strChosen = m_blockList.getItemText(row, 0);
        if (m_nMode & kBlockModePick) {
            SendBlockChoice(m_pParent, m_strChosen);
            m_strResult = m_strChosen;
        } else {
            const plat::LParam answer = SendBlockChoice(m_pParent, m_strChosen);
            if (m_nMode == kBlockModeAdd && answer != 1) UpdateBlockFile(m_strChosen, kBlockAdd, {}, {}, 0);
        }
    }
    gridshared::RebuildFavouriteCodeMap();
    if (!plat::equalsNoCase(m_strChosen, kFloatingBlock)) {
        PageAccess* page = WorkspaceCurrentPage();
        if (page) {
            if (StockUserInfo* stock = page->PagePane()->GetCurrentStock()) {
                const std::string file = TreeQuotePage::MultiFilePath();
                plat::makeFileDirs(file);
                plat::profile::Document multi;
                if (multi.load(file)) {
                    multi.writeString(treepage::kSelectSection, std::string_view(kAddSelectionKeyBlock), std::string_view(m_strChosen));
                    multi.writeString(treepage::kSelectSection, std::string_view(kAddSelectionKeyStock), std::string_view(stock->GetName()));
                    multi.save();
                }
            }
            std::string tab = treepage::kUserTab;
            page->PageWindow()->send(PageAccess::kMsgOpenTreeTab, 0, reinterpret_cast<plat::LParam>(&tab));
        }
    }
    COstBaseDialog::OnOK();
}
