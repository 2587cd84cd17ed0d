#include "dialogs/HQAlarmSetSheet.h"

#include <memory>

namespace {

std::unique_ptr<CHQAlarmSetSheet>& AlarmSetSheetSlot()
{
    static std::unique_ptr<CHQAlarmSetSheet> sheet;
    return sheet;
}

} // namespace

CHQAlarmSetSheet::CHQAlarmSetSheet(const std::string& caption, plat::Window* parent, int startPage)
    : plat::PropertySheet(caption, parent, startPage)
{
}

CHQAlarmSetSheet* CHQAlarmSetSheet::GetInstance(const std::string& caption, plat::Window* parent, bool create)
{
    std::unique_ptr<CHQAlarmSetSheet>& slot = AlarmSetSheetSlot();
    if (slot && slot->exists()) return slot.get();
    if (!create) return nullptr;
    auto sheet = std::make_unique<CHQAlarmSetSheet>(caption, parent, 0);
    if (!sheet->createModeless(parent)) return nullptr;
    slot = std::move(sheet);
    return slot.get();
}

void CHQAlarmSetSheet::Release() { AlarmSetSheetSlot().reset(); }
