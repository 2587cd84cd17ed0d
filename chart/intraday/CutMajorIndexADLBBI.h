// The index intraday page with a market-breadth pane: the index trend and its volume above the
// index's ADL, long/short or buying/selling-power figure, chosen by the page kind.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "chart/intraday/CutIndexMinutePage.h"

class CDrawTIndicatorSeries;
class CDrawTMajorIndexADL;
class CDrawTBBI;
class CDrawTBuySellPower;

class CCutMajorIndexADLBBI : public CCutIndexMinutePage {
public:
    static constexpr std::uint16_t kAdlRequest = 0x0704;
    static constexpr std::uint16_t kLongShortRequest = 0x0705;
    static constexpr std::uint16_t kBuySellRequest = 0x0706;

    CCutMajorIndexADLBBI();
    CCutMajorIndexADLBBI(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock, int kind);
    ~CCutMajorIndexADLBBI() override;
    const char* GetRuntimeClass() const override { return "CCutMajorIndexADLBBI"; }

    // The page kind follows the page's part; a loaded page builds its figures for it.
    void Serialize(plat::Archive& ar) override;
    // Takes the instrument and sizes the arrays for its market's day; 0.
    int OpenStock(const StockUserInfo* stock) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void AskData() override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    // Up and Down step the bar width; 0.
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    int DrawTitleText(plat::Dc* dc, int value) override;
    // The indicator figure, so that the cross cursor spans all three panes.
    CDrawTechKLine* GetSecondFigure() const override;
    std::string GetHelpID(plat::Point point = {}) const override;

    // The low 16 bits of the record kind it was made for.
    int GetKind() const { return m_nKind; }
    std::uint16_t GetRequestType() const { return m_nRequestType; }
    CDrawTIndicatorSeries* GetIndicatorFigure() const { return m_pIndicator; }
    const std::vector<std::int32_t>& Adl() const { return m_adl; }
    const std::vector<std::int32_t>& LongShorts() const { return m_longShort; }
    const std::vector<std::int32_t>& Buying() const { return m_buying; }
    const std::vector<std::int32_t>& Selling() const { return m_selling; }
    std::int32_t GetLastTotal() const { return m_nLastTotal; }
    const std::vector<std::string>& LastTitleTexts() const { return m_titleTexts; }

protected:
    void MoveExtraCursor(int index, PaneHost* view, plat::Dc* dc) override;

private:
    void BuildFigures(PaneHost* view);
    void AllocArrays(int minutes);
    void HandToFigures(int first);
    void OnFullAnswer(const std::uint8_t* p, int length, std::uint16_t type);
    void OnPush(const std::uint8_t* p, int length);

    CDrawTBuySellPower* m_pBuySell = nullptr;
    CDrawTMajorIndexADL* m_pAdl = nullptr;
    CDrawTBBI* m_pBbi = nullptr;
    CDrawTIndicatorSeries* m_pIndicator = nullptr;
    std::vector<std::int32_t> m_adl;
    std::vector<std::int32_t> m_longShort;
    std::vector<std::int32_t> m_buying;
    std::vector<std::int32_t> m_selling;
    std::int32_t m_nLastTotal = 0;
    int m_nKind = 0;
    std::uint16_t m_nRequestType = 0;
    std::deque<std::vector<std::uint8_t>> m_requests;
    std::vector<std::string> m_titleTexts;
};
