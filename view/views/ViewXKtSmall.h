// The small quote view: its instrument in the large-font one-symbol quote panel.
#pragma once

#include "view/ViewCutPage.h"

class CXKtDrawRTable;

class CViewXKtSmall : public CViewCutPage {
public:
    CViewXKtSmall();
    ~CViewXKtSmall() override;

    void onInitialUpdate() override;
    int OnAcceptData(int code, const CommEventRecord* record) override;
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void EraseRect(plat::Dc* dc, plat::Rect rect) override;
    void InvalidateObject(void* object) override;
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
        int forceIntraday) override;

    // Makes the panel when there is none: the view's main figure and drawing object.
    void EnsurePanel();
    CXKtDrawRTable* GetPanel() const { return m_pPanel; }

private:
    CXKtDrawRTable* m_pPanel = nullptr; // owned as the view's main figure
};
