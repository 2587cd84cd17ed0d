// The base of every chart page: owns and routes to its splitters and figures, zooms one figure
// to the whole page, carries two button bars, the cross cursor with its axis labels and the
// floating data window, stores its instrument in page files and formats bar times.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/DrawBitBut.h"
#include "chart/objects/KtDrawObj.h"
#include "platform/ui/Messages.h"

class CDrawBox;
class CDrawTechKLine;
class CDrawTip;
struct DataTipInfo;

// Option bits of the global settings the page reads (first word).
inline constexpr std::uint32_t kOptionCrossActive = 0x200;
inline constexpr std::uint32_t kOptionLabelsRight = 0x100000;
// Data-window flags.
inline constexpr std::uint32_t kDataWindowDocked = 0x4;
inline constexpr std::uint32_t kDataWindowAlways = 0x10000000;

class CCutBase : public CKtDrawObj {
public:
    CCutBase();
    explicit CCutBase(const plat::Rect& rect);
    ~CCutBase() override;

    // --- overrides of the bases ---
    const char* GetRuntimeClass() const override { return "CCutBase"; }
    void Serialize(plat::Archive& ar) override;
    // Copies a stored record of this part from in to out, field by field, without a page; false
    // when in ends before the record does. The pages' own parts follow the same way.
    static bool CopyRecord(plat::Archive& in, plat::Archive& out);
    void Release() override;
    void UpdateLayout() override;
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message) override;
    bool AttachToView(PaneHost* view, bool registerPage) override;
    // A chart page is laid out by its view, never dragged: a click that selects it leaves no
    // handles over the bars.
    void DrawTracker(plat::Dc* dc, int state, const plat::Rect* clip) override {}
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override;
    int ExitCrossCursor() override;
    void UpdateDataWindow(bool show, plat::Rect rect) override;
    void SetCrossMode(int mode) override { m_nCrossMode = mode; }
    int GetCrossMode() const { return m_nCrossMode; }
    int GetDisplayMode() const override { return m_nDisplayMode; }
    void SetDisplayMode(int mode) override { m_nDisplayMode = mode; }
    std::string FormatTime(std::string* out, int barIndex, const std::string& text, int kind) override;
    // A page's items are its children.
    std::vector<CKtBase*>* GetPageItemList() override { return &m_subObjects; }

    // --- new virtual operations, in slot order ---
    virtual bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode);
    virtual bool HasZoomedFigure() const { return m_pZoomedFigure != nullptr; }
    virtual void ShowOnlyFigure(CKtBase* figure);
    virtual void ToggleZoomFigure(CKtDrawObj* figure);
    virtual bool AddFigure(CKtDrawObj* object);
    virtual void DetachFromView(bool keep, bool unregisterPage);
    virtual void ResetFigureMarks();
    virtual void SetPainterStates(std::uint32_t add, std::uint32_t remove);
    virtual bool RouteRButtonUp(std::uint32_t flags, int x, int y);
    virtual void OnPageEvent(int a, int b, int c, int d) {}
    virtual void MoveCrossCursor(int barIndex, int y, PaneHost* view) {}
    virtual void InitFigures() {}
    virtual void ChangeStock(StockUserInfo* stock) {}
    virtual bool HasNewStock() const { return m_nNewStock != 0; }
    virtual bool HasOverlays() const { return false; }
    virtual int FillDataWindow(CKtBase* object, int value, std::uint32_t flags, const void* record, int extra);
    // The data window's texts (kept by the caller while shown) with the labels of the layout.
    int SetDataWindowTexts(const std::vector<std::string>& texts, std::uint32_t layout);
    virtual int GetCursorIndex() const { return -1; }
    virtual CDrawTechKLine* GetMainFigure() const { return nullptr; }
    virtual CDrawTechKLine* GetSecondFigure() const { return nullptr; }
    virtual CDrawTechKLine* GetKLineFigure() const { return nullptr; }
    virtual int GetLastBarNumber() const { return -1; }
    virtual bool EraseCrossHook(int fromX, int toX, int extra) { return false; }
    virtual bool DrawCrossHook(plat::Dc* dc, plat::Point point, int extra) { return false; }
    virtual bool GetCrossPointOfIndex(int index, plat::Point* out, CKtDrawObj* figure) { return false; }
    virtual void* FillCrossRecord(void* record) { return nullptr; }
    virtual void GetCrossRect(plat::Rect* out) const;
    virtual int ResetCross();
    virtual int CheckCursorLeft();
    // Whether the mouse pointer is over the cross cursor's area; *at gets it in logical units.
    bool PointerInCrossRect(plat::Point* at) const;
    // The flash switch of the right-hand tables: on from a restart of the view's one-second
    // timer until its tick.
    bool IsFlashOn() const { return m_bFlashOn; }
    void SetFlashOn(bool on) { m_bFlashOn = on; }

    // What a page timer (PageTimerProc) does when it fires; nothing here.
    virtual void OnTimerFired() {}
    // The first figure that has every bit of the style; with -1 the first K-line figure.
    CKtBase* FindFigureByStyle(std::int64_t style) override;

    // --- helpers for derived pages ---
    CKtDrawObj* FindVisibleFigureAt(plat::Point point) const;
    static int GetPricePrecision(const CodeInfo& code);
    bool BuildIndicatorTip(DataTipInfo* tip, CKtBase* sender, int x, int y, std::uint32_t flags);
    bool IsPointInDataWindow(int x, int y) const;
    static std::int16_t GetMarketCategory(int market) { return std::int16_t(market & 0xF000); }
    static std::int16_t GetBourseKey(int market) { return std::int16_t(market & 0xFFF0); }
    CDrawTechKLine* FindFigureOfObject(const void* ownerObject, CDrawTechKLine* excluded) const;
    // The child whose object id is the key, or null.
    CKtBase* FindFigureByWnd(std::int32_t key) const;
    void DrawInvertedCross(plat::Dc* dc, plat::Point point, int flag);

    // The page owns these from here on; both are added as children too unless asked not to.
    CKtDrawObj* AddOwnedFigure(std::unique_ptr<CKtDrawObj> figure, bool asChild = true);
    CKtDrawObj* AddOwnedSplitter(std::unique_ptr<CKtDrawObj> splitter, bool asChild = true);
    int GetFigureCount() const { return int(m_figures.size()); }
    CKtDrawObj* GetFigure(int index) const;
    int GetSplitterCount() const { return int(m_splitters.size()); }
    CKtDrawObj* GetSplitter(int index) const
    {
        return index >= 0 && index < GetSplitterCount() ? m_splitters[std::size_t(index)].get() : nullptr;
    }
    CKtDrawObj* GetZoomedFigure() const { return m_pZoomedFigure; }

    // --- the cross cursor, labels and data window ---
    void DrawCross(plat::Dc* dc, plat::Point point);
    void EraseCross();
    bool MeasureAxisLabel(plat::Rect* out, plat::Dc* dc, plat::Point point, const std::string& text, int kind);
    void DrawAxisLabel(plat::Dc* dc, plat::Point point, const std::string& text, int kind);
    void DrawAxisLabelAlt(plat::Dc* dc, plat::Point point, const std::string& text, int kind);
    void RepaintFromMemDC(plat::Rect rect);
    void EnsureCrossTips(PaneHost* view);
    void EnsureDataWindow(std::uint32_t flags, PaneHost* view);
    void DrawPriceLine(plat::Dc* dc, plat::Point point);
    void DrawMarkerDot(plat::Dc* dc, plat::Point point, int kind);

    CDrawTip* GetTimeTip() const { return m_pTimeTip.get(); }
    CDrawTip* GetValueTip() const { return m_pValueTip.get(); }
    CDrawBox* GetDataWindow() const { return m_pDataWindow.get(); }
    std::uint32_t GetDataWindowFlags() const { return m_dwDataWindowFlags; }
    void SetDataWindowFlags(std::uint32_t flags) { m_dwDataWindowFlags = flags; }
    void SetWantCrossTips(bool want) { m_bWantCrossTips = want ? 1 : 0; }
    plat::Point GetCrossPoint() const { return m_crossPoints[0]; }
    plat::Point GetDrawnCrossPoint() const { return m_ptDrawnCross; }
    plat::Rect GetTimeLabelRect() const { return m_rcTimeLabel; }
    plat::Rect GetValueLabelRect() const { return m_rcValueLabel; }
    plat::Rect GetMarkerRect(int index) const { return index >= 0 && index < 3 ? m_rcMarkers[index] : plat::Rect{}; }
    CDrawBitBut& UpperButtons() { return m_upperButtons; }
    CDrawBitBut& LowerButtons() { return m_lowerButtons; }

    // Arms a one-shot page timer on the view's window: PageTimerProc calls OnTimerFired.
    bool SetPageTimer(std::uint32_t elapseMs);

