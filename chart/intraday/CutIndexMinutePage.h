// The shared part of the single-index intraday pages: the index trend above its volume, the
// minute arrays, the figure under the mouse, the cross cursor with its labels and data-window
// texts, the bar width and the cursor keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/CutPane.h"
#include "chart/intraday/IndexMinute.h"
#include "chart/objects/RequestBatch.h"

class CDrawTMajorIndexTrend;
class CDrawTVolume;

class CCutIndexMinutePage : public CCutPane {
public:
    CCutIndexMinutePage();
    CCutIndexMinutePage(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock);
    const char* GetRuntimeClass() const override { return "CCutIndexMinutePage"; }

    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    // Takes the instrument and opens the page on it.
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    // Switches the page to the instrument; 0.
    virtual int OpenStock(const StockUserInfo* stock) { return 0; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    void DrawCrossLayer(plat::Dc* dc, int value) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    int GetHandleCursor(int handle) const override;
    void ApplyProperty(int first, int second) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    void SetDisplayMode(int mode) override;
    void SetCrossMode(int mode) override;
    void MoveCrossCursor(int index, int y, PaneHost* view) override;
    int GetCursorIndex() const override { return m_nCrossBarIndex; }
    CDrawTechKLine* GetMainFigure() const override;
    CDrawTechKLine* GetKLineFigure() const override;
    int GetLastBarNumber() const override { return m_nCount; }
    void GetCrossRect(plat::Rect* out) const override;

    int GetDataCount() const { return m_nCount; }
    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    std::int32_t GetPrevClose() const { return m_nPrevClose; }
    const std::vector<IndexMinute>& Minutes() const { return m_minutes; }
    const std::vector<std::int32_t>& Volumes() const { return m_volumes; }
    int GetBarWidthLevel() const { return m_nBarLevel; }
    void SetBarWidthLevel(int level) { m_nBarLevel = level; }
    CDrawTMajorIndexTrend* GetTrendFigure() const { return m_pTrend; }
    CDrawTVolume* GetVolumeFigure() const { return m_pVolume; }
    CKtDrawObj* GetFigureUnderMouse() const { return m_pUnderMouse; }
    // The four data-window texts at the cursor minute: time, value, change, volume.
    const std::vector<std::string>& GetDataWindowTexts() const { return m_dataTexts; }

protected:
    // Makes a figure of the page: parent, view, owned and registered.
    template <class Figure>
    Figure* AddIndexFigure(std::unique_ptr<Figure> made, PaneHost* view)
    {
        Figure* figure = made.get();
        figure->SetParent(this);
        figure->SetView(view);
        AddOwnedFigure(std::move(made), true);
        return figure;
    }
    // The trend (style 0x40) and the volume (0x88080) figures, the page taking the trend's
    // bar-width level.
    void BuildTrendAndVolume(PaneHost* view);
    // A splitter between two figures with a fixed id; laid out at once when asked.
    void AddSplitter(CKtBase* top, CKtBase* bottom, std::uint32_t id, PaneHost* view, bool layOut);
    // Moves the splitter with the id to a 5-pixel strip at the top edge, full width.
    void PlaceSplitter(std::uint32_t id, int left, int right, int top);
    // The detail data window, saved rectangle and invalidation after a layout.
    void FinishLayout(const plat::Rect& rect, PaneHost* view);
    // Up or Down: the bar width of every figure of the page.
    bool StepBarWidthKey(std::uint32_t key);
    // Sends the page's request with the linked view's main figure's in one round, the page's
    // instrument and the view's page codes registered.
    void SendIndexRound(std::uint8_t serial, std::vector<KtRequestBuffer> packets, std::vector<std::uint16_t> lengths);
    // A page loaded from a page file opens (a copy of) the instrument it read.
    void ReopenOwnStock();
    // Every figure lays the whole day out: all capacity minutes visible at the page's bar width.
    void ShowWholeDay();

    // --- what the pages tell apart ---
    virtual bool IsDisplayModeFixed() const { return false; }
    // Enter's answer (-1: passed on).
    virtual int OnEnterKey(std::uint32_t flags, PaneHost* view) { return -1; }
    virtual void MoveExtraCursor(int index, PaneHost* view, plat::Dc* dc) {}
    // The indicator page keeps a cursor that does not move and hides without repainting.
    bool m_bQuietCursor = false;
    // The indicator page runs no hit test of the figure under the mouse first.
    bool m_bFigureHitTest = true;

    CDrawTMajorIndexTrend* m_pTrend = nullptr;
    CDrawTVolume* m_pVolume = nullptr;
    int m_nCapacity = 0;
    std::vector<IndexMinute> m_minutes;
    std::vector<std::int32_t> m_volumes;
    int m_nCount = 0;
    std::int32_t m_nPrevClose = 0;
    int m_nBarLevel = -1;
    CKtDrawObj* m_pUnderMouse = nullptr;
    std::vector<std::string> m_dataTexts;

private:
    void RefreshDataWindowTexts();
    // The cross lines and both labels at the cursor minute (or the point itself).
    void TrackCross(int x, int y, PaneHost* view, bool fromPage);
    void SetAxisLabels(int index, int valueIndex, plat::Point at);
};
