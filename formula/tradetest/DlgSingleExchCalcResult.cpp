#include "formula/tradetest/DlgSingleExchCalcResult.h"

#include "formula/editor/DlgFormulaEdit.h"
#include "formula/engine/Expression.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/ExchResultLists.h"
#include "formula/tradetest/ExchStatistics.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>

namespace formula {

namespace {

inline constexpr int kRightGap = 6;
inline constexpr int kBottomGap = 5;
inline constexpr int kListGap = 10;
inline constexpr const char* kTabTexts[] = {"摘要", "详细", "明细", "设定", "提示"};

plat::DialogTemplate SingleResultTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgSingleExchResultId;
    t.caption = "评测结果";
    t.rect = {0, 0, 370, 212};
    t.style |= plat::WS_THICKFRAME;
    t.add(plat::DlgItemKind::Tab, kIdSingleResultTabs, {}, {4, 4, 360, 140});
    const uint32_t list = plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL | plat::WS_BORDER | 0x00010000;
    t.add(plat::DlgItemKind::ListView, kIdSingleResultDeals, {}, {8, 22, 352, 118}, list);
    t.add(plat::DlgItemKind::ListView, kIdSingleResultStocks, {}, {4, 150, 360, 58}, list);
    t.pushButton("保存结果", kIdSingleResultSave, {258, 2, 50, 13});
    t.pushButton("关闭窗口", kIdSingleResultClose, {312, 2, 50, 13});
    return t;
}

} // namespace

CDlgSingleExchCalcResult::CDlgSingleExchCalcResult(plat::Window* parent, COstBaseDialog** ownerSlot)
    : COstBaseDialog(SingleResultTemplate(), parent)
{
    bindControl(kIdSingleResultTabs, m_tabs);
    bindControl(kIdSingleResultDeals, m_deals);
    bindControl(kIdSingleResultStocks, m_stocks);
    Create(parent);
    // Self-owned from now on: its destruction frees it and clears the owner's pointer.
    if (ownerSlot && exists()) {
        *ownerSlot = this;
        SetOwnerSlot(ownerSlot);
    }
}

CDlgSingleExchCalcResult::~CDlgSingleExchCalcResult()
{
    m_report.destroy();
    destroy();
}

bool CDlgSingleExchCalcResult::OnInitDialog()
{
    show(plat::SW_HIDE);
    return true;
}

int CDlgSingleExchCalcResult::Init(CExchCalcMain* test, int runKey)
{
    m_runKey = runKey;
    if (m_tabs.getItemCount() == 0)
        for (int i = 0; i < static_cast<int>(std::size(kTabTexts)); ++i)
            m_tabs.insertItem(i, kTabTexts[i]);
    m_test = test ? test : CurrentTest();
    if (!m_test)
        return -1;
    SetupDealColumns(m_deals);
    SetupStockColumns(m_stocks);
    if (!m_report.exists() && m_report.Create(*this, kIdSingleResultReport))
        m_report.EnableTips();
    Layout();
    ShowTab(runKey);
    return 0;
}

void CDlgSingleExchCalcResult::ShowRun(int runKey)
{
    const TExchCaclResult* run = m_test ? m_test->GetRun(runKey) : nullptr;
    if (!run)
        return;
    m_runKey = runKey;
    const CExpression* formula = m_test->Exp().formula;
    const std::string head = formula ? std::string(formula::KindName(static_cast<int>(formula->GetKind()))) + "-" + formula->GetName() : "-";
    setText(head + FormatRunValues(run) + "-" + "评测结果");
    m_tabs.setCurSel(kTabSummary);
    FillStockResults(m_stocks, *run);
    m_stocks.setItemState(0, plat::LVIS_FOCUSED | plat::LVIS_SELECTED, plat::LVIS_FOCUSED | plat::LVIS_SELECTED);
    ShowTab(runKey);
    show(plat::SW_SHOW);
}

void CDlgSingleExchCalcResult::ShowTab(int runKey)
{
    // The worker rebuilds the runs while a run is active: what is shown stays until it ends.
    if (m_test && m_test->RunState() != kRunStopped)
        return;
    const int key = runKey == -1 ? m_runKey : runKey;
    // Row 0 is the whole run: -1 stands for every stock.
    const int stock = std::max(m_stocks.getSelectionMark(), 0) - 1;
    switch (m_tabs.getCurSel()) {
    case kTabSummary: m_report.ShowResult(m_test, stock, key, 1); break;
    case kTabDetail: m_report.ShowResult(m_test, stock, key, 0); break;
    case kTabNotice: m_report.ShowNotice(); break;
    case kTabSettings: m_report.ShowSettings(m_test, 0, key, nullptr); break;
    case kTabDeals:
        if (auto* flows = m_test ? m_test->GetFlows(key) : nullptr)
            FillDeals(m_deals, *flows, stock);
        else
            m_deals.deleteAllItems();
        break;
    default: break;
    }
    Layout();
}

void CDlgSingleExchCalcResult::Layout()
{
    if (!exists() || !m_tabs.exists())
        return;
    const plat::Rect client = clientRect();
    const plat::Rect tabs = m_tabs.rectInParent();
    const int right = client.right - kRightGap;
    const bool oneStock = !m_test || m_test->Model().stocks.size() < 2;
    int bottom = client.bottom - kBottomGap;
    if (m_stocks.exists()) {
        m_stocks.show(oneStock ? plat::SW_HIDE : plat::SW_SHOW);
        if (!oneStock) {
            const int height = m_stocks.rectInParent().height();
            const plat::Rect list{tabs.left, client.bottom - kBottomGap - height, right, client.bottom - kBottomGap};
            m_stocks.moveWindow(list);
            bottom = list.top - kListGap;
        }
    }
    m_tabs.moveWindow(plat::Rect{tabs.left, tabs.top, right, std::max(bottom, tabs.top + 1)});
    plat::Rect area = m_tabs.displayRect();
    area = plat::Rect{tabs.left + area.left, tabs.top + area.top, right, std::max(bottom, tabs.top + area.top + 1)};
    const bool deals = m_tabs.getCurSel() == kTabDeals;
    m_pContent = deals ? static_cast<plat::Window*>(&m_deals) : static_cast<plat::Window*>(&m_report);
    for (plat::Window* w : {static_cast<plat::Window*>(&m_deals), static_cast<plat::Window*>(&m_report)}) {
        if (!w->exists())
            continue;
        if (w == m_pContent) {
            w->moveWindow(area);
            w->show(plat::SW_SHOW);
            w->bringToTop();
        } else {
            w->show(plat::SW_HIDE);
        }
    }
}

void CDlgSingleExchCalcResult::onSize(uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    Layout();
}

bool CDlgSingleExchCalcResult::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdSingleResultSave:
        if (m_test && m_test->RunState() == kRunStopped)
            m_test->SaveResult(this);
        return true;
    case kIdSingleResultClose: CloseWindow(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CDlgSingleExchCalcResult::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && ((header->idFrom == uintptr_t(kIdSingleResultTabs) && header->code == plat::TCN_SELCHANGE) ||
                   (header->idFrom == uintptr_t(kIdSingleResultStocks) && header->code == plat::NM_CLICK))) {
        ShowTab(-1);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void CDlgSingleExchCalcResult::OnCancel() { CloseWindow(); }

void CDlgSingleExchCalcResult::CloseWindow()
{
    show(plat::SW_HIDE);
    if (plat::Window* p = parent())
        p->setFocus();
    else if (plat::Window* o = plat::Window::fromId(owner()))
        o->setFocus();
}

} // namespace formula
