// The intraday page of a market index: the index trend (with the lead line and long/short bars
// in lead mode) above its volume, filled from the day's answer and the pushed minutes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "chart/intraday/CutIndexMinutePage.h"
#include "common/instruments/CodeInfo.h"
#include "host/RequestSerials.h"

struct InfoIndexSubList;
class CCutMajorIndexTrend : public CCutIndexMinutePage {
public:
    static constexpr int kMinuteSlots = 241;
    static constexpr std::uint16_t kIndexTrendRequest = 0x0703;
    static constexpr std::uint16_t kIndexLeadRequest = 0x0702;

    CCutMajorIndexTrend();
    CCutMajorIndexTrend(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view);
    ~CCutMajorIndexTrend() override;
    const char* GetRuntimeClass() const override { return "CCutMajorIndexTrend"; }

    // The base part only; a loaded page builds its figures and opens its instrument.
    void Serialize(plat::Archive& ar) override;
    // Switches to another index (null clears the page); 0.
    int OpenStock(const StockUserInfo* stock) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void AskData() override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    // Info items pushed by the info server replace the day's list.
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override;
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    int DrawTitleText(plat::Dc* dc, int value) override;
    CDrawTechKLine* GetSecondFigure() const override;
    int GetDisplayMode() const override;
    // The info items of the minute near the point, as a data tip; the view's answer, else 0.
    int ShowInfoMine(int flags, int x, int y, int d, int e) override;
    // Opens the first info item at (or near) the cursor minute.
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;

    // Lead mode: the view's current code record kind is 18 (Shanghai) or 27 (Shenzhen).
    bool IsLeadMode() const;
    // Count 0; the arrays of `minutes` slots (a non-positive size keeps the capacity), zeroed.
    void AllocMinuteArrays(int minutes);
    const std::vector<std::int32_t>& Leads() const { return m_lead; }
    const std::vector<std::int32_t>& LongShorts() const { return m_longShort; }
    double GetLastTotal() const { return m_dLastTotal; }
    // The day's info items (null until an info answer arrived); minutes with one carry flag 1.
    const InfoIndexSubList* GetInfoMineList() const { return m_pInfoList.get(); }
    bool IsInfoRequested() const { return m_bInfoRequested != 0; }
    // The title items drawn last (name, "分时", lead items, "成交量").
    const std::vector<std::string>& LastTitleTexts() const { return m_titleTexts; }
    // The instrument's code as the display copy shows it ("1A0001" as "000001", "2A01" as "399001").
    const CodeInfo& GetDisplayCode() const { return m_displayCode; }
    // The text of the info tip of a minute (items of its group timed at that minute).
    std::string InfoMineText(int minute) const;
    // The title of the data tip the info mines show.
    const std::string& LastInfoTipTitle() const { return m_lastTipTitle; }

protected:
    bool IsDisplayModeFixed() const override { return IsLeadMode(); }
    int OnEnterKey(std::uint32_t flags, PaneHost* view) override;

private:
    // The first item of a minute's group opens in the info browser; false when nothing opened.
    bool OpenInfoItem(int minute, PaneHost* view);
    // The first minute with a group in [from - 3, from + 3) (clamped), else -1.
    int FindInfoMineNear(int from) const;
    void BuildFigures(PaneHost* view);
    void TakeInstrument(const StockUserInfo* stock);
    // Unit and decimals to the figures; false without a market table or trading date.
    bool TakeMarket();
    void HandToFigures(int first, bool lead);
    void OnFullAnswer(const std::uint8_t* p, int length, std::uint16_t type);
    void OnPush(const std::uint8_t* p, int length);
    std::int32_t LeadValue(std::int16_t lead, std::int32_t prevClose) const;
    bool OnInfoAnswer(const std::uint8_t* p, int length);
    void MarkInfoMines();

    std::vector<std::int32_t> m_longShort;
    std::vector<std::int32_t> m_lead;
    double m_dLastTotal = 0.0;
    std::uint8_t m_bInfoRequested = 0;
    // The serial of the last request that asked for the info index: its answer is the one taken.
    host::RequestSerials m_infoRequests;
    std::unique_ptr<InfoIndexSubList> m_pInfoList;
    CodeInfo m_displayCode;
    std::deque<std::vector<std::uint8_t>> m_requests;
    std::vector<std::string> m_titleTexts;
    std::string m_lastTipTitle;
};
