// The floating detail data window of a chart page: where it sits, whether the mouse is over
// it, and the record it shows.
#pragma once

#include <cstdint>

#include "chart/objects/KtDrawObj.h"

// The process-wide expanded state of the data windows; expanded at start.
bool IsDataWindowExpanded();
void SetDataWindowExpanded(bool expanded);

class CDrawBox : public CKtDrawObj {
public:
    CDrawBox();
    explicit CDrawBox(const plat::Rect& rect);

    const char* GetRuntimeClass() const override { return "CDrawBox"; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    void Init(CKtView* view, std::uint32_t flags);
    // Shows the record of the object; the record stays the caller's.
    void Fill(CKtBase* object, const void* record, int flag);
    // The last mouse position over the page.
    void TrackMouse(int x, int y) { m_ptMouse = {x, y}; }

    std::uint32_t GetFlags() const { return m_dwFlags; }
    const void* GetRecord() const { return m_pRecord; }
    CKtBase* GetFilledObject() const { return m_pFilledObject; }
    int GetFillCount() const { return m_nFills; }
    plat::Point GetMousePoint() const { return m_ptMouse; }

    // Set by the page while the mouse is over the window.
    bool m_bHovered = false;

private:
    std::uint32_t m_dwFlags = 0;
    CKtBase* m_pFilledObject = nullptr;
    const void* m_pRecord = nullptr;
    int m_nFills = 0;
    plat::Point m_ptMouse{-1, -1};
};
