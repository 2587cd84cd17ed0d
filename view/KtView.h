// The page view's interface that the views' objects and the grids call.
#pragma once

#include <cstdint>

#include "platform/paint/Geometry.h"
#include "view/KeyManager.h"

struct StockUserInfo;
namespace plat {
class Dc;
class Window;
}

class CKtView {
public:
    virtual ~CKtView() = default;

    // The drawing rectangle: the client area less the top bar, in logical units.
    virtual void GetViewRect(plat::Rect* rc) { if (rc) *rc = {}; }
    // Device and logical coordinates, converted in place.
    virtual void DPtoLPRect(plat::Rect* rc) {}
    virtual void LPtoDPRect(plat::Rect* rc) {}
    virtual void DPtoLPPoint(plat::Point* pt) {}
    // TRUE when the view style has all the given bits.
    virtual bool TestViewStyle(std::uint32_t mask) const { return mask != 0 && (m_dwViewStyle & mask) == mask; }
    void SetViewStyle(std::uint32_t style) { m_dwViewStyle = style; }

protected:
    std::uint32_t m_dwViewStyle = 0;

public:
    // The current code and the key commands that grids ask of the page.
    // A copy of the page's current-code record.
    virtual CurrentCodeRecord GetCurrentCode() const { return m_currentCode; }
    void SetCurrentCode(const CurrentCodeRecord& record) { m_currentCode = record; }
    virtual CKeyManager* GetKeyManager() { return &m_keyManager; }

protected:
    CurrentCodeRecord m_currentCode{};
    CKeyManager m_keyManager;
    // The view kind and the page's drawing objects (the least the splitters ask so far).
public:
    virtual int GetViewKind(void* param = nullptr) const { return m_nViewKind; }
    void SetViewKind(int kind) { m_nViewKind = kind; }
    bool IsViewKind(int kind) const { return GetViewKind(nullptr) == kind; }
    // Frees the drawing objects; here only counted.
    virtual void ReleaseDrawObjects() { ++m_nReleasedDrawObjects; }
    // Invalidates an object's rectangle, with null the focus object; here only counted.
    virtual void InvalidateObject(void* object) { ++m_nInvalidatedObjects; }
    int GetReleasedDrawObjects() const { return m_nReleasedDrawObjects; }
    int GetInvalidatedObjects() const { return m_nInvalidatedObjects; }

private:
    int m_nViewKind = 0;
    int m_nReleasedDrawObjects = 0;
    int m_nInvalidatedObjects = 0;
    // Re-requesting the view's data (the title panels' Esc command).
public:
    virtual void RefreshData(int flag) { ++m_nDataRefreshes; }
    int GetDataRefreshCount() const { return m_nDataRefreshes; }

private:
    int m_nDataRefreshes = 0;

    // The instrument the view shows (what a page opened from a tab takes over).
public:
    virtual const StockUserInfo* GetCurrentStock() const { return m_pCurrentStock; }
    void SetCurrentStock(const StockUserInfo* stock) { m_pCurrentStock = stock; }

private:
    const StockUserInfo* m_pCurrentStock = nullptr;  // a record of the stock tables
    // What the chart objects ask of the view: its window, preparing a drawing context, and
    // the request dispatcher (button commands, data tips).
public:
    virtual plat::Window* GetViewWnd() { return nullptr; }
    virtual void PrepareDC(plat::Dc* dc, int flag) {}
    virtual void LPtoDPPoint(plat::Point* pt) {}
    virtual int HandleRequest(int code, void* record) { return 0; }

    // The view options the chart figures ask for; only the multi-chart view has any.
public:
    virtual bool TestViewOption(std::uint32_t option) const { return false; }
};
