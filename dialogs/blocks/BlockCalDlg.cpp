#include "dialogs/blocks/BlockCalDlg.h"

#include "host/Messages.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "dialogs/blocks/DlgAddBlock.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

#include <cstdio>
#include <set>

namespace {

constexpr plat::DluRect kCalRect{0, 0, 217, 193};
constexpr plat::DluRect kCalResultLabelRect{7, 7, 130, 10};
constexpr plat::DluRect kCalResultListRect{7, 20, 130, 166};
constexpr plat::DluRect kCalChooseFirstRect{144, 20, 66, 14};
constexpr plat::DluRect kCalFirstNameRect{144, 37, 66, 10};
constexpr plat::DluRect kCalOperationRect{144, 50, 66, 60};
constexpr plat::DluRect kCalSecondNameRect{144, 66, 66, 10};
constexpr plat::DluRect kCalChooseSecondRect{144, 79, 66, 14};
constexpr plat::DluRect kCalComputeRect{144, 104, 66, 14};
constexpr plat::DluRect kCalDeleteRowsRect{144, 122, 66, 14};
constexpr plat::DluRect kCalAppendRect{144, 140, 66, 14};
constexpr plat::DluRect kCalCloseRect{144, 172, 66, 14};
constexpr const char* kCalOperations[] = {"并集 (+)", "差集 (-)", "交集 (*)"};
constexpr const char* kCalNotChosen = "请选择...";
constexpr const char* kCalResultEmptyLabel = "计算结果:";
constexpr const char* kCalResultFormat = "计算结果:共 %4d 只股票";
constexpr const char* kCalRemainFormat = "删除结果:还有 %4d 只股票";
constexpr const char* kCalChooseBothText = "请选择两个股票组合!";
constexpr const char* kCalChooseFirstText = "请选择组合一!";
constexpr const char* kCalChooseSecondText = "请选择组合二!";
constexpr const char* kCalAskDeleteAllText = "确认要删除全部的结果？";
constexpr const char* kCalNothingToAddText = "没有要加入到板块的股票!";
constexpr int kCalResultImage = 3;

plat::DialogTemplate CalCalTemplate()
{
    using D = CBlockCalDlg;
    plat::DialogTemplate tpl;
    tpl.id = D::kDialogId;
    tpl.caption = "板块组合计算";
    tpl.rect = kCalRect;
    tpl.add(plat::DlgItemKind::ListView, D::kResultListId, {}, kCalResultListRect,
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | 0x00010000, plat::WS_EX_CLIENTEDGE);
    tpl.ltext("计算结果：", D::kResultLabelId, kCalResultLabelRect);
    tpl.pushButton("选择组合&1", D::kChooseFirstId, kCalChooseFirstRect);
    tpl.ltext(kCalNotChosen, D::kFirstNameId, kCalFirstNameRect);
    tpl.comboBox(D::kOperationId, kCalOperationRect, plat::CBS_DROPDOWNLIST);
    tpl.ltext(kCalNotChosen, D::kSecondNameId, kCalSecondNameRect);
    tpl.pushButton("选择组合&2", D::kChooseSecondId, kCalChooseSecondRect);
    tpl.pushButton("开始计算(&C)", D::kComputeId, kCalComputeRect);
    tpl.pushButton("删除股票(&D)", D::kDeleteRowsId, kCalDeleteRowsRect);
    tpl.pushButton("加到板块(&A)", D::kAppendId, kCalAppendRect);
    tpl.pushButton("关闭", plat::IDCANCEL, kCalCloseRect);
    return tpl;
}

// A block's membership is its entries' 8 bytes: market word and code must both match.
std::string CalKeyOf(const StockUserInfo* stock)
{
    std::uint8_t bytes[CodeInfo::kImageSize];
    stock->key.toBytes(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::set<std::string> CalKeysOf(const std::vector<StockUserInfo*>& stocks)
{
    std::set<std::string> keys;
    for (const StockUserInfo* s : stocks) keys.insert(CalKeyOf(s));
    return keys;
}

} // namespace

std::vector<StockUserInfo*> CombineBlocks(const std::string& a, const std::string& b, int operation)
{
    std::vector<StockUserInfo*> r;
    std::vector<StockUserInfo*> s;
    ReadBlockFile(&r, a, 0, nullptr, nullptr);
    if (plat::equalsNoCase(a, b)) {
        if (operation == kBlockDifference) r.clear();
        return r;
    }
    ReadBlockFile(&s, b, 0, nullptr, nullptr);
    std::vector<StockUserInfo*> out;
    switch (operation) {
    case kBlockUnion: {
        const std::set<std::string> inA = CalKeysOf(r);
        out = r;
        for (StockUserInfo* x : s)
            if (!inA.count(CalKeyOf(x))) out.push_back(x);
        break;
    }
    case kBlockDifference: {
        const std::set<std::string> inB = CalKeysOf(s);
        for (StockUserInfo* x : r)
            if (!inB.count(CalKeyOf(x))) out.push_back(x);
        break;
    }
    default: {
        const std::set<std::string> inA = CalKeysOf(r);
        for (StockUserInfo* x : s)
            if (inA.count(CalKeyOf(x))) out.push_back(x);
        break;
    }
    }
    return out;
}

CBlockCalDlg::CBlockCalDlg(plat::Window* parent) : COstBaseDialog(CalCalTemplate(), parent)
{
    bindControl(kResultListId, m_resultList);
    bindControl(kOperationId, m_operation);
}

void CBlockCalDlg::Enable(int id, bool on)
{
    if (plat::Window* w = item(id)) w->enable(on);
}

void CBlockCalDlg::ClearResult()
{
    m_resultList.deleteAllItems();
    Enable(kChooseFirstId, true);
    Enable(kChooseSecondId, true);
    Enable(kDeleteRowsId, false);
    Enable(kAppendId, false);
    setDlgItemText(kResultLabelId, kCalResultEmptyLabel);
}

void CBlockCalDlg::SetLabel(const char* format, int count)
{
    char text[120];
    std::snprintf(text, sizeof text, format, count);
    setDlgItemText(kResultLabelId, text);
}

bool CBlockCalDlg::OnInitDialog()
{
    m_resultList.show(plat::SW_SHOW);
    if (m_images.count() == 0) LoadBlockImages(m_images);
    m_resultList.setImageList(&m_images, plat::LVSIL_SMALL);
    for (const char* op : kCalOperations) m_operation.addString(op);
    m_operation.setCurSel(0);
    AddStockColumns(m_resultList);
    m_resultList.setExtendedStyle(m_resultList.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    m_resultList.deleteAllItems();
    for (int id : {kComputeId, kDeleteRowsId, kAppendId}) Enable(id, false);
    Enable(kChooseSecondId, true);
    gotoDlgCtrl(item(kChooseFirstId));
    return false;
}

void CBlockCalDlg::OnChooseFirst()
{
    m_nPickTarget = kPickFirst;
    CDlgAddBlock pick(kBlockModeChoose, this);
    if (pick.DoModal() == plat::IDOK) {
        ClearResult();
    }
    if (m_bFirstChosen && m_bSecondChosen) Enable(kComputeId, true);
}

void CBlockCalDlg::OnChooseSecond()
{
    m_nPickTarget = kPickSecond;
    CDlgAddBlock pick(kBlockModeChoose, this);
    if (pick.DoModal() == plat::IDOK) Enable(kChooseSecondId, true);
    if (m_bFirstChosen && m_bSecondChosen) Enable(kComputeId, true);
}

void CBlockCalDlg::OnCompute()
{
    Enable(kComputeId, false);
    const char* missing = !m_bFirstChosen && !m_bSecondChosen ? kCalChooseBothText
                          : !m_bFirstChosen                  ? kCalChooseFirstText
                          : !m_bSecondChosen                 ? kCalChooseSecondText
                                                             : nullptr;
    if (missing) {
        BlockMessage(this, missing, kBlockAskCaption, plat::MB_ICONINFORMATION);
        Enable(kChooseFirstId, true);
        return;
    }
    const std::vector<StockUserInfo*> result =
        CombineBlocks(getDlgItemText(kFirstNameId), getDlgItemText(kSecondNameId), m_nOperation);
    SetLabel(kCalResultFormat, int(result.size()));
    m_resultList.deleteAllItems();
    if (!result.empty()) {
        Enable(kDeleteRowsId, true);
        Enable(kAppendId, true);
    }
    for (StockUserInfo* stock : result) AddStockRow(m_resultList, stock, kCalResultImage);
    Enable(kChooseFirstId, true);
    Enable(kChooseSecondId, true);
}

void CBlockCalDlg::OnDeleteRows()
{
    std::vector<int> selected;
    for (int r = m_resultList.getNextItem(-1, plat::LVNI_SELECTED); r >= 0; r = m_resultList.getNextItem(r, plat::LVNI_SELECTED))
        selected.push_back(r);
    int first = 0;
    if (!selected.empty()) {
        first = selected.front();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_resultList.deleteItem(*it);
    } else if (BlockMessage(this, kCalAskDeleteAllText, kBlockPromptCaption, plat::MB_YESNOCANCEL | plat::MB_ICONINFORMATION) ==
               plat::IDYES) {
        ClearResult();
        return;
    }
    const int rows = m_resultList.getItemCount();
    if (rows > 0) {
        const int at = first < rows ? first : rows - 1;
        m_resultList.setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        m_resultList.setItemState(at, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        m_resultList.ensureVisible(at);
    }
    SetLabel(kCalRemainFormat, rows);
    if (rows == 0) {
        Enable(kDeleteRowsId, false);
        Enable(kAppendId, false);
    }
}

void CBlockCalDlg::OnAppend()
{
    if (m_resultList.getItemCount() == 0) {
        BlockMessage(this, kCalNothingToAddText, kBlockPromptCaption, plat::MB_ICONINFORMATION);
        return;
    }
    m_nPickTarget = kPickAppend;
    CDlgAddBlock pick(kBlockModeSave, this);
    pick.DoModal();
}

bool CBlockCalDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kChooseFirstId: OnChooseFirst(); return true;
    case kChooseSecondId: OnChooseSecond(); return true;
    case kComputeId: OnCompute(); return true;
    case kDeleteRowsId: OnDeleteRows(); return true;
    case kAppendId: OnAppend(); return true;
    case kOperationId:
        if (code == plat::CBN_SELCHANGE) {
            Enable(kComputeId, true);
            const int sel = m_operation.getCurSel();
            if (sel >= 0) m_nOperation = std::uint8_t(sel);
        }
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CBlockCalDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != plat::registerMessage(kMsgCompileData)) return COstBaseDialog::onMessage(msg, w, l);
    const auto* name = reinterpret_cast<const std::string*>(l);
    if (w != kBlockChosenCode || !name) return 0;
    switch (m_nPickTarget) {
    case kPickFirst:
        setDlgItemText(kFirstNameId, *name);
        m_bFirstChosen = 1;
        return 0;
    case kPickSecond:
        setDlgItemText(kSecondNameId, *name);
        m_bSecondChosen = 1;
        return 0;
    case kPickAppend: {
        std::vector<StockUserInfo*> rows;
        for (int r = 0; r < m_resultList.getItemCount(); ++r)
            if (auto* stock = reinterpret_cast<StockUserInfo*>(m_resultList.getItemData(r))) rows.push_back(stock);
        UpdateBlockFile(*name, kBlockAppend, rows, {}, 0);
        return 1;
    }
    default:
        return 0;
    }
}
