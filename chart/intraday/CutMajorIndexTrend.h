// The intraday page of a market index: the index trend (with the lead line and long/short bars
// in lead mode) above its volume, filled from the day's answer and the pushed minutes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "chart/CutPane.h"
#include "chart/intraday/IndexMinute.h"
#include "common/instruments/CodeInfo.h"

struct InfoIndexSubList;
class CDrawTMajorIndexTrend;
class CDrawTVolume;

class CCutMajorIndexTrend : public CCutPane {
public:
    static constexpr int kMinuteSlots = 241;
    static constexpr std::uint16_t kIndexTrendRequest = 0x0703;
    static constexpr std::uint16_t kIndexLeadRequest = 0x0702;

    CCutMajorIndexTrend();
    CCutMajorIndexTrend(const plat::Rect& rect, const StockUserInfo* stock, CKtView* view);
    ~CCutMajorIndexTrend() override;
    const char* GetRuntimeClass() const override { return "CCutMajorIndexTrend"; }

    // Switches to another index (null clears the page); 0.
    int OpenStock(const StockUserInfo* stock);
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void AskData() override;
    void OnReceiveData(const CommEventRecord* record, CKtView* view) override;
    bool SetRect(const plat::Rect* rect, CKtView* view) override;
    bool SetPageRect(const plat::Rect* rect, CKtView* view, int mode) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    int DrawTitleText(plat::Dc* dc, int value) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    CDrawTechKLine* GetMainFigure() const override;
    CDrawTechKLine* GetSecondFigure() const override;

    // Lead mode: the view's current code record kind is 18 (Shanghai) or 27 (Shenzhen).
    bool IsLeadMode() const;
    // Count 0; the arrays of `minutes` slots (a non-positive size keeps the capacity), zeroed.
    void AllocMinuteArrays(int minutes);
    int GetCapacity() const { return m_nCapacity; }
    int GetCount() const { return m_nCount; }
    std::int32_t GetPrevClose() const { return m_nPrevClose; }
    const std::vector<IndexMinute>& Minutes() const { return m_minutes; }
    const std::vector<std::int32_t>& Volumes() const { return m_volumes; }
    const std::vector<std::int32_t>& Leads() const { return m_lead; }
    const std::vector<std::int32_t>& LongShorts() const { return m_longShort; }
    double GetLastTotal() const { return m_dLastTotal; }
    int GetBarWidthLevel() const { return m_nBarLevel; }
    void SetBarWidthLevel(int level) { m_nBarLevel = level; }
    CDrawTMajorIndexTrend* GetTrendFigure() const { return m_pTrend; }
    CDrawTVolume* GetVolumeFigure() const { return m_pVolume; }
    // The day's info items (null until an info answer arrived); minutes with one carry flag 1.
    const InfoIndexSubList* GetInfoMineList() const { return m_pInfoList.get(); }
    bool IsInfoRequested() const { return m_bInfoRequested != 0; }
    // The title items drawn last (name, "分时", lead items, "成交量").
    const std::vector<std::string>& LastTitleTexts() const { return m_titleTexts; }
    // The instrument's code as the display copy shows it ("1A0001" as "000001", "2A01" as "399001").
    const CodeInfo& GetDisplayCode() const { return m_displayCode; }

private:
    void BuildFigures(CKtView* view);
    void TakeInstrument(const StockUserInfo* stock);
    // Unit and decimals to the figures; false without a market table or trading date.
    bool TakeMarket();
    void HandToFigures(int first, bool lead);
    void OnFullAnswer(const std::uint8_t* p, int length, std::uint16_t type);
    void OnPush(const std::uint8_t* p, int length);
    std::int32_t LeadValue(std::int16_t lead, std::int32_t prevClose) const;
    bool OnInfoAnswer(const std::uint8_t* p, int length);
    void MarkInfoMines();

    CDrawTMajorIndexTrend* m_pTrend = nullptr;
    CDrawTVolume* m_pVolume = nullptr;
    int m_nCapacity = 0;
    std::vector<IndexMinute> m_minutes;
    std::vector<std::int32_t> m_volumes;
    std::vector<std::int32_t> m_longShort;
    std::vector<std::int32_t> m_lead;
    int m_nCount = 0;
    std::int32_t m_nPrevClose = 0;
    double m_dLastTotal = 0.0;
    int m_nBarLevel = -1;
    std::uint8_t m_bInfoRequested = 0;
    std::unique_ptr<InfoIndexSubList> m_pInfoList;
    CodeInfo m_displayCode;
    std::deque<std::vector<std::uint8_t>> m_requests;
    std::vector<std::string> m_titleTexts;
};