protected:
    // Button bars of the page and of its visible children, offered the click.
    bool OfferButtonClick(int x, int y, PaneHost* view);
    bool IsOverButton(int x, int y, PaneHost* view);
    // Left, top, right and bottom margin widths of a figure's painter.
    static plat::Rect FigureMargins(const CDrawTechKLine* figure);
    // The extra height the hooks get: the data window's when it is shown over x.
    int DataWindowExtra(int x) const;
    bool IsDataWindowDockedRight() const;
    void DeleteDataWindow();
    // The first visible child under the point, with one of the attribute bits when given.
    CKtBase* ChildAt(plat::Point point, std::uint16_t attributes = 0) const;

    std::unique_ptr<CDrawTip> m_pTimeTip;
    std::unique_ptr<CDrawTip> m_pValueTip;
    std::unique_ptr<CDrawBox> m_pDataWindow;
    // A docked window cut short by a low main figure: the height it had, and the one it got.
    int m_nDataWindowOwnHeight = 0;
    int m_nDataWindowShortHeight = 0;
    plat::Rect m_rcWork;
    CDrawBitBut m_upperButtons;
    CDrawBitBut m_lowerButtons;
    std::int32_t m_nNewStock = 0;
    CKtDrawObj* m_pZoomedFigure = nullptr;
    std::int32_t m_nDisplayMode = -1;
    std::uint8_t m_bWantCrossTips = 0;
    std::uint32_t m_dwDataWindowFlags = 0;
    std::uint8_t m_bCrossShown = 0;
    std::int32_t m_nCrossBarIndex = -1;
    std::int32_t m_nPrevCrossBarIndex = -1;
    std::vector<std::unique_ptr<CKtDrawObj>> m_splitters;
    std::vector<std::unique_ptr<CKtDrawObj>> m_figures;
    std::int32_t m_nCrossCount = 0;
    plat::Point m_crossPoints[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
    plat::Rect m_rcTimeLabel;
    plat::Rect m_rcValueLabel;
    plat::Point m_ptDrawnCross{-1, -1};
    plat::Rect m_rcMarkers[3];

    bool m_bFlashOn = false;
    std::uint32_t m_dwDataWindowLayout = 0;

private:
    // The margins of the main and second figures and the second figure's rectangle.
    struct CrossFrame {
        plat::Rect mainMargins;
        plat::Rect secondMargins;
        plat::Rect second;
    };
    // False without both figures.
    bool GetCrossFrame(CrossFrame* out) const;
    CKtDrawObj* Adopt(std::vector<std::unique_ptr<CKtDrawObj>>& owned, std::unique_ptr<CKtDrawObj> object,
                      bool asChild);
    void DrawLabel(plat::Dc* dc, plat::Point point, const std::string& text, int kind, bool alternate);
    // The windows on which a page timer of this page is armed.
    std::vector<plat::WindowId> m_timerWindows;
};

// Kills the timer; then, for a live page handle as id, calls the page's OnTimerFired.
void PageTimerProc(plat::WindowId window, plat::MsgId message, std::uint32_t timerId, std::uint32_t time);
// Sends "Compile Data" (0, the page) to the formula window when one is open; false otherwise.
bool NotifyFormulaWindow(CCutBase* page);
