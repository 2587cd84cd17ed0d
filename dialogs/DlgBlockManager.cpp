#include "dialogs/DlgBlockManager.h"

#include "common/AppServices.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockLookup.h"
#include "controls/grid/KtGridCtrl.h"
#include "dialogs/DlgNewBlock.h"
#include "dialogs/blocks/NALBlockWIZDlg.h"
#include "dialogs/blocks/BlockDialogOpeners.h"
#include "dialogs/settings/StyleTemplate.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogKeyLookup.h"
#include "host/DialogOpeners.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "quote/tree/TreeQuotePage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr plat::DluRect kMgrManagerRect{0, 0, 370, 209};
constexpr plat::DluRect kMgrCategoryListRect{7, 7, 80, 176};
constexpr plat::DluRect kMgrNewCategoryRect{7, 188, 38, 14};
constexpr plat::DluRect kMgrDeleteCategoryRect{49, 188, 38, 14};
constexpr plat::DluRect kMgrBlockListRect{93, 22, 200, 82};
constexpr plat::DluRect kMgrStockListRect{93, 108, 200, 94};
constexpr plat::DluRect kMgrSummaryRect{93, 7, 200, 12};
constexpr plat::DluRect kMgrFieldGroupRect{300, 20, 63, 100};
constexpr plat::DluRect kMgrFieldGroupLabelRect{300, 8, 63, 10};
constexpr plat::DluRect kMgrNewBlockRect{300, 40, 63, 14};
constexpr plat::DluRect kMgrRenameRect{300, 58, 63, 14};
constexpr plat::DluRect kMgrEmptyRect{300, 76, 63, 14};
constexpr plat::DluRect kMgrDeleteRect{300, 94, 63, 14};
constexpr plat::DluRect kMgrMoveToRect{300, 112, 63, 14};
constexpr plat::DluRect kMgrAddStockRect{300, 130, 63, 14};
constexpr plat::DluRect kMgrRemoveStockRect{300, 148, 63, 14};
constexpr plat::DluRect kMgrOkRect{300, 170, 63, 14};
constexpr plat::DluRect kMgrCloseRect{300, 188, 63, 14};
constexpr plat::DluRect kMgrAssignHeadRect{232, 188, 60, 14};
constexpr plat::DluRect kMgrHintRect{93, 188, 140, 10};
constexpr plat::DluRect kMgrSaveOldRect{232, 170, 60, 14};
constexpr plat::DluRect kMgrWizardRect{300, 130, 63, 14};
constexpr std::uint32_t kMgrListStyle = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | 0x00010000;

constexpr const char* kMgrDefaultGroup = "缺省";
constexpr const char* kMgrGroupSection = "报表TAB对应的抬头";
constexpr int kMgrTemplateKind = 4;
constexpr const char* kMgrAllUserBlocks = "全部自定板块";
constexpr const char* kMgrAllSystemBlocks = "全部系统板块";
constexpr const char* kMgrCommonBlocks = "常用板块";
constexpr const char* kMgrFavouritePrefix = "自选";
constexpr const char* kMgrSummaryFormat = "%s 合约数:%4d只";
constexpr const char* kMgrStockCountFormat = "%s 股票数:%4d只";
constexpr const char* kMgrStockNamesFormat = "%s 股票名称:%4d";
constexpr const char* kMgrAskEmptyText = "请确认是否清空 ？";
constexpr const char* kMgrAskDeleteText = "请确认是否删除？";
constexpr const char* kMgrNoDeleteText = "系统板块不能删除!";
constexpr const char* kMgrWarningCaption = "警告：";
constexpr const char* kMgrNoRenameText = "系统板块不能改名!";
constexpr const char* kMgrNameTooLongFormat = " 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ";
constexpr const char* kMgrDuplicateText = "板块名重复，改名不起效，输入将被自动取消!";
constexpr const char* kMgrSystemNameText = "与系统板块重名，改名不起效，输入将被自动取消!";
constexpr const char* kMgrNoCategoryDeleteFormat = "对不起，\"%s\"分类不能删除！";
constexpr const char* kMgrAskCategoryDeleteFormat = "请确认是否删除 \"%s\" 分类？";
constexpr const char* kMgrWizardButtonText = "合约管理";
constexpr int kMgrStockListGap = 6;
constexpr int kMgrDeleteButtonRise = 28;
constexpr int kMgrWizardButtonRise = 50;
constexpr int kMgrLeftEdge = 10;
constexpr int kMgrKeyboardKind = 32;

