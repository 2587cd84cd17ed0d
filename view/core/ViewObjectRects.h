// The rectangles a view keeps for its objects: those the figures reserve for hosted windows,
// by the figure's object id, and those recorded per drawn object (painting leaves them out).
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>
#include <map>

class ViewObjectRects {
public:
    void SetChild(std::int32_t id, const plat::Rect& rect) { m_children[id] = rect; }
    void RemoveChild(std::int32_t id) { m_children.erase(id); }
    // Null when nothing is recorded for the id.
    const plat::Rect* FindChild(std::int32_t id) const;

    void Set(const void* object, const plat::Rect& rect) { m_objects[object] = rect; }
    bool Remove(const void* object) { return m_objects.erase(object) > 0; }
    // Forgets the rectangles of the drawn objects.
    void Clear() { m_objects.clear(); }
    // The rectangle kept for the object, null when none.
    const plat::Rect* Find(const void* object) const;
    const std::map<const void*, plat::Rect>& Objects() const { return m_objects; }

private:
    std::map<std::int32_t, plat::Rect> m_children;
    std::map<const void*, plat::Rect> m_objects;
};
