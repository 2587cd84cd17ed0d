// The code link: hands an instrument the user selected (keyboard lookup, tables) to a page.
#pragma once

#include "platform/ui/Messages.h"

struct StockUserInfo;
class CViewCutPage;

class CodeLink {
public:
    // 0 for a null page or record; otherwise the page's code-selection result.
    static int SelectCode(CViewCutPage* page, int key, const StockUserInfo* record);

    // The relay to a peer window would run only with a peer, which nothing sets.
    plat::WindowId m_hPeerWindow = 0;
    int m_nRelayState = 0;
};

// The process-wide link.
CodeLink& GetCodeLink();