plat::DialogTemplate MgrManagerTemplate()
{
    using D = CDlgBlockManager;
    plat::DialogTemplate tpl;
    tpl.id = D::kDialogId;
    tpl.caption = "加入到板块";
    tpl.rect = kMgrManagerRect;
    tpl.add(plat::DlgItemKind::ListView, D::kCategoryListId, {}, kMgrCategoryListRect,
            kMgrListStyle | plat::LVS_SINGLESEL | plat::LVS_EDITLABELS, plat::WS_EX_CLIENTEDGE);
    tpl.pushButton("新建分类", D::kNewCategoryId, kMgrNewCategoryRect);
    tpl.pushButton("删除分类", D::kDeleteCategoryId, kMgrDeleteCategoryRect);
    tpl.add(plat::DlgItemKind::ListView, D::kBlockListId, {}, kMgrBlockListRect, kMgrListStyle | plat::LVS_EDITLABELS,
            plat::WS_EX_CLIENTEDGE);
    tpl.add(plat::DlgItemKind::ListView, D::kStockListId, {}, kMgrStockListRect, kMgrListStyle, plat::WS_EX_CLIENTEDGE);
    tpl.editText(D::kSummaryId, kMgrSummaryRect, plat::ES_READONLY);
    tpl.comboBox(D::kFieldGroupId, kMgrFieldGroupRect, plat::CBS_DROPDOWNLIST);
    tpl.pushButton("新建板块", D::kNewBlockId, kMgrNewBlockRect);
    tpl.pushButton("板块改名", D::kRenameBlockId, kMgrRenameRect);
    tpl.pushButton("清空板块", D::kEmptyBlockId, kMgrEmptyRect, plat::WS_DISABLED);
    tpl.pushButton("删除板块", D::kDeleteBlockId, kMgrDeleteRect, plat::WS_DISABLED);
    tpl.pushButton("移动到...", D::kMoveToId, kMgrMoveToRect, plat::WS_DISABLED);
    tpl.pushButton("增加合约", D::kAddStockId, kMgrAddStockRect);
    tpl.pushButton("删除合约", D::kRemoveStockId, kMgrRemoveStockRect);
    tpl.defPushButton("确定", plat::IDOK, kMgrOkRect, plat::WS_DISABLED);
    tpl.pushButton("关闭", plat::IDCANCEL, kMgrCloseRect);
    tpl.pushButton("指定抬头->", D::kAssignHeadId, kMgrAssignHeadRect);
    tpl.ltext("指定字段分组:", D::kFieldGroupLabelId, kMgrFieldGroupLabelRect);
    tpl.ltext("可直接从键盘输入股票增加代码", D::kKeyboardHintId, kMgrHintRect);
    tpl.pushButton("存为1.5格式", D::kSaveOldFormId, kMgrSaveOldRect);
    tpl.pushButton("板块向导", D::kWizardId, kMgrWizardRect);
    return tpl;
}

const char* MgrCaptionOfMode(int mode)
{
    switch (mode) {
    case kBlockModeAdd: return "添加到板块...";
    case kBlockModeView: return "查看系统板块";
    case kBlockModeSave: return "保存到板块...";
    case kBlockModeChoose: return "选择板块...";
    case kBlockModePick: return "选股至板块";
    default: return "板块设置";
    }
}

bool MgrHasBlockRow(const COstListCtrlBase& list, const std::string& text, int except)
{
    for (int r = 0; r < list.getItemCount(); ++r)
        if (r != except && list.getItemText(r, 0) == text) return true;
    return false;
}

void MgrPrepareColumn(COstListCtrlBase& list)
{
    if (list.columnCount() == 0) list.insertColumn(0, {}, plat::LVCFMT_LEFT, std::max(40, list.clientRect().width() - 4));
}

} // namespace

CDlgBlockManager::CDlgBlockManager(int mode, plat::Window* parent)
    : COstBaseDialog(MgrManagerTemplate(), parent), m_nMode(mode), m_nKind(mode), m_pParent(parent)
{
    bindControl(kCategoryListId, m_categoryList);
    bindControl(kBlockListId, m_blockList);
    bindControl(kStockListId, m_stockList);
    bindControl(kFieldGroupId, m_fieldGroup);
}

CDlgBlockManager::~CDlgBlockManager() { m_aySystemCategories.clear(); }

