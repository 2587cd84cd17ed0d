// A page a test fills in for a pane, figure or dialog that asks its page things: it holds the
// current code, instrument, kind and period the test sets, keeps the drawing objects it is given
// and records the repaints it is asked for. Everything else answers "none".
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class FakePaneHost final : public PaneHost {
public:
    formula::FormulaParamInfo code{};
    StockUserInfo* stock = nullptr;  // the current instrument; null: none
    plat::Window* window = nullptr;
    plat::Rect viewRect{};
    int kind = 0;
    int period = 0;
    int tool = 0;
    int viewStyle = 0;
    bool active = true;
    std::vector<CKtDrawObj*> objects;
    std::vector<void*> invalidated;  // null: the whole page

    // --- the button bar's view ---
    int DispatchPageMessage(int, void*) override { return 0; }
    void InvalidateObject(void* object) override { invalidated.push_back(object); }
    void PrepareDC(plat::Dc*, int) override {}
    void LPtoDPRect(plat::Rect*) override {}
    plat::Window* GetViewWnd() override { return window; }

    // --- coordinates, repainting: identity mapping ---
    void LPtoDPPoint(plat::Point*) override {}
    void DPtoLPRect(plat::Rect*) override {}
    void DPtoLPPoint(plat::Point*) override {}
    void GetViewRect(plat::Rect* rc) override
    {
        if (rc)
            *rc = viewRect;
    }
    void SetScrollSizes(int, int, int) override {}
    void EraseRect(plat::Dc*, plat::Rect) override {}
    void PaintRectFromMemory(plat::Rect) override {}
    plat::WindowId GetViewHwnd() override { return {}; }
    int TrackPopup(const void*, int, int, plat::Menu*, plat::Window*, int, void*) override { return 0; }
    void RecalcPageLayout(plat::Rect, int) override {}
    void ShowTabBar(bool) override {}
    plat::Window* GetRightWindow(int, plat::Window*) override { return nullptr; }
    void SetChildRect(std::int32_t, const plat::Rect&) override {}
    void RemoveChildRect(std::int32_t) override {}
    void SetSelectionRect(const plat::Rect&) override {}

    // --- drawing objects, kept but not owned ---
    void AddDrawObject(CKtDrawObj* object) override { objects.push_back(object); }
    int RemoveDrawObject(CKtDrawObj* object) override
    {
        const auto at = std::find(objects.begin(), objects.end(), object);
        if (at == objects.end())
            return -1;
        const int index = int(at - objects.begin());
        objects.erase(at);
        return index;
    }
    void RemoveAllDrawObjects() override { objects.clear(); }
    std::vector<CKtDrawObj*>* GetDrawObjectList() override { return &objects; }
    void SelectObject(CKtDrawObj*, bool) override {}
    bool IsObjectSelected(CKtDrawObj*) override { return false; }
    CKtDrawObj* FindObjectById(std::int32_t) override { return nullptr; }
    CKtDrawObj* GetMainFigure() override { return nullptr; }
    CKtDrawObj* GetSubFigure() override { return nullptr; }
    CKtDrawObj* GetRightManager() const override { return nullptr; }
    CKtDrawObj* GetCurrentPane() const override { return nullptr; }
    CKtDrawObj* GetPane(ViewPane) const override { return nullptr; }
    CKtDrawObj* RouteRightPaneCommand(std::uint32_t) override { return nullptr; }
    CKtDrawObj* GetTrendPane(int) override { return nullptr; }
    int LoadIndicatorGroup(const std::string&, std::vector<std::unique_ptr<TechUnionItem>>*, const std::string&,
        const std::string&) override
    {
        return 0;
    }
    std::string GetTitleText() override { return {}; }

    // --- tools and the mouse ---
    int GetCurrentTool() const override { return tool; }
    void SetCurrentTool(int value) override { tool = value; }
    void SetToolMode(int) override {}
    bool IsLastMouseMessage(std::uint32_t) const override { return false; }
    void MoveCrossCursor(int) override {}
    int EditGannParams(int, void*) override { return 0; }
    std::intptr_t EditDrawLineProperty(int*, int*, std::span<const DrawLineRequest>) override { return 0; }
    std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest>) override { return 0; }
    int HandleRequest(std::uint32_t, void*) override { return 0; }

    // --- code, instrument and period ---
    formula::FormulaParamInfo* GetCurrentCode() override { return &code; }
    void SetCurrentCode(const formula::FormulaParamInfo* record) override
    {
        if (record)
            code = *record;
    }
    int CreateViewObjects(const formula::FormulaParamInfo*, int, int, int, int) override { return 0; }
    int GetPeriod() const override { return period; }
    int SetPeriod(int value) override
    {
        const int old = period;
        period = value;
        return old & 0xFF00;
    }
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    void SetCurrentStock(const StockUserInfo*) override {}
    StockUserInfo* StepCode(StockUserInfo* current, int) override { return current; }
    void FreeCodeList() override { codeList.clear(); }
    std::vector<StockUserInfo*>* GetCodeList() override { return &codeList; }
    int SetCodeList(const formula::FormulaParamInfo*, std::vector<StockUserInfo*>*, int) override { return 0; }
    void OnStockChanged(const StockUserInfo*) override {}
    void SetCurrentBourse(int) override {}
    void SetMarketWord(std::uint16_t) override {}
    void SetLinkedStock(const StockUserInfo*) override {}
    CKtBaseMainFrame* GetStockManager() const override { return nullptr; }
    const void* GetTradingHours(std::uint16_t, std::uint32_t) override { return nullptr; }

    // --- kind, mode, state and style ---
    int GetViewKind(const formula::FormulaParamInfo*) const override { return kind; }
    void SetViewKind(int value) override { kind = value; }
    bool IsViewKind(int value) const override { return kind == value; }
    bool IsViewMode(int) const override { return false; }
    bool IsSpecialState() override { return false; }
    int TestState(int) override { return 0; }
    int TestStateEx(int) override { return 0; }
    int TestViewStyle(int mask) const override { return viewStyle & mask; }
    bool TestFigureStyle(int) override { return false; }
    void SetObjectsFlag(int, bool) override {}
    void ClearObjectsFlag(int, bool) override {}
    int TestPageStyle(int) override { return 0; }
    void SetPageStyle(int) override {}
    bool TestViewOption(std::uint32_t) const override { return false; }
    bool UseBarLayout() override { return false; }
    bool IsViewActive() override { return active; }
    bool IsPageActive() override { return active; }
    bool IsCurrentView() override { return active; }
    bool IsInSplitFrame() override { return false; }
    bool IsInMultiViewFrame() override { return false; }
    bool IsContainerPane() override { return false; }
    bool IsDataFromView() override { return false; }

    // --- linked views: none ---
    PaneHost* GetLinkedView() override { return nullptr; }
    PaneHost* GetPeerView() override { return nullptr; }
    PaneHost* GetOuterView() override { return this; }
    const CKtBase* GetLinkedContainerObject() override { return nullptr; }

    // --- events and requests ---
    void OnPaneEvent(int, int, int, int) override {}
    void OnObjectNotify(int) override {}
    void OnDataNotify(int, int, int, int, int) override {}
    void CheckTradingDayEnd() override {}
    void RestartPageTimer(int) override {}
    void RequestPageData() override {}
    void RequestViewData() override {}
    int CollectLinkedRequests(std::uint8_t, std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*) override
    {
        return 0;
    }
    void GetInfoPath(StockUserInfo*, std::uint8_t, int, std::vector<std::vector<std::uint8_t>>*,
        std::vector<std::int16_t>*) override
    {
    }

private:
    std::vector<StockUserInfo*> codeList;
};
