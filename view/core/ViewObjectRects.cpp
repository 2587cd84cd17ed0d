#include "view/core/ViewObjectRects.h"

const plat::Rect* ViewObjectRects::FindChild(std::int32_t id) const
{
    const auto it = m_children.find(id);
    return it == m_children.end() ? nullptr : &it->second;
}

const plat::Rect* ViewObjectRects::Find(const void* object) const
{
    const auto it = m_objects.find(object);
    return it == m_objects.end() ? nullptr : &it->second;
}