plat::Rect CDlgBlockManager::ItemRect(int id) const
{
    plat::Window* w = item(id);
    return w ? screenToClient(w->windowRect()) : plat::Rect{};
}

void CDlgBlockManager::MoveItem(int id, int dx, int dy)
{
    if (plat::Window* w = item(id)) {
        plat::Rect r = ItemRect(id);
        w->moveWindow(r.left + dx, r.top + dy, r.width(), r.height());
    }
}

void CDlgBlockManager::Quietly(COstListCtrlBase& list, int row)
{
    ++m_nQuiet;
    SelectRow(list, row);
    --m_nQuiet;
}

bool CDlgBlockManager::OnInitDialog()
{
    m_fieldGroup.addString(kMgrDefaultGroup);
    std::vector<std::string> groups;
    ReadTemplateSectionNames(groups, kMgrTemplateKind);
    for (const std::string& g : groups) m_fieldGroup.addString(g);
    m_fieldGroup.setCurSel(0);

    m_stockList.SetListType(2);
    m_categoryList.SetListType(16);
    m_blockList.SetListType(8);
    for (COstListCtrlBase* list : {&m_categoryList, &m_blockList, &m_stockList}) MgrPrepareColumn(*list);
    m_rcBlockList = ItemRect(kBlockListId);
    m_rcStockList = ItemRect(kStockListId);
    LoadSystemCategories();
    setText(MgrCaptionOfMode(m_nMode));
    const bool listed = m_nMode == kBlockModeAdd || m_nMode == kBlockModeView || m_nMode == kBlockModeSave ||
                        m_nMode == kBlockModeChoose || m_nMode == kBlockModePick;
    for (int id : {kMoveToId, plat::IDCANCEL, kAssignHeadId, kSaveOldFormId})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    if (plat::Window* hint = item(kKeyboardHintId)) hint->show(listed && m_nMode != kBlockModeSettings ? plat::SW_HIDE : plat::SW_SHOW);
    FillCategoryList();
    UpdateButtons();
    const std::string favourite = BlockFilePath(kFavouriteBlock);
    if (!plat::fileExists(favourite)) plat::writeFileAtomic(favourite, {});
    if (!(m_nMode & kBlockModePick)) {
        m_categoryList.show(plat::SW_HIDE);
        const plat::Rect summary = ItemRect(kSummaryId);
        MoveItem(kSummaryId, kMgrLeftEdge - summary.left, 0);
        for (int id : {kFieldGroupLabelId, kFieldGroupId, kEmptyBlockId})
            if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
        MoveItem(kDeleteBlockId, 0, -kMgrDeleteButtonRise);
        setDlgItemText(kWizardId, kMgrWizardButtonText);
        MoveItem(kWizardId, 0, -kMgrWizardButtonRise);
        gotoDlgCtrl(&m_blockList);
    }
    return false;
}

void CDlgBlockManager::LoadSystemCategories()
{
    m_aySystemCategories.clear();
    if (CPublicData* settings = GetPublicData()) settings->GetSectionKeys(nullptr, &m_aySystemCategories, BlockDefPath());
}

bool CDlgBlockManager::IsSystemCategory(const std::string& category) const
{
    return std::find(m_aySystemCategories.begin(), m_aySystemCategories.end(), category) != m_aySystemCategories.end();
}

std::string CDlgBlockManager::SelectedBlock() const
{
    const int row = m_blockList.exists() ? m_blockList.getSelectionMark() : -1;
    return row >= 0 && row < m_blockList.getItemCount() ? m_blockList.getItemText(row, 0) : std::string();
}

std::string CDlgBlockManager::SelectedCategory() const
{
    const int row = m_categoryList.exists() ? m_categoryList.getNextItem(-1, plat::LVNI_SELECTED) : -1;
    return row >= 0 ? m_categoryList.getItemText(row, 0) : std::string();
}

void CDlgBlockManager::SetSummary(const char* format, const std::string& block, int count)
{
    char text[200];
    std::snprintf(text, sizeof text, format, block.c_str(), count);
    setDlgItemText(kSummaryId, text);
}

void CDlgBlockManager::FillCategoryList()
{
    m_categoryList.deleteAllItems();
    if (m_nMode & kBlockModeCategoryMask) {
        m_categoryList.insertItem(0, kUserBlockSection, kBlockRowImage);
        for (const std::string& c : m_aySystemCategories)
            if (!c.empty() && c != kUserBlockSection)
                m_categoryList.insertItem(m_categoryList.getItemCount(), c, kBlockRowImage);
    }
    Quietly(m_categoryList, 0);
    m_strCategory = SelectedCategory();
    FillBlockList(m_strCategory);
}

