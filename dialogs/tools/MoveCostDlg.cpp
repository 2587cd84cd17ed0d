#include "dialogs/tools/MoveCostDlg.h"

#include "host/DialogOpeners.h"
#include "host/WorkspacePages.h"
#include "info/AskInputText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kMoveCostCaption = "成本分布设置";
constexpr const char* kBeforeTab = "火焰山";
constexpr const char* kWithinTab = "活跃度";
constexpr int kDigitsOnly = 0x2000;

plat::DialogTemplate MoveCostTemplate()
{
    using D = CMoveCostDlg;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = kMoveCostCaption;
    t.rect = {0, 0, 210, 170};
    t.groupBox("当日成本算法", plat::IDC_STATIC, {6, 4, 198, 28});
    t.radioButton("平均分布", D::kEvenId, {14, 16, 70, 10}, plat::WS_GROUP);
    t.radioButton("三角形分布", D::kTriangularId, {100, 16, 70, 10});
    t.add(plat::DlgItemKind::Tab, D::kTabId, {}, {6, 38, 140, 126});
    t.add(plat::DlgItemKind::ListBox, D::kListId, {}, {12, 56, 128, 102},
          plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS | plat::WS_VSCROLL, 0x00000200);
    t.pushButton("添加", D::kAddId, {152, 56, 52, 14});
    t.pushButton("删除", D::kDeleteId, {152, 76, 52, 14});
    t.pushButton("关闭", plat::IDCANCEL, {152, 150, 52, 14});
    return t;
}

void RedrawChart() { GetWorkspacePages().RefreshTechChart(); }

} // namespace

void OrderMoveCostDays(std::array<std::int32_t, kMoveCostLimits>& days, std::int32_t count)
{
    std::array<std::int32_t, kMoveCostLimits> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    const int used = std::clamp(int(count), 0, kMoveCostLimits);
    days.fill(-1);
    std::copy(sorted.end() - used, sorted.end(), days.begin());
}

CMoveCostDlg::CMoveCostDlg(plat::Window* parent, MoveCostSettings* settings)
    : COstBaseDialog(MoveCostTemplate(), parent), m_pSettings(settings ? settings : GetMoveCostSettings())
{
    bindControl(kListId, m_list);
    bindControl(kTabId, m_tab);
}

CMoveCostDlg::~CMoveCostDlg() { destroy(); }

void CMoveCostDlg::describeModal(plat::ModalRequest& req) const
{
    req.className = "CMoveCostDlg";
    req.templateId = kTemplateId;
    req.caption = kMoveCostCaption;
}

bool CMoveCostDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_tab.insertItem(0, kBeforeTab);
    m_tab.insertItem(1, kWithinTab);
    RedrawChart();
    const CPublicData* data = GetPublicData();
    const bool before = data->HasOptions(kOptMoveCostBefore, 0) || data->HasOptions(kOptMoveCostPlain, 0);
    m_tab.setCurSel(before ? 0 : 1);
    FillSelectedList();
    checkRadioButton(kEvenId, kTriangularId, m_pSettings->nMode == kMoveCostTriangular ? kTriangularId : kEvenId);
    return true;
}

std::array<std::int32_t, kMoveCostLimits>* CMoveCostDlg::SelectedDays(std::int32_t** count)
{
    switch (m_tab.getCurSel()) {
    case 0: *count = &m_pSettings->nDaysBefore; return &m_pSettings->aDaysBefore;
    case 1: *count = &m_pSettings->nDaysWithin; return &m_pSettings->aDaysWithin;
    default: *count = nullptr; return nullptr;
    }
}

void CMoveCostDlg::FillSelectedList()
{
    if (m_tab.getCurSel() == 0)
        FillList(m_pSettings->aDaysBefore.data(), m_pSettings->nDaysBefore, "前", true);
    else if (m_tab.getCurSel() == 1)
        FillList(m_pSettings->aDaysWithin.data(), m_pSettings->nDaysWithin, "内", false);
}

void CMoveCostDlg::FillList(const std::int32_t* days, int count, const char* word, bool before)
{
    m_list.FreeItemData();
    m_list.resetContent();
    CPublicData* data = GetPublicData();
    const ColorProperty* base = data ? data->FindColorEntry(before ? kBeforeTab : kWithinTab) : nullptr;
    const int first = data && data->HasOptions(kOptMoveCostBefore, 0) ? 1 : 0;
    count = std::clamp(count, 0, kMoveCostLimits);
    for (int i = 0; i < count; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%i天%s成本分布", int(days[i]), word);
        CKtListBox::ListData record;
        record.byType = CKtListBox::kKindShownColour;
        record.dwId = std::uint32_t(i);
        record.dwValue = base ? MoveCostLayerColor(before, base->crColor, first + i) : 0;
        record.strText = text;
        m_list.InsertItemWithData(-1, record);
    }
}

void CMoveCostDlg::ChangedList()
{
    FillSelectedList();
    RedrawChart();
    SaveMoveCostSettings();
}

void CMoveCostDlg::OnAdd()
{
    const std::string text =
        AskInputText("添加成本分布", "输入数值N，表示N天前（后）成本分布：", {}, nullptr, kDigitsOnly);
    const int n = std::atoi(text.c_str());
    if (text.empty() || n <= 0) return;
    std::int32_t* count = nullptr;
    auto* days = SelectedDays(&count);
    if (!days) return;
    if (*count >= kMoveCostLimits) {
        plat::messageBox(this, "现在最多只能设置10组数据");
        return;
    }
    *count = std::max<std::int32_t>(*count, 0);
    const auto used = days->begin() + *count;
    if (std::find(days->begin(), used, n) != used) return;
    (*days)[std::size_t(*count)] = n;
    *count += 1;
    OrderMoveCostDays(*days, *count);
    ChangedList();
}

void CMoveCostDlg::OnDelete()
{
    const int selected = m_list.getCurSel();
    if (selected < 0) return;
    const CKtListBox::ListData* record = m_list.GetRecord(selected);
    std::int32_t* count = nullptr;
    auto* days = SelectedDays(&count);
    if (!record || !days) return;
    const int slot = int(record->dwId);
    if (slot < 0 || slot >= std::clamp(int(*count), 0, kMoveCostLimits)) return;
    (*days)[std::size_t(slot)] = -1;
    *count -= 1;
    OrderMoveCostDays(*days, *count);
    ChangedList();
    if (m_list.getCount() > 0) m_list.setCurSel(std::max(selected - 1, 0));
}

bool CMoveCostDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kEvenId: m_pSettings->nMode = kMoveCostUniform; RedrawChart(); return true;
        case kTriangularId: m_pSettings->nMode = kMoveCostTriangular; RedrawChart(); return true;
        case kAddId: OnAdd(); return true;
        case kDeleteId: OnDelete(); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CMoveCostDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uint32_t(kTabId) && header->code == plat::TCN_SELCHANGE) {
        FillSelectedList();
        if (result) *result = 0;
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

void RegisterMoveCostOpener()
{
    RegisterDialogOpener("CMoveCostDlg", [](DialogRequest&) {
        CMoveCostDlg dialog(nullptr);
        return dialog.DoModal();
    });
}
