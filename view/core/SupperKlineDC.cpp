#include "view/core/SupperKlineDC.h"

#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"

CSupperKlineDC::CSupperKlineDC(plat::Window* window, plat::Bitmap* bitmap, const plat::Rect* rect)
{
    if (window && window->exists()) m_pTarget = std::make_unique<plat::ClientDc>(*window);
    if (rect)
        m_rcTarget = *rect;
    else if (window)
        m_rcTarget = window->clientRect();
    if (bitmap && !bitmap->isNull()) m_oldBitmap = selectBitmap(*bitmap);
}

CSupperKlineDC::~CSupperKlineDC()
{
    if (m_pTarget)
        m_pTarget->dc().bitBlt(m_rcTarget.left, m_rcTarget.top, m_rcTarget.width(),
            m_rcTarget.height(), *this, m_rcTarget.left, m_rcTarget.top, plat::SRCCOPY);
    if (!m_oldBitmap.isNull()) selectBitmap(m_oldBitmap);
    m_pTarget.reset();
}
