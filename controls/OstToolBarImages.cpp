#include "controls/OstToolBarImages.h"

#include "common/SysColorSet.h"
#include "platform/controls/Resources.h"
#include "platform/paint/SysColorMap.h"

namespace {

// Paints the selected brush where the mask is black, keeps the target where it is white.
constexpr std::uint32_t kRopBrushWhereBlack = 0x00B8074A;
// Paints the selected brush where the mask is white, keeps the target where it is black.
constexpr std::uint32_t kRopBrushWhereWhite = 0x00E20746;
constexpr plat::Color kStripWhite = plat::rgb(255, 255, 255);
constexpr plat::Color kStripBlack = plat::rgb(0, 0, 0);

// The two contexts every strip shares: the strip's pictures and the mask of one image.
plat::Dc& StripGlyphDc()
{
    static plat::Dc dc;
    return dc;
}

plat::Dc& StripMaskDc()
{
    static plat::Dc dc;
    return dc;
}

} // namespace

COstToolBarImages::COstToolBarImages()
{
    // The shared contexts are made with the first strip.
    StripGlyphDc();
    StripMaskDc();
}

int COstToolBarImages::GetResourceOffset(std::uint32_t id) const
{
    auto it = m_mapOrigResOffsets.find(id);
    return it == m_mapOrigResOffsets.end() ? -1 : it->second;
}

void COstToolBarImages::UpdateCount()
{
    m_iCount = (m_hbmImageWell.isNull() || m_sizeImage.cx <= 0) ? 0 : m_hbmImageWell.width() / m_sizeImage.cx;
}

bool COstToolBarImages::Load(std::uint32_t id, std::string_view module, bool append)
{
    if (!append) {
        m_hbmImageWell = plat::Bitmap();
        m_lstOrigResIds.clear();
        m_mapOrigResOffsets.clear();
        UpdateCount();
    } else if (m_mapOrigResOffsets.count(id)) {
        return true;
    }
    if (!module.empty())
        m_strModule = std::string(module);
    const std::optional<plat::Image> loaded = plat::resources::bitmapWith3dColors(id, m_strModule);
    if (!loaded || loaded->isNull())
        return false;
    if (append) {
        const int first = m_iCount;
        if (AddImage(loaded->bitmap()) < 0)
            return false;
        m_mapOrigResOffsets[id] = first;
        m_lstOrigResIds.push_back(id);
    } else {
        m_hbmImageWell = loaded->bitmap().clone();
    }
    UpdateCount();
    return true;
}

int COstToolBarImages::AddImage(const plat::Bitmap& bitmap)
{
    if (bitmap.isNull())
        return -1;
    const int oldWidth = m_hbmImageWell.isNull() ? 0 : m_hbmImageWell.width();
    const int height = m_hbmImageWell.isNull() ? bitmap.height() : m_hbmImageWell.height();
    plat::Bitmap well(oldWidth + bitmap.width(), height);
    if (well.isNull())
        return -1;
    {
        plat::Dc dc;
        dc.selectBitmap(well);
        if (!m_hbmImageWell.isNull())
            dc.drawBitmap(plat::Rect{0, 0, oldWidth, height}, m_hbmImageWell, plat::Rect{0, 0, oldWidth, height});
        dc.drawBitmap(plat::Rect{oldWidth, 0, oldWidth + bitmap.width(), bitmap.height()}, bitmap,
                      plat::Rect{0, 0, bitmap.width(), bitmap.height()});
    }
    m_hbmImageWell = well;
    m_bUserImagesList = true;
    UpdateCount();
    return m_iCount - 1;
}

bool COstToolBarImages::MapToSystemColors()
{
    if (m_hbmImageWell.isNull())
        return false;
    return plat::mapTo3dColors(m_hbmImageWell);
}

bool COstToolBarImages::PrepareDrawImage(OstDrawState& ds, int destWidth, int destHeight)
{
    if (m_hbmImageWell.isNull())
        return false;
    plat::Bitmap mask(m_sizeImage.cx + 2, m_sizeImage.cy + 2);
    if (mask.isNull())
        return false;
    ds.oldGlyph = StripGlyphDc().selectBitmap(m_hbmImageWell);
    ds.oldMask = StripMaskDc().selectBitmap(mask);
    ds.active = true;
    m_sizeImageDest = {destWidth > 0 ? destWidth : m_sizeImage.cx, destHeight > 0 ? destHeight : m_sizeImage.cy};
    m_bStretch = m_sizeImageDest.cx != m_sizeImage.cx || m_sizeImageDest.cy != m_sizeImage.cy;
    if (m_bStretch || m_clrTransparent != plat::kNoColor) {
        m_dcStretch = std::make_unique<plat::Dc>();
        m_bmpStretch = plat::Bitmap(m_sizeImage.cx + 2, m_sizeImage.cy + 2);
        m_oldStretch = m_dcStretch->selectBitmap(m_bmpStretch);
    }
    return true;
}

