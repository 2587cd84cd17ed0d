#include "dialogs/DlgMassData.h"

#include "host/DialogOpeners.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"
#include "quote/GridTableInfo.h"
#include "host/PageAccess.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLowestLevel = 4;
constexpr int kHighestLevel = 30000;
constexpr std::uint32_t kGridStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;
constexpr int kGridMargin = 8;
constexpr int kGridAboveEdit = 24;
constexpr std::uintptr_t kKeyEnter = 13;
constexpr std::uintptr_t kKeyEscape = 27;

plat::DialogTemplate massDataTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgMassDataId;
    t.caption = "大单";
    t.rect = {0, 0, 286, 257};
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.groupBox("大单级别(单位:百手):", plat::IDC_STATIC, {9, 194, 269, 34});
    t.ltext("大于等于", plat::IDC_STATIC, {16, 207, 34, 10});
    t.editText(kMassLowerEditId, {52, 205, 21, 14});
    t.ltext("(百手)且小于", plat::IDC_STATIC, {74, 208, 54, 10});
    t.editText(kMassUpperEditId, {129, 205, 21, 14});
    t.ltext("(百手)的所有大单", plat::IDC_STATIC, {154, 208, 70, 10});
    t.pushButton("应用(&A)", kMassApplyId, {226, 205, 48, 14});
    t.defPushButton("关闭", plat::IDOK, {119, 232, 48, 14});
    return t;
}

plat::DialogTemplate massSettingTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgMassSettingId;
    t.caption = "大单级别设置";
    t.rect = {0, 0, 310, 55};
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    t.groupBox("大单级别(单位:百手)", plat::IDC_STATIC, {9, 0, 240, 55});
    t.ltext("大于等于", plat::IDC_STATIC, {18, 23, 32, 10}, plat::SS_RIGHT);
    t.editText(kMassLowerEditId, {52, 21, 38, 13});
    t.ltext("百手且小于", plat::IDC_STATIC, {95, 23, 35, 10}, plat::SS_RIGHT);
    t.editText(kMassUpperEditId, {132, 21, 38, 13});
    t.ltext("百手的所有大单", plat::IDC_STATIC, {173, 23, 60, 10});
    t.defPushButton("确定", plat::IDOK, {259, 8, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {259, 24, 50, 14});
    return t;
}

std::unique_ptr<CDlgMassData>& massDataSlot()
{
    static std::unique_ptr<CDlgMassData> dialog;
    return dialog;
}

bool IsLevelEdit(plat::WindowId window, const plat::Window& dialog)
{
    for (int id : {kMassLowerEditId, kMassUpperEditId})
        if (const plat::Window* edit = dialog.childById(std::uint32_t(id)); edit && edit->id() == window) return true;
    return false;
}

} // namespace

std::string CheckMassLevels(long lower, long upper)
{
    if (lower < upper && lower >= kLowestLevel && upper <= kHighestLevel) return std::string();
    if (lower >= upper) return "您设置的区间不是有效区间，右区间必须大于左区间！";
    return "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
}

bool AcceptMassLevels(plat::Window* owner, long lower, long upper)
{
    const std::string refusal = CheckMassLevels(lower, upper);
    if (refusal.empty()) return true;
    plat::messageBox(owner, refusal, "错误", plat::MB_ICONERROR);
    return false;
}

CDlgMassData::CDlgMassData(plat::Window* parent) : COstBaseDialog(massDataTemplate(), parent) {}

CDlgMassData::~CDlgMassData()
{
    if (m_grid.exists()) m_grid.destroy();
}

bool CDlgMassData::OnInitDialog()
{
    if (!m_grid.Create(plat::Rect{0, 0, 100, 100}, this, kMassGridId, kGridStyle)) return false;
    plat::Rect area = clientRect();
    area.left += kGridMargin, area.top += kGridMargin, area.right -= kGridMargin, area.bottom -= kGridMargin;
    if (const plat::Window* edit = childById(kMassLowerEditId)) area.bottom = edit->rectInParent().top - kGridAboveEdit;
    m_grid.moveWindow(area, true);
    m_grid.UpdateGridRect();
    GridTableInfo info;
    info.countWord = 1;
    info.fixedRows = 1;
    m_grid.SetupTable(&info);
    RequestRows();
    m_nLower = m_grid.GetLowerLevel();
    m_nUpper = m_grid.GetUpperLevel();
    ShowLevels();
    m_grid.setFocus();
    return true;
}

void CDlgMassData::RequestRows()
{
    ++m_nRequests;
    m_grid.RequestRowData();
}

void CDlgMassData::ShowLevels()
{
    setDlgItemInt(kMassLowerEditId, m_nLower);
    setDlgItemInt(kMassUpperEditId, m_nUpper);
}

