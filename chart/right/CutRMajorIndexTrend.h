// The index pane of the right-hand panel beside an index's intraday chart: a strip with the
// index's name, the index form and a list of the other indexes of its market.
#pragma once

#include <memory>
#include <string>

#include "chart/CutPane.h"
#include "host/CommandIds.h"

class CDrawRIndexForm;
class CDrawRStockTick;
class CDrawTitle;

class CCutRMajorIndexTrend : public CCutPane {
public:
    static constexpr int kNameChars = 16;

    CCutRMajorIndexTrend();
    // Without an instrument the pane stays empty.
    CCutRMajorIndexTrend(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view);
    ~CCutRMajorIndexTrend() override;

    const char* GetRuntimeClass() const override { return "CCutRMajorIndexTrend"; }
    void Serialize(plat::Archive& ar) override {}
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    bool AttachToView(PaneHost* view, bool registerIt) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void AskData() override {}
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    // The strip takes no click here (the long/short pane's does).
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override { return false; }
    std::string GetHelpID(plat::Point point = {}) const override;

    CDrawRIndexForm* GetForm() const { return m_pForm.get(); }
    CDrawTitle* GetStrip() const { return m_pStrip.get(); }
    CDrawRStockTick* GetTickList() const { return m_pTicks.get(); }
    int GetStripHeight() const { return m_nStripHeight; }

protected:
    // A click on the strip (widened 10 pixels to the left) opens the multi-chart page.
    bool ClickStrip(int x, int y, PaneHost* view);

private:
    std::unique_ptr<CDrawRIndexForm> m_pForm;
    std::unique_ptr<CDrawTitle> m_pStrip;
    int m_nStripHeight = 0;
    std::unique_ptr<CDrawRStockTick> m_pTicks;
};
