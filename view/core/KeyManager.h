// The hot-key dispatch and the sixteen key actions every view inherits; the page overrides them.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}
namespace formula {
struct FormulaParamInfo;
}

// What HandleKey gives for a key without a binding (or bound to no action).
inline constexpr int kKeyNotHandled = 0x7FFFFFFF;
// What an action gives when it took the key and nothing else should run.
inline constexpr int kKeyHandled = 1024;

// Action kinds: kind k runs the (k + 1)-th action below.
inline constexpr int kKeyKindTradeDetail = 0;
inline constexpr int kKeyKindPriceTable = 1;
inline constexpr int kKeyKindPrevPeriod = 6;
inline constexpr int kKeyKindNextPeriod = 7;
inline constexpr int kKeyKindLast = 15;

class CKeyManager {
public:
    virtual ~CKeyManager() = default;

    // Looks the key (with the modifiers held now) up in the key map and runs its action;
    // kKeyNotHandled when none is bound.
    virtual int HandleKey(
        std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, plat::Window* target);
    // A null record means the page's own current code.
    virtual int OnKeyTradeDetail(plat::Window* target, const formula::FormulaParamInfo* record)
    {
        return 0;
    }
    virtual int OnKeyPriceTable(plat::Window* target, const formula::FormulaParamInfo* record)
    {
        return 0;
    }
    virtual int OnKeyShIndexLead(plat::Window* target) { return 0; }
    virtual int OnKeySzIndexLead(plat::Window* target) { return 0; }
    virtual int OnKeyToggleDailyIntraday(plat::Window* target) { return 0; }
    virtual int OnKeyMyBlock(plat::Window* target) { return 0; }
    virtual int OnKeyPrevPeriod(plat::Window* target, std::uint32_t repeat, std::uint32_t flags)
    {
        return 0;
    }
    virtual int OnKeyNextPeriod(plat::Window* target, std::uint32_t repeat, std::uint32_t flags)
    {
        return 0;
    }
    virtual int OnKeyStockInfo(plat::Window* target) { return 0; }
    virtual int OnKeyAction9(plat::Window* target) { return 0; }
    virtual int OnKeyAction10(plat::Window* target) { return 0; }
    virtual int OnKeyAction11(plat::Window* target) { return 0; }
    virtual int OnKeyAction12(plat::Window* target) { return 0; }
    virtual int OnKeyAction13(plat::Window* target) { return 0; }
    virtual int OnKeyAction14(plat::Window* target) { return 0; }
    virtual int OnKeyAction15(plat::Window* target) { return 0; }
};