void COstToolBarImages::EndDrawImage(OstDrawState& ds)
{
    if (ds.active) {
        StripMaskDc().selectBitmap(ds.oldMask);
        StripGlyphDc().selectBitmap(ds.oldGlyph);
        ds = OstDrawState();
    }
    m_sizeImageDest = {0, 0};
    if (m_dcStretch) {
        m_dcStretch->selectBitmap(m_oldStretch);
        m_dcStretch.reset();
        m_bmpStretch = plat::Bitmap();
        m_oldStretch = plat::Bitmap();
    }
    m_bStretch = false;
}

void COstToolBarImages::CreateMask(int image, bool withHilite, bool withHiliteShadow)
{
    const SysColorSet& colours = GetSysColorSet();
    // A copy of the selected mask shares its pixels.
    plat::Bitmap target = StripMaskDc().bitmap();
    const int mw = target.width();
    const int mh = target.height();
    // Face pixels (and highlight ones when asked) become white, all others black.
    std::vector<bool> white(std::size_t(mw) * mh, true);
    const int x0 = image * m_sizeImage.cx;
    for (int y = 0; y < m_sizeImage.cy && y < mh; ++y) {
        for (int x = 0; x < m_sizeImage.cx && x < mw; ++x) {
            const plat::Color c = m_hbmImageWell.pixel(x0 + x, y);
            white[std::size_t(y) * mw + x] = c == colours.clrBtnFace || (withHilite && c == colours.clrBtnHilite);
        }
    }
    if (withHiliteShadow) {
        // ANDed with itself moved one pixel right and down.
        for (int y = mh - 1; y >= 1; --y)
            for (int x = mw - 1; x >= 1; --x)
                white[std::size_t(y) * mw + x] = white[std::size_t(y) * mw + x] && white[std::size_t(y - 1) * mw + x - 1];
    }
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            target.setPixel(x, y, white[std::size_t(y) * mw + x] ? kStripWhite : kStripBlack);
}

bool COstToolBarImages::Draw(plat::Dc& dc, int x, int y, int image, bool hilite, bool disabled, bool indeterminate)
{
    if (image < 0 || image >= m_iCount)
        return false;
    const SysColorSet& colours = GetSysColorSet();
    plat::Dc& glyph = StripGlyphDc();
    plat::Dc& mask = StripMaskDc();
    const int w = m_sizeImage.cx;
    const int h = m_sizeImage.cy;
    plat::Dc* target = &dc;
    int xDraw = x;
    int yDraw = y;
    if (m_dcStretch) {
        target = m_dcStretch.get();
        xDraw = 0;
        yDraw = 0;
        target->fillRect(plat::Rect{0, 0, w, h}, colours.brBtnFace);
    }
    if (!(hilite && !m_bStretch) && !disabled) {
        target->bitBlt(xDraw, yDraw, w, h, glyph, image * w, 0, plat::SRCCOPY);
    } else {
        const bool indet = indeterminate && !m_bStretch;
        if (disabled || indet) {
            CreateMask(image, false, false);
            target->setTextColor(kStripBlack);
            target->setBkColor(kStripWhite);
            if (disabled) {
                const plat::Brush old = target->selectBrush(colours.brBtnHilite);
                target->bitBlt(xDraw + 1, yDraw + 1, w + 2, h + 2, mask, 0, 0, kRopBrushWhereBlack);
                target->selectBrush(old);
            }
            const plat::Brush old = target->selectBrush(colours.brBtnShadow);
            target->bitBlt(xDraw, yDraw, w + 2, h + 2, mask, 0, 0, kRopBrushWhereBlack);
            target->selectBrush(old);
        }
        if ((hilite && !m_bStretch) || indet) {
            const plat::Brush old = target->selectBrush(colours.brLight);
            CreateMask(image, !indet, disabled);
            target->bitBlt(xDraw, yDraw, w, h, mask, 0, 0, kRopBrushWhereWhite);
            target->selectBrush(old);
        }
    }
    if (m_dcStretch) {
        const plat::Size dest = m_bStretch ? m_sizeImageDest : m_sizeImage;
        if (m_clrTransparent != plat::kNoColor)
            dc.transparentBlt(x, y, dest.cx, dest.cy, *m_dcStretch, 0, 0, w, h, m_clrTransparent);
        else
            dc.stretchBlt(x, y, dest.cx, dest.cy, *m_dcStretch, 0, 0, w, h, plat::SRCCOPY);
    }
    return true;
}

COstToolBarImages* GetSmallImages()
{
    static COstToolBarImages images;
    static bool ready = false;
    if (!ready) {
        images.SetImageSize(9, 9);
        if (!images.Load(kIdbSmallImages))
            return nullptr;
        images.SetTransparentColor(plat::rgb(255, 0, 255));
        images.MapToSystemColors();
        ready = true;
    }
    return &images;
}
