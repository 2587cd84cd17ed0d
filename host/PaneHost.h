// What a pane, figure or drawing tool asks of the page it draws in: repainting, the draw
// rectangle and device context, coordinates, the drawing objects, the current code and
// instrument, the view's state and style, the linked views and the page's requests. The pages
// implement it; the content floor sees only this.
#pragma once

#include "controls/BitButtonView.h"
#include "host/DrawLineRequest.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct StockUserInfo;
struct TechUnionItem;
class CKtBase;
class CKtDrawObj;
class CKtBaseMainFrame;
namespace formula {
struct FormulaParamInfo;
}
namespace plat {
class Menu;
}

// View-style bits.
inline constexpr int kViewStyleSpecial = 0x2;
inline constexpr int kViewStyleTabTop = 0x8;
inline constexpr int kViewStyleTabStrip = 0x10;
inline constexpr int kViewStyleInitial = 0x30;
inline constexpr int kViewStylePlainIntraday = 0x10000;
inline constexpr int kViewStyleSpecialEx = 0x1000000;

// Split modes.
inline constexpr int kSplitSingle = 0;
inline constexpr int kSplitRows = 1;
inline constexpr int kSplitColumns = 2;

// The seven pane pairs of a page, in table order.
enum class ViewPane : int {
    TechAnalysis = 0, // CCutTechAnalysis
    StockTrend,       // CCutStockTrend
    IndexTrend,       // CCutMajorIndexTrend
    IndexAdl,         // CCutMajorIndexADLBBI
    MultiIndexA,      // CCutMulIndex
    MultiIndexB,      // CCutMulIndex
    ShSzIndex,        // CCutSHSZIndex
};
inline constexpr int kViewPaneCount = 7;

class PaneHost : public BitButtonView {
public:
    ~PaneHost() override = default;

    // --- coordinates, repainting ---
    virtual void LPtoDPPoint(plat::Point* pt) = 0;
    virtual void DPtoLPRect(plat::Rect* rc) = 0;
    virtual void DPtoLPPoint(plat::Point* pt) = 0;
    // The drawing rectangle: the client area less the top bar, in logical units.
    virtual void GetViewRect(plat::Rect* rc) = 0;
    virtual void SetScrollSizes(int mode, int cx, int cy) = 0;
    virtual void EraseRect(plat::Dc* dc, plat::Rect rect) = 0;
    // Repaints the rectangle of the page's window from its memory bitmap.
    virtual void PaintRectFromMemory(plat::Rect rect) = 0;
    virtual plat::WindowId GetViewHwnd() = 0;
    virtual int TrackPopup(const void* source, int x, int y, plat::Menu* menu, plat::Window* owner,
        int flags = 0, void* extra = nullptr) = 0;
    virtual void RecalcPageLayout(plat::Rect rect, int flag) = 0;
    virtual void ShowTabBar(bool show) = 0;
    // The page's right-hand window of the id; null in pages without one.
    virtual plat::Window* GetRightWindow(int id, plat::Window* window) = 0;
    // The rectangles of the owner window that figures reserve for hosted windows.
    virtual void SetChildRect(std::int32_t id, const plat::Rect& rect) = 0;
    virtual void RemoveChildRect(std::int32_t id) = 0;
    // The strip a rubber band selected on a figure, in logical units.
    virtual void SetSelectionRect(const plat::Rect& rect) = 0;

    // --- drawing objects (not owned) and selection ---
    virtual void AddDrawObject(CKtDrawObj* object) = 0;
    virtual int RemoveDrawObject(CKtDrawObj* object) = 0;
    virtual void RemoveAllDrawObjects() = 0;
    virtual std::vector<CKtDrawObj*>* GetDrawObjectList() = 0;
    virtual void SelectObject(CKtDrawObj* object, bool add) = 0;
    virtual bool IsObjectSelected(CKtDrawObj* object) = 0;
    // The object of the page with the id (0: the current pane); null when none.
    virtual CKtDrawObj* FindObjectById(std::int32_t id) = 0;
    virtual CKtDrawObj* GetMainFigure() = 0;
    virtual CKtDrawObj* GetSubFigure() = 0;
    virtual CKtDrawObj* GetRightManager() const = 0;
    virtual CKtDrawObj* GetCurrentPane() const = 0;
    // The pane of a kind: the page's own one, else the linked one.
    virtual CKtDrawObj* GetPane(ViewPane which) const = 0;
    virtual CKtDrawObj* RouteRightPaneCommand(std::uint32_t id) = 0;
    // The trend pane of the view kind; null when the page has none.
    virtual CKtDrawObj* GetTrendPane(int kind) = 0;
    // The indicator group of the key onto the items; 0 when the page keeps none.
    virtual int LoadIndicatorGroup(const std::string& key, std::vector<std::unique_ptr<TechUnionItem>>* items,
        const std::string& section, const std::string& file) = 0;
    virtual std::string GetTitleText() = 0;

