// The code link: hands an instrument the user selected (keyboard lookup, tables) to a page.
#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"

struct StockUserInfo;
class CViewCutPage;

class CodeLink {
public:
    // 0 for a null page or record; otherwise the page's code-selection result.
    static int SelectCode(CViewCutPage* page, int key, const StockUserInfo* record);

    // Keeps the peer (0 forgets it) and hands the detail windows' values to it from now on.
    void SetPeerWindow(std::uint64_t handle);

    // Another program's window (its plat::RemoteWindow handle) that takes the detail window's
    // values in place of their drawing; 0 without one.
    std::uint64_t m_hPeerWindow = 0;
    int m_nRelayState = 0;
};

// The process-wide link.
CodeLink& GetCodeLink();