void CDlgBlockManager::FillBlockList(const std::string& category)
{
    m_blockList.deleteAllItems();
    std::vector<std::string> names = BlocksOfCategory(category, m_nMode, true);
    if (m_nMode & kBlockModeView) std::sort(names.begin(), names.end());
    for (const std::string& n : names) m_blockList.insertItem(m_blockList.getItemCount(), n, kBlockRowImage);
    Quietly(m_blockList, 0);
    FillStockList(SelectedBlock());
}

void CDlgBlockManager::FillStockList(const std::string& block)
{
    m_stockList.deleteAllItems();
    const int rows = block.empty() ? 0 : LoadBlockRows(m_stockList, block);
    SetSummary(kMgrSummaryFormat, block, rows);
    Quietly(m_stockList, 0);
    const std::string group =
        GetAppServices() && !block.empty() ? GetAppServices()->GetProfileString(kMgrGroupSection, block, "") : std::string();
    m_fieldGroup.setCurSel(group.empty() ? -1 : m_fieldGroup.findStringExact(-1, group));
}

void CDlgBlockManager::RefillFromDisk()
{
    const int row = m_blockList.getSelectionMark();
    FillBlockList(m_strCategory);
    if (row > 0 && row < m_blockList.getItemCount()) {
        Quietly(m_blockList, row);
        FillStockList(SelectedBlock());
    }
    UpdateButtons();
}

void CDlgBlockManager::UpdateButtons()
{
    for (int id : {kNewCategoryId, kDeleteCategoryId})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    for (int id : {kNewCategoryId, kDeleteCategoryId, kNewBlockId, kRenameBlockId, kEmptyBlockId, kDeleteBlockId,
                   kMoveToId, kAddStockId, kRemoveStockId})
        if (plat::Window* w = item(id)) w->enable(false);
    auto enable = [this](int id, bool on) {
        if (plat::Window* w = item(id)) w->enable(on);
    };
    if (m_nMode & kBlockModeEditMask) {
        m_blockList.setListStyle(0, plat::LVS_SINGLESEL);
        enable(kNewCategoryId, true);
        enable(kDeleteCategoryId, true);
        if (plat::equalsNoCase(m_strCategory, kUserBlockSection)) {
            m_blockList.EnableDrag(true);
            m_stockList.EnableDrag(true);
            for (int id : {kNewCategoryId, kDeleteCategoryId, kNewBlockId, kRenameBlockId, kEmptyBlockId,
                           kDeleteBlockId, kMoveToId, kAddStockId, kRemoveStockId})
                enable(id, true);
        }
        enable(kEmptyBlockId, m_stockList.getItemCount() > 0);
        m_stockList.EnableDrag(true);
        const bool blocks = m_blockList.getItemCount() > 0;
        for (int id : {kRenameBlockId, kAddStockId, kRemoveStockId}) enable(id, blocks);
        enable(plat::IDCANCEL, true);
        enable(plat::IDOK, true);
    }
    if (m_nMode & kBlockModePick) {
        m_stockList.show(plat::SW_HIDE);
        m_blockList.moveWindow(m_rcBlockList.left, m_rcBlockList.top, m_rcBlockList.width(),
                               m_rcStockList.bottom - m_rcBlockList.top);
        m_blockList.SetListType(1);
    } else {
        m_blockList.moveWindow(kMgrLeftEdge, m_rcBlockList.top, m_rcBlockList.right - kMgrLeftEdge,
                               m_rcStockList.top - kMgrStockListGap - m_rcBlockList.top);
        m_stockList.moveWindow(kMgrLeftEdge, m_rcStockList.top, m_rcStockList.right - kMgrLeftEdge, m_rcStockList.height());
        m_stockList.show(plat::SW_SHOW);
    }
    for (int id : {kAddStockId, kRemoveStockId})
        if (plat::Window* w = item(id)) w->show(plat::SW_HIDE);
    const bool editable = !(m_nMode & kBlockModeView);
    for (COstListCtrlBase* list : {&m_categoryList, &m_blockList, &m_stockList})
        list->setListStyle(editable ? 0 : plat::LVS_EDITLABELS, editable ? plat::LVS_EDITLABELS : 0);
    enable(plat::IDOK, true);
}

