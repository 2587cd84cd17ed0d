// The index pane of the right-hand panel beside an index's technical chart: the index title,
// the index form and a compact intraday chart of the index that a double click expands.
#pragma once

#include <memory>
#include <string>

#include "chart/CutPane.h"
#include "host/CommandIds.h"

class CCutStockTrend;
class CDrawRIndexForm;
class CDrawRStockTitle;

class CCutRMajorIndexTech : public CCutPane {
public:

    CCutRMajorIndexTech();
    // Without an instrument the pane stays empty.
    CCutRMajorIndexTech(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view);
    ~CCutRMajorIndexTech() override;

    const char* GetRuntimeClass() const override { return "CCutRMajorIndexTech"; }
    void Serialize(plat::Archive& ar) override {}
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    bool AttachToView(PaneHost* view, bool registerIt) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void AskData() override {}
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override { return false; }
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    std::string GetHelpID(plat::Point point = {}) const override;
    void Release() override;

    CDrawRStockTitle* GetTitle() const { return m_pTitle.get(); }
    CDrawRIndexForm* GetForm() const { return m_pForm.get(); }
    CCutStockTrend* GetTrend() const { return m_pTrend; }

private:
    std::unique_ptr<CDrawRStockTitle> m_pTitle;
    std::unique_ptr<CDrawRIndexForm> m_pForm;
    CCutStockTrend* m_pTrend = nullptr;  // owned as the page's figure
};
