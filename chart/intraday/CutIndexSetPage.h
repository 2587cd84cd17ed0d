// The shared part of the pages that show several indexes at once: one trend figure (and
// optionally a volume figure) per index, their requests in one round, answers matched by figure
// and code, pushes, titles, bar width, cursor and navigation keys.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chart/CutPane.h"
#include "chart/intraday/IndexMinuteSeries.h"
#include "chart/painter/ToptextType.h"
#include "common/instruments/CodeInfo.h"

class CDrawTMajorIndexTrend;
class CDrawTVolume;

class CCutIndexSetPage : public CCutPane {
public:
    CCutIndexSetPage(int slots, bool withVolumes);
    CCutIndexSetPage(int slots, bool withVolumes, const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock);
    ~CCutIndexSetPage() override;

    // The base part, then the index records in slot order; loading builds the figures, takes the
    // records and sets the indexes up.
    void Serialize(plat::Archive& ar) override;
    bool IsThisKind() const override { return true; }
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    // Up and Down step the bar width of every figure; 0.
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void AskData() override;
    // The requests travel in the lists; the answer is null with length 0.
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                                 std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void SetDisplayMode(int) override {}
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    void MoveCrossCursor(int index, int y, PaneHost* view) override;
    int GetCursorIndex() const override { return m_nCrossBarIndex; }
    CDrawTechKLine* GetMainFigure() const override;

    // Sizes each index's arrays for its market's day and clears its figures; an index without a
    // market type entry ends it (later ones stay unset).
    void SetupIndexes();

    bool IsActive() const { return m_bActive != 0; }
    int GetSlotCount() const { return m_nSlots; }
    const IndexMinuteSeries& Series(int slot) const { return m_series[std::size_t(slot)]; }
    const StockUserInfo* Record(int slot) const;
    CDrawTMajorIndexTrend* TrendFigure(int slot) const { return m_trends[std::size_t(slot)]; }
    CDrawTVolume* VolumeFigure(int slot) const { return m_volumeFigures[std::size_t(slot)]; }
    int GetBarWidthLevel() const { return m_nBarLevel; }
    void SetBarWidthLevel(int level) { m_nBarLevel = level; }
    // The title items drawn last for a slot (none for an empty slot or an inactive page).
    const std::vector<CToptextType>& LastTitleItems(int slot) const { return m_titles[std::size_t(slot)]; }

protected:
    // The figures and splitters of the page.
    virtual void BuildPage(PaneHost* view) = 0;
    // Takes copies of the records in slot order; the page becomes active.
    void TakeRecords(const std::vector<const StockUserInfo*>& records);
    CDrawTMajorIndexTrend* AddTrend(int slot, const plat::Rect& margin, std::uint32_t style, PaneHost* view);
    CDrawTVolume* AddVolume(int slot, const plat::Rect& margin, std::uint32_t style, PaneHost* view);
    // A splitter with a fixed id between the objects, laid out at once.
    void AddSplitter(std::unique_ptr<CKtDrawObj> splitter, std::uint32_t id, std::uint8_t axis, PaneHost* view);
    void PlaceSplitter(std::uint32_t id, const plat::Rect& strip);
    void FinishLayout(PaneHost* view);
    // Whether the instrument list of a round is completed by the stock manager.
    bool m_bPageCodes = true;

    int m_nSlots = 0;
    bool m_bWithVolumes = false;
    std::vector<CDrawTMajorIndexTrend*> m_trends;
    std::vector<CDrawTVolume*> m_volumeFigures;
    std::vector<IndexMinuteSeries> m_series;
    std::vector<std::unique_ptr<StockUserInfo>> m_records;
    std::int32_t m_bActive = 0;
    CKtDrawObj* m_pKeyFigure = nullptr;
    int m_nBarLevel = -1;

private:
    void BuildRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>* packets,
                       std::vector<CodeInfo>* instruments) const;
    void ApplyPush(int slot, const std::uint8_t* p, int length);
    // False when the answer matches no slot.
    bool ApplyAnswer(const std::uint8_t* p, int length);
    void HandToFigures(int slot, int first);
    void DrawTitles(plat::Dc* dc);

    std::vector<std::vector<CToptextType>> m_titles;
    std::deque<std::vector<std::uint8_t>> m_requests;
};