void CDlgBlockManager::OnNewBlock()
{
    CDlgNewBlock dialog(this);
    if (dialog.DoModal() != plat::IDOK) return;
    const std::string name(plat::trimWhite(dialog.m_strName));
    if (name.empty()) return;
    std::string category = SelectedCategory();
    bool listed = true;
    const bool favourite = name.rfind(kMgrFavouritePrefix, 0) == 0;
    const char* other = nullptr;
    if (category == kMgrAllUserBlocks && !favourite) other = kMgrAllSystemBlocks;
    else if (category == kMgrAllSystemBlocks && favourite) other = kMgrAllUserBlocks;
    if (other) {
        int row = -1;
        for (int r = 0; r < m_categoryList.getItemCount(); ++r)
            if (m_categoryList.getItemText(r, 0) == other) row = r;
        if (row >= 0) Quietly(m_categoryList, row);
        else listed = false;
    }
    if (listed) {
        const int row = m_blockList.insertItem(m_blockList.getItemCount(), name, kBlockRowImage);
        Quietly(m_blockList, row);
        m_blockList.setFocus();
    }
    if (category == kMgrAllUserBlocks || category == kMgrAllSystemBlocks) category.clear();
    if (!IsUsableBlockName(name) || !UpdateBlockFile(name, kBlockCreate, {}, category, 0)) {
        ShowBlockFileFailure(this, name);
        RefillFromDisk();
        return;
    }
    FillStockList(name);
    NotifyBlocksChanged();
    for (int id : {kEmptyBlockId, kDeleteBlockId, plat::IDOK})
        if (plat::Window* w = item(id)) w->enable(true);
    m_fieldGroup.setCurSel(0);
    if (AppServices* app = GetAppServices()) app->WriteProfileString(kMgrGroupSection, name, m_fieldGroup.getLBText(0));
}

