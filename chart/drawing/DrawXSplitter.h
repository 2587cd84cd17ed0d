// The vertical splitter a chart page drags between the figures left and right of it: it keeps
// the neighbours by object id, is dragged with an inverted tracking line, and moves them to its edges.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/objects/KtDrawObj.h"

class CDrawXSplitter : public CKtDrawObj {
public:
    CDrawXSplitter() = default;
    CDrawXSplitter(const plat::Rect& rect, PaneHost* view, CKtBase* page);

    const char* GetRuntimeClass() const override { return "CDrawXSplitter"; }
    // Stores and loads nothing.
    void Serialize(plat::Archive& ar) override {}
    void Release() override;
    // Both sides emptied and the rectangle made empty.
    void ResetLinks() override;
    // Appends the neighbour's object id; answers the object.
    CKtBase* AddLeftObj(CKtBase* object) override;
    CKtBase* AddRightObj(CKtBase* object) override;
    // Where the mouse may go: each figure keeps 10 pixels; false when there is no room.
    bool GetDragRect(plat::Rect* out, int x, int y) override;
    // The figures of the first side end at its edge, those of the second begin at it.
    void UpdateLayout() override;
    void DrawBackground(plat::Dc* dc) override;
    // The drag; true when the splitter moved.
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override;
    bool OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message) override;

    // --- new virtual operations, in slot order ---
    virtual bool IsActive() const { return HasLinks(); }
    virtual bool HasLinks() const { return !m_first.empty() || !m_second.empty(); }
    virtual bool IsLinked(std::uint32_t id, bool firstSide) const;

    // Puts the splitter, at its minimum size, on the first left neighbour's right edge over the left neighbours' height (how the pages
    // place it while they lay themselves out); the figures stay.
    void PlaceAtNeighbours();
    // The first id of a side, -1 when it is empty.
    std::int32_t GetFirstLinkedId(bool firstSide) const;
    const std::vector<std::int32_t>& GetLeftIds() const { return m_first; }
    const std::vector<std::int32_t>& GetRightIds() const { return m_second; }

private:
    std::vector<std::int32_t> m_first;
    std::vector<std::int32_t> m_second;
};