    // --- tools and the mouse ---
    virtual int GetCurrentTool() const = 0;
    virtual void SetCurrentTool(int tool) = 0;
    virtual void SetToolMode(int mode) = 0;
    virtual bool IsLastMouseMessage(std::uint32_t message) const = 0;
    virtual void MoveCrossCursor(int value) = 0;
    // Key 'p' edits a Gann square record, 'q' a Gann hexagon one; 1 after OK.
    virtual int EditGannParams(int key, void* record) = 0;
    // The settings sheets of drawn lines.
    virtual std::intptr_t EditDrawLineProperty(
        int* option1, int* option2, std::span<const DrawLineRequest> records) = 0;
    virtual std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) = 0;
    // A request of a drawing tool; 0 when the page has nothing for it.
    virtual int HandleRequest(std::uint32_t command, void* record) = 0;

    // --- code, instrument and period ---
    virtual formula::FormulaParamInfo* GetCurrentCode() = 0;
    virtual void SetCurrentCode(const formula::FormulaParamInfo* record) = 0;
    // Makes (or reuses) the pane of the record's kind and makes it current; always 0.
    virtual int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame,
        int extra, int forceIntraday) = 0;
    virtual int GetPeriod() const = 0;
    // Gives the old period word AND 0xFF00.
    virtual int SetPeriod(int period) = 0;
    virtual StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) = 0;
    virtual void SetCurrentStock(const StockUserInfo* stock) = 0;
    virtual StockUserInfo* StepCode(StockUserInfo* current, int next) = 0;
    virtual void FreeCodeList() = 0;
    // Created on first use; emptied when the current index is -1.
    virtual std::vector<StockUserInfo*>* GetCodeList() = 0;
    virtual int SetCodeList(
        const formula::FormulaParamInfo* record, std::vector<StockUserInfo*>* source, int index) = 0;
    virtual void OnStockChanged(const StockUserInfo* stock) = 0;
    virtual void SetCurrentBourse(int bourse) = 0;
    virtual void SetLinkedStock(const StockUserInfo* stock) = 0;
    virtual CKtBaseMainFrame* GetStockManager() const = 0;
    virtual const void* GetTradingHours(std::uint16_t market, std::uint32_t packedDate) = 0;

    // --- kind, mode, state and style ---
    virtual int GetViewKind(const formula::FormulaParamInfo* record = nullptr) const = 0;
    virtual void SetViewKind(int kind) = 0;
    virtual bool IsViewKind(int kind) const = 0;
    virtual bool IsViewMode(int mode) const = 0;
    virtual bool IsSpecialState() = 0;
    virtual int TestState(int mask) = 0;
    virtual int TestStateEx(int mask) = 0;
    virtual int TestViewStyle(int mask) const = 0;
    virtual bool TestFigureStyle(int mask) = 0;
    virtual void SetObjectsFlag(int bits, bool currentOnly) = 0;
    virtual void ClearObjectsFlag(int bits, bool currentOnly) = 0;
    // The style bits of the page's current chart object.
    virtual int TestPageStyle(int mask) = 0;
    virtual void SetPageStyle(int bits) = 0;
    virtual bool TestViewOption(std::uint32_t option) const = 0;
    virtual bool UseBarLayout() = 0;
    virtual bool IsViewActive() = 0;
    virtual bool IsPageActive() = 0;
    virtual bool IsCurrentView() = 0;
    virtual bool IsInSplitFrame() = 0;
    virtual bool IsInMultiViewFrame() = 0;
    virtual bool IsContainerPane() = 0;
    virtual bool IsDataFromView() = 0;
    // A ranking report page, and the ranking of one block's instruments.
    virtual bool IsSortReportView() { return false; }
    virtual bool IsBlockSortReportView() { return false; }

    // --- linked views ---
    virtual PaneHost* GetLinkedView() = 0;
    virtual PaneHost* GetPeerView() = 0;
    // The outer page of a contained page, else the page itself.
    virtual PaneHost* GetOuterView() = 0;
    virtual const CKtBase* GetLinkedContainerObject() = 0;

    // --- events and requests ---
    virtual void OnPaneEvent(int a, int b, int c, int d) = 0;
    virtual void OnObjectNotify(int value) = 0;
    virtual void OnDataNotify(int a, int b, int c, int d, int e) = 0;
    virtual void OnTradingDayChanged() = 0;
    virtual void RestartPageTimer(int which) = 0;
    virtual void RequestPageData() = 0;
    virtual void RequestViewData() = 0;
    virtual int CollectLinkedRequests(std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths) = 0;
    // The info-index request of the path kind onto the arrays.
    virtual void GetInfoPath(StockUserInfo* stock, std::uint8_t serial, int pathKind,
        std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths) = 0;
};