void CDlgMassData::OnApply()
{
    bool lowerOk = false, upperOk = false;
    const long lower = getDlgItemInt(kMassLowerEditId, &lowerOk);
    const long upper = getDlgItemInt(kMassUpperEditId, &upperOk);
    // Text that is no 16-bit number is refused as the framework's validation does.
    if (!lowerOk || !upperOk || lower < INT16_MIN || lower > INT16_MAX || upper < INT16_MIN || upper > INT16_MAX) {
        plat::messageBox(this, "请输入一个整数。", {}, plat::MB_ICONEXCLAMATION);
        return;
    }
    m_nLower = static_cast<std::int16_t>(lower);
    m_nUpper = static_cast<std::int16_t>(upper);
    if (m_nLower == m_grid.GetLowerLevel() && m_nUpper == m_grid.GetUpperLevel()) return;
    if (AcceptMassLevels(this, m_nLower, m_nUpper)) {
        m_grid.SetLevels(m_nLower, m_nUpper);
        m_grid.SaveLevels();
        RequestRows();
        m_grid.invalidate();
        return;
    }
    m_nLower = m_grid.GetLowerLevel();
    m_nUpper = m_grid.GetUpperLevel();
    ShowLevels();
}

bool CDlgMassData::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kMassApplyId)) {
        OnApply();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CDlgMassData::preTranslateMessage(plat::Msg& msg)
{
    if (IsLevelEdit(msg.window, *this)) return COstBaseDialog::preTranslateMessage(msg);
    const bool keyboard = msg.message >= plat::WM_KEYDOWN && msg.message <= 0x109;
    if (keyboard && msg.wParam != kKeyEscape && m_grid.exists()) {
        if (msg.message == plat::WM_KEYDOWN) {
            m_grid.setFocus();
            return m_grid.preTranslateMessage(msg);
        }
        if (msg.wParam == kKeyEnter) {
            StockUserInfo* stock = m_grid.GetFocusRowData();
            PageAccess* page = WorkspaceCurrentPage();
            if (stock && page) {
                std::vector<StockUserInfo*> list;
                m_grid.CollectRequestStocks(&list);
                page->ShowStock(stock, 1, 0, reinterpret_cast<std::intptr_t>(&list));
            }
            return true;
        }
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

CDlgMassSetting::CDlgMassSetting(std::int16_t* levels, plat::Window* parent)
    : COstBaseDialog(massSettingTemplate(), parent), m_pLevels(levels)
{
}

bool CDlgMassSetting::OnInitDialog()
{
    if (m_pLevels) {
        setDlgItemInt(kMassLowerEditId, m_pLevels[0]);
        setDlgItemInt(kMassUpperEditId, m_pLevels[1]);
    }
    return true;
}

void CDlgMassSetting::OnOK()
{
    bool lowerOk = false, upperOk = false;
    const long lower = getDlgItemInt(kMassLowerEditId, &lowerOk);
    const long upper = getDlgItemInt(kMassUpperEditId, &upperOk);
    if (!lowerOk || !upperOk) {
        plat::messageBox(this, "请输入一个整数。", {}, plat::MB_ICONEXCLAMATION);
        return;
    }
    if (!AcceptMassLevels(this, lower, upper)) return;
    if (m_pLevels) {
        m_pLevels[0] = static_cast<std::int16_t>(lower);
        m_pLevels[1] = static_cast<std::int16_t>(upper);
    }
    EndDialog(plat::IDOK);
}

void RegisterMassSettingOpener()
{
    RegisterDialogOpener("CDlgMassSetting", [](DialogRequest& request) {
        int lower = 0, upper = 0;
        if (std::sscanf(request.arguments.c_str(), "%d %d", &lower, &upper) != 2) return int(plat::IDCANCEL);
        std::int16_t levels[2] = {std::int16_t(lower), std::int16_t(upper)};
        CDlgMassSetting dialog(levels, request.owner);
        const int result = dialog.DoModal();
        if (result == plat::IDOK) request.answer = std::to_string(levels[0]) + " " + std::to_string(levels[1]);
        return result;
    });
}

CDlgMassData* GetMassDataDialog() { return massDataSlot().get(); }

CDlgMassData* ShowMassDataDialog(plat::Window* parent)
{
    std::unique_ptr<CDlgMassData>& slot = massDataSlot();
    if (slot && !slot->exists()) slot.reset();
    if (!slot) {
        auto dialog = std::make_unique<CDlgMassData>(parent);
        if (!dialog->Create(parent)) return nullptr;
        slot = std::move(dialog);
    }
    slot->ShowWindowEx(plat::SW_SHOWNORMAL);
    return slot.get();
}

void DestroyMassDataDialog()
{
    std::unique_ptr<CDlgMassData>& slot = massDataSlot();
    if (slot && slot->exists()) slot->destroy();
    slot.reset();
}
