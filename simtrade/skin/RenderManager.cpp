#include "simtrade/skin/RenderManager.h"

#include <algorithm>

#include "platform/base/Path.h"
#include "platform/paint/Dc.h"

bool CImageEx::Load(const std::string& path) { return m_image.load(path); }

void CImageEx::DrawImage(plat::Dc& dc, int x, int y) const
{
    if (!IsNull()) m_image.draw(dc, x, y);
}

void CImageEx::DrawImage(plat::Dc& dc, const plat::Rect& dest) const
{
    if (!IsNull() && dest.width() > 0 && dest.height() > 0) m_image.draw(dc, dest);
}

void CImageEx::DrawExtrude(plat::Dc& dc, const plat::Rect& dest, bool keepEdges, int mode) const
{
    if (IsNull() || dest.width() <= 0 || dest.height() <= 0) return;
    if (mode != 1) {
        const int save = dc.saveDc();
        dc.intersectClipRect(dest);
        m_image.draw(dc, dest.left, dest.top);
        dc.restoreDc(save);
        return;
    }
    if (!keepEdges) {
        m_image.draw(dc, dest);
        return;
    }
    // Nine parts: corners as they are, sides stretched one way, the middle both ways.
    const int w = GetWidth(), h = GetHeight();
    const int ex = std::min(w / 3, dest.width() / 2), ey = std::min(h / 3, dest.height() / 2);
    const int sx[4] = {0, ex, w - ex, w}, sy[4] = {0, ey, h - ey, h};
    const int dx[4] = {dest.left, dest.left + ex, dest.right - ex, dest.right};
    const int dy[4] = {dest.top, dest.top + ey, dest.bottom - ey, dest.bottom};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const plat::Rect to{dx[c], dy[r], dx[c + 1], dy[r + 1]};
            const plat::Rect from{sx[c], sy[r], sx[c + 1], sy[r + 1]};
            if (to.width() > 0 && to.height() > 0 && from.width() > 0 && from.height() > 0)
                dc.drawBitmap(to, m_image.bitmap(), from);
        }
}

CRenderManager* CRenderManager::GetInstance()
{
    static CRenderManager manager;
    return &manager;
}

std::string CRenderManager::GetWorkDirectory() const { return plat::withSlash(plat::programDir()); }

std::string CRenderManager::FullPath(const std::string& path) const
{
    // "/x" is absolute; "\Res\..." and "Res\..." are both below the work directory.
    if (!path.empty() && path[0] == '/') return plat::resolvePath(path);
    std::string relative = plat::nativePath(path);
    relative.erase(0, relative.find_first_not_of('/'));
    return plat::resolvePath(GetWorkDirectory() + relative);
}

CImageEx* CRenderManager::GetImage(const std::string& path)
{
    if (path.empty()) return nullptr;
    const std::string full = FullPath(path);
    if (auto it = m_images.find(full); it != m_images.end()) return it->second.get();
    auto image = std::make_unique<CImageEx>();
    if (!plat::fileExists(full) || !image->Load(full)) return nullptr;
    return m_images.emplace(full, std::move(image)).first->second.get();
}

void CRenderManager::RemoveImage(const std::string& path)
{
    if (!path.empty()) m_images.erase(FullPath(path));
}

void CRenderManager::ClearImage() { m_images.clear(); }

int CRenderManager::AddFont(const std::string& face, int size, bool bold)
{
    plat::LogFont lf;
    lf.faceName = face;
    lf.height = -size;
    lf.weight = bold ? plat::FW_BOLD : plat::FW_NORMAL;
    lf.charSet = plat::GB2312_CHARSET;
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].logFont() == lf) return int(i);
    m_fonts.emplace_back(lf);
    return int(m_fonts.size()) - 1;
}

plat::Font CRenderManager::GetFont(int number) const
{
    if (number < 0 || number >= int(m_fonts.size())) return plat::Font::defaultGui();
    return m_fonts[std::size_t(number)];
}

namespace render_manager_detail {

// Selects the font and colour for drawing text over what is there, and gives the DC's own back.
class TextStyle {
public:
    TextStyle(plat::Dc& dc, const plat::Font& font, plat::Color color) : m_dc(dc), m_saved(dc.saveDc())
    {
        dc.selectFont(font);
        dc.setTextColor(color);
        dc.setBkMode(plat::TRANSPARENT);
    }
    ~TextStyle() { m_dc.restoreDc(m_saved); }
    TextStyle(const TextStyle&) = delete;
    TextStyle& operator=(const TextStyle&) = delete;

private:
    plat::Dc& m_dc;
    int m_saved;
};

} // namespace render_manager_detail

void CRenderManager::DrawText(plat::Dc& dc, const std::string& text, plat::Rect r, const plat::Font& font,
                              plat::Color color, unsigned format)
{
    const render_manager_detail::TextStyle style(dc, font, color);
    dc.drawText(text, r, format);
}

void CRenderManager::TextOut(plat::Dc& dc, int x, int y, const std::string& text, const plat::Font& font,
                             plat::Color color)
{
    const render_manager_detail::TextStyle style(dc, font, color);
    dc.textOut(x, y, text);
}

void CRenderManager::DrawRect(plat::Dc& dc, const plat::Rect& r, int penWidth, plat::Color color)
{
    const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, penWidth, color));
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush::null());
    dc.rectangle(r);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

void CRenderManager::DrawRoundRect(plat::Dc& dc, const plat::Rect& r, int penWidth, plat::Color color, int radiusX,
                                   int radiusY)
{
    const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, penWidth, color));
    const plat::Brush oldBrush = dc.selectBrush(plat::Brush::null());
    dc.roundRect(r, radiusX, radiusY);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}
