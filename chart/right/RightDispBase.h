// The stand-in object of a bottom-pane tab whose content a child window draws: it keeps the
// window's place free and, for the event list, carries the list's request.
#pragma once

#include <cstdint>

#include "chart/objects/KtDrawObj.h"

class CRightDispBase : public CKtDrawObj {
public:
    static constexpr std::uint16_t kEventRequest = 0x0A0C;
    static constexpr int kEventRequestSize = 36;
    static constexpr int kEventsAsked = 100;

    explicit CRightDispBase(int tab = 0);
    ~CRightDispBase() override;

    const char* GetRuntimeClass() const override { return "CRightDispBase"; }
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override {}
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;

    // Stores the mask and sends the list's request at once; a changed filter asks again.
    void SetFilterMask(std::int32_t mask);

    int GetTab() const { return m_nTab; }
    std::int32_t GetFilterMask() const { return m_nMask; }
    bool IsRequestPending() const { return m_nPending != 0; }

private:
    int m_nTab = 0;
    std::int32_t m_nMask = -1;
    std::int32_t m_nPending = 1;
    std::vector<std::uint8_t> m_request;
};