void CDlgBlockManager::OnEmptyBlocks()
{
    const std::vector<int> rows = SelectedRows(m_blockList);
    if (rows.empty()) return;
    if (BlockMessage(this, kMgrAskEmptyText, kBlockAskCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    for (int row : rows) {
        const std::string name = m_blockList.getItemText(row, 0);
        if (!UpdateBlockFile(name, kBlockCreate, {}, {}, 0)) {
            ShowBlockFileFailure(this, name);
            RefillFromDisk();
            return;
        }
    }
    const int focused = m_blockList.getNextItem(-1, plat::LVNI_FOCUSED);
    SetSummary(kMgrStockCountFormat, focused >= 0 ? m_blockList.getItemText(focused, 0) : std::string(), 0);
    m_stockList.deleteAllItems();
}

void CDlgBlockManager::OnDeleteBlocks()
{
    const std::vector<int> rows = SelectedRows(m_blockList);
    if (rows.empty()) return;
    if (BlockMessage(this, kMgrAskDeleteText, kBlockAskCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    // The whole selection is checked first, so a protected block leaves every block as it was.
    for (int row : rows)
        if (IsProtectedBlockName(m_blockList.getItemText(row, 0))) {
            BlockMessage(this, kMgrNoDeleteText, kMgrWarningCaption, plat::MB_ICONWARNING);
            return;
        }
    int removed = 0;
    for (int row : rows) {
        const std::string name = m_blockList.getItemText(row - removed, 0);
        if (!UpdateBlockFile(name, kBlockDelete, {}, {}, 0)) {
            ShowBlockFileFailure(this, name);
            RefillFromDisk();
            NotifyBlocksChanged();
            return;
        }
        m_blockList.deleteItem(row - removed);
        ++removed;
    }
    setDlgItemText(kSummaryId, {});
    m_stockList.deleteAllItems();
    Quietly(m_blockList, 0);
    UpdateButtons();
    NotifyBlocksChanged();
}

void CDlgBlockManager::OnRenameBlock()
{
    m_blockList.setFocus();
    const int row = m_blockList.getNextItem(-1, plat::LVNI_FOCUSED);
    if (row < 0) return;
    if (IsProtectedBlockName(m_blockList.getItemText(row, 0))) {
        BlockMessage(this, kMgrNoRenameText, kBlockPromptCaption, plat::MB_ICONWARNING);
        return;
    }
    m_blockList.editLabel(row);
}

bool CDlgBlockManager::EndBlockRename(int row, const std::string& text)
{
    const std::string name(plat::trimWhite(text));
    if (name == m_strOldName || name.empty()) return false;
    if (BlockNameBytes(name) > kMaxBlockNameBytes) {
        char message[200];
        std::snprintf(message, sizeof message, kMgrNameTooLongFormat, kMaxBlockNameBytes);
        BlockMessage(this, message, kBlockPromptCaption, plat::MB_ICONWARNING);
        return false;
    }
    if (MgrHasBlockRow(m_blockList, name, row)) {
        BlockMessage(this, kMgrDuplicateText, kBlockPromptCaption, plat::MB_ICONWARNING);
        return false;
    }
    if (IsMarketTypeName(name) || IsReservedBlockName(name)) {
        BlockMessage(this, kMgrSystemNameText, kBlockPromptCaption, plat::MB_ICONINFORMATION);
        return false;
    }
    if (!IsUsableBlockName(name) || !IsUsableBlockName(m_strOldName)) {
        BlockMessage(this, kBadBlockNameText, kBlockPromptCaption, plat::MB_ICONINFORMATION);
        return false;
    }
    // The definitions follow only a file that was renamed, so the two never disagree.
    if (!plat::renameFile(BlockFilePath(m_strOldName), BlockFilePath(name))) {
        ShowBlockFileFailure(this, m_strOldName);
        RefillFromDisk();
        return false;
    }
    m_blockList.setItemText(row, 0, name);
    // The summary above the stocks names the block it counts: it follows the new name.
    const std::string summary = getDlgItemText(kSummaryId);
    if (summary.rfind(m_strOldName + ' ', 0) == 0)
        setDlgItemText(kSummaryId, name + summary.substr(m_strOldName.size()));
    const bool system = !plat::equalsNoCase(m_strCategory, kUserBlockSection) && IsSystemCategory(m_strCategory);
    const std::string definitions = system ? BlockDefPath() : UserBlockDefPath();
    if (CPublicData* settings = GetPublicData())
        settings->ModifyIniEntry(m_strOldName.c_str(), {}, definitions.c_str(), 6, name);
    NotifyBlocksChanged();
    return false;
}

void CDlgBlockManager::OnRemoveStocks()
{
    const std::vector<int> rows = SelectedRows(m_stockList);
    const std::string block = SelectedBlock();
    if (rows.empty() || block.empty()) return;
    std::vector<StockUserInfo*> removed;
    for (int row : rows)
        if (StockUserInfo* stock = RowStock(m_stockList, row)) removed.push_back(stock);
    // Taken out of the file's own entries, so codes the table doesn't know stay in the block.
    const bool written = ChangeBlockStocks(block, removed, false) > 0 ||
                         std::none_of(removed.begin(), removed.end(), [&](const StockUserInfo* s) {
                             return ReadBlockFile(nullptr, block, 1, &s->key, nullptr) != 0;
                         });
    if (!written) {
        ShowBlockFileFailure(this, block);
        FillStockList(block);
        UpdateButtons();
        return;
    }
    for (std::size_t k = 0; k < rows.size(); ++k) m_stockList.deleteItem(rows[k] - int(k));
    int next = rows.back() - int(rows.size()) + 1;
    if (next >= m_stockList.getItemCount()) next = m_stockList.getItemCount() - 1;
    Quietly(m_stockList, next);
    SetSummary(kMgrStockCountFormat, block, m_stockList.getItemCount());
    UpdateButtons();
}

void CDlgBlockManager::OnDeleteCategory()
{
    const std::string category = SelectedCategory();
    if (category.empty()) return;
    char text[240];
    if (category == kMgrAllUserBlocks || category == kMgrAllSystemBlocks || category == kMgrCommonBlocks ||
        IsSystemCategory(category)) {
        std::snprintf(text, sizeof text, kMgrNoCategoryDeleteFormat, category.c_str());
        BlockMessage(this, text, kBlockAskCaption, plat::MB_ICONINFORMATION);
        return;
    }
    std::snprintf(text, sizeof text, kMgrAskCategoryDeleteFormat, category.c_str());
    if (BlockMessage(this, text, kBlockAskCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
    m_categoryList.deleteItem(m_categoryList.getNextItem(-1, plat::LVNI_SELECTED));
    m_blockList.deleteAllItems();
    m_stockList.deleteAllItems();
    if (category == kUserBlockSection) plat::profile::deleteSection(kUserBlockSection, UserBlockDefPath());
    LoadSystemCategories();
    FillCategoryList();
    UpdateButtons();
}

void CDlgBlockManager::OnBlockWizard()
{
    NALBlockWIZDlg wizard;
    wizard.m_strGroupName = SelectedCategory();
    wizard.m_strBlockName = SelectedBlock();
    if (wizard.DoModal() == plat::IDOK) FillCategoryList();
}

void CDlgBlockManager::OnDropOnCategory(int row)
{
    if (row < 0 || row >= m_categoryList.getItemCount()) return;
    const std::string target = m_categoryList.getItemText(row, 0);
    if (IsSystemCategory(target)) return;
    const std::string from = SelectedCategory();
    for (int r : SelectedRows(m_blockList)) {
        const std::string block = m_blockList.getItemText(r, 0);
        UpdateBlockFile(block, kBlockUnregister, {}, from, 0);
        UpdateBlockFile(block, kBlockRegister, {}, target, 0);
    }
    m_categoryList.setItemState(row, plat::LVIS_DROPHILITED, plat::LVIS_DROPHILITED);
    NotifyBlocksChanged();
}

void CDlgBlockManager::OnAddStock(const CodeInfo& code)
{
    StockUserInfo* stock = FindStockByCodeInfo(&code, true);
    const std::string block = SelectedBlock();
    if (!stock || block.empty()) return;
    if (!UpdateBlockFile(block, kBlockAppend, {stock}, {}, 0)) {
        ShowBlockFileFailure(this, block);
        return;
    }
    int row = -1;
    for (int r = 0; r < m_stockList.getItemCount() && row < 0; ++r)
        if (m_stockList.getItemText(r, 0) == stock->GetName()) row = r;
    if (row < 0) {
        row = m_stockList.insertItem(m_stockList.getItemCount(), stock->GetName());
        m_stockList.setItemData(row, reinterpret_cast<std::uintptr_t>(stock));
    }
    m_stockList.setItemState(-1, 0, plat::LVIS_SELECTED);
    Quietly(m_stockList, row);
    // The keyboard stays with the share just added: Delete takes a wrong one out again.
    m_stockList.setFocus();
    // The count beside the block follows the list it describes.
    SetSummary(kMgrSummaryFormat, block, m_stockList.getItemCount());
    UpdateButtons();
}

bool CDlgBlockManager::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kNewBlockId: OnNewBlock(); return true;
    case kEmptyBlockId: OnEmptyBlocks(); return true;
    case kDeleteBlockId: OnDeleteBlocks(); return true;
    case kRenameBlockId: OnRenameBlock(); return true;
    case kWizardId: OnBlockWizard(); return true;
    case kFieldGroupId:
        if (code == plat::CBN_SELCHANGE) {
            const int sel = m_fieldGroup.getCurSel();
            const std::string text = sel >= 0 ? m_fieldGroup.getLBText(sel) : std::string();
            const std::string block = SelectedBlock();
            if (!text.empty() && !block.empty())
                if (AppServices* app = GetAppServices()) app->WriteProfileString(kMgrGroupSection, block, text);
        }
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgBlockManager::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || (header->code != plat::LVN_BEGINLABELEDIT && header->code != plat::LVN_ENDLABELEDIT))
        return COstBaseDialog::onNotify(w, header, result);
    auto* info = reinterpret_cast<plat::NmLvDispInfo*>(header);
    const int id = int(w);
    if (header->code == plat::LVN_BEGINLABELEDIT) {
        bool refuse = id != kBlockListId || (m_nMode & kBlockModeView);
        if (!refuse) {
            m_strOldName = info->item.text;
            refuse = m_strOldName == kFavouriteBlock;
        }
        *result = refuse ? 1 : 0;
        return true;
    }
    *result = 0;
    if (id == kBlockListId && info->hasText) EndBlockRename(info->item.iItem, info->item.text);
    return true;
}

bool CDlgBlockManager::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) {
        const plat::WindowId focus = plat::Window::focus();
        auto within = [focus](const plat::Window& list) {
            for (plat::Window* w = plat::Window::fromId(focus); w; w = w->parent())
                if (w == &list) return true;
            return false;
        };
        if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_DELETE) {
            if (within(m_blockList) && m_blockList.getSelectedCount() > 0 && !m_blockList.isEditingLabel()) OnDeleteBlocks();
            else if (within(m_categoryList) && m_categoryList.getSelectedCount() > 0 && !m_categoryList.isEditingLabel())
                OnDeleteCategory();
            else if (within(m_stockList) && m_categoryList.getSelectedCount() > 0) OnRemoveStocks();
        } else if (!m_blockList.isEditingLabel() && !m_categoryList.isEditingLabel() &&
                   ForwardKeyToKeyboardSpiritEx(this, &msg, kMgrKeyboardKind)) {
            return true;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

plat::LParam CDlgBlockManager::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CompileDragDataMessage()) {
        if (w == kListDragOver || w == kListDragDrop) {
            if (!(m_nMode & kBlockModePick) || !l) return 0;
            const plat::Point at = m_categoryList.screenToClient(*reinterpret_cast<const plat::Point*>(l));
            const int row = m_categoryList.hitTest(at);
            if (w == kListDragOver) {
                m_categoryList.setItemState(-1, 0, plat::LVIS_DROPHILITED);
                if (row >= 0) m_categoryList.setItemState(row, plat::LVIS_DROPHILITED, plat::LVIS_DROPHILITED);
                m_categoryList.setFocus();
            } else {
                OnDropOnCategory(row);
            }
            return 0;
        }
        if (const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l))
            OnAddStock(CodeInfo::fromBytes(record->code));
        return 0;
    }
    if (msg != kListOwnerMessage) return COstBaseDialog::onMessage(msg, w, l);
    if (m_nQuiet) return 0;
    const auto* text = reinterpret_cast<const std::string*>(l);
    if (w == 16) {
        if (text) {
            m_strCategory = *text;
            FillBlockList(m_strCategory);
        }
    } else if (w == plat::WM_LBUTTONDBLCLK) {
        const int kind = m_nKind & 0xFFFF;
        if (l == 10 && (m_nMode & kBlockModeAdd) && m_nKind != -1 && kind != kBlockKindNoDoubleClickA &&
            kind != kBlockKindNoDoubleClickB)
            pressButton(plat::IDOK);
        return 0;
    } else if (w == 2) {
        ShowStockInCurrentFrame(reinterpret_cast<const StockUserInfo*>(l));
        return 0;
    } else if ((w & 0xFFFF) == 8) {
        if (text) FillStockList(*text);
    } else if ((w & 0xFFFF) == 1) {
        if (text) {
            FillStockList(*text);
            SetSummary(kMgrStockNamesFormat, *text, m_stockList.getItemCount());
        }
    } else {
        return 0;
    }
    UpdateButtons();
    return 0;
}

void CDlgBlockManager::WriteTabEntries()
{
    plat::profile::Document tab;
    if (!tab.load(TreeQuotePage::TabFilePath())) return;
    tab.writeString(treepage::kUserTab, std::nullopt, std::nullopt);
    tab.writeString(treepage::kUserTab, std::string_view(treepage::kSettingKey), std::string_view(treepage::kSettingValue));
    for (int r = 0; r < m_blockList.getItemCount(); ++r)
        tab.writeString(treepage::kUserTab, std::string_view(m_blockList.getItemText(r, 0)),
                        std::string_view(treepage::kEntryValue));
    tab.save();
}

void CDlgBlockManager::OnOK()
{
    WriteTabEntries();
    m_strChosen.clear();
    const std::string block = SelectedBlock();
    if (!block.empty()) {
        if (m_nMode & kBlockModePick) {
            SendBlockChoice(m_pParent, block);
            m_strChosen = block;
        } else {
            const plat::LParam answer = SendBlockChoice(m_pParent, block);
            if (m_nMode == kBlockModeAdd && answer != 1) UpdateBlockFile(block, kBlockAdd, {}, {}, 0);
        }
    }
    gridshared::RebuildFavouriteCodeMap();
    COstBaseDialog::OnOK();
}

void CDlgBlockManager::OnCancel()
{
    WriteTabEntries();
    COstBaseDialog::OnCancel();
}

void RegisterBlockManagerOpener()
{
    RegisterDialogOpener("CDlgBlockManager", [](DialogRequest& request) {
        // The menu's "设置自选(&B)..." names no mode and gives the manager no parent to tell.
        int mode = kBlockModeSettings;
        const std::string& a = request.arguments;
        if (!a.empty()) std::from_chars(a.data(), a.data() + a.size(), mode);
        CDlgBlockManager dialog(mode, a.empty() ? nullptr : request.owner);
        const int answer = dialog.DoModal();
        if (answer == plat::IDOK) request.answer = dialog.m_strChosen;
        return answer;
    });
    RegisterBlockDialogOpeners();
}
