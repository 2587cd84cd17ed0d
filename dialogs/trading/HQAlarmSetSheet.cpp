#include "dialogs/trading/HQAlarmSetSheet.h"

#include "platform/controls/ControlConstants.h"

#include <memory>

namespace alarmsheet_detail {

std::unique_ptr<CHQAlarmSetSheet>& AlarmSetSheetSlot()
{
    static std::unique_ptr<CHQAlarmSetSheet> sheet;
    return sheet;
}


} // namespace alarmsheet_detail

CHQAlarmSetSheet::CHQAlarmSetSheet(const std::string& caption, plat::Window* parent, int startPage)
    : CKtPropertySheetBase(caption, parent)
{
    (void)startPage;
    setStyle(Style::Tabs);
    setNoApplyButton(true);
    addPage(m_pageStock);
}

CHQAlarmSetSheet* CHQAlarmSetSheet::GetInstance(const std::string& caption, plat::Window* parent, bool create)
{
    std::unique_ptr<CHQAlarmSetSheet>& slot = alarmsheet_detail::AlarmSetSheetSlot();
    if (slot && slot->exists()) return slot.get();
    if (!create) return nullptr;
    auto sheet = std::make_unique<CHQAlarmSetSheet>(caption, parent, 0);
    if (!sheet->createModeless(parent)) return nullptr;
    slot = std::move(sheet);
    return slot.get();
}

void CHQAlarmSetSheet::Release() { alarmsheet_detail::AlarmSetSheetSlot().reset(); }

void CHQAlarmSetSheet::RefillStockPage()
{
    if (m_pageStock.exists()) m_pageStock.RefillList();
}

bool CHQAlarmSetSheet::onInitDialog()
{
    setWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE);
    const bool result = CKtPropertySheetBase::onInitDialog();
    // A modeless sheet has no buttons of its own: the page acts at once.
    for (int id : {plat::IDOK, plat::IDCANCEL, plat::ID_APPLY_NOW, plat::IDHELP}) {
        if (plat::Window* b = button(id)) {
            b->show(plat::SW_HIDE);
            b->enable(false);
        }
    }
    return result;
}

void CHQAlarmSetSheet::HideAndSave()
{
    show(plat::SW_HIDE);
    m_pageStock.OnCancelPage();
}

bool CHQAlarmSetSheet::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    // Enter and Escape close the sheet as its close box does; the sheet stays.
    if (id == std::uint32_t(plat::IDOK) || id == std::uint32_t(plat::IDCANCEL)) {
        HideAndSave();
        return true;
    }
    return CKtPropertySheetBase::onCommand(id, code, from);
}

bool CHQAlarmSetSheet::preTranslateMessage(plat::Msg& msg)
{
    // The sheet's own Cancel and OK are hidden and off, so the base sheet would let these keys
    // fall; they close the sheet as a dialog's keys close a dialog.
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_ESCAPE || msg.wParam == plat::VK_RETURN)) {
        HideAndSave();
        return true;
    }
    return CKtPropertySheetBase::preTranslateMessage(msg);
}

void CHQAlarmSetSheet::onClose() { HideAndSave(); }
