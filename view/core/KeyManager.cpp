#include "view/core/KeyManager.h"

#include "dialogs/settings/KeyTables.h"

int CKeyManager::HandleKey(
    std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, plat::Window* target)
{
    switch (FindHotKeyKind(MakeKeyCode(key))) {
    case 0:
        return OnKeyTradeDetail(target, nullptr);
    case 1:
        return OnKeyPriceTable(target, nullptr);
    case 2:
        return OnKeyShIndexLead(target);
    case 3:
        return OnKeySzIndexLead(target);
    case 4:
        return OnKeyToggleDailyIntraday(target);
    case 5:
        return OnKeyMyBlock(target);
    case 6:
        return OnKeyPrevPeriod(target, repeat, flags);
    case 7:
        return OnKeyNextPeriod(target, repeat, flags);
    case 8:
        return OnKeyStockInfo(target);
    case 9:
        return OnKeyAction9(target);
    case 10:
        return OnKeyAction10(target);
    case 11:
        return OnKeyAction11(target);
    case 12:
        return OnKeyAction12(target);
    case 13:
        return OnKeyAction13(target);
    case 14:
        return OnKeyAction14(target);
    case 15:
        return OnKeyAction15(target);
    default:
        return kKeyNotHandled;
    }
}
