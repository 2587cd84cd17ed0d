// Shared pieces of the grid painting tests: loaded settings, a grid that counts its paints,
// columns with dictionary entries, and pixel readers.
#pragma once

#include "tests/controls/grid/GridTestSupport.h"

#include <QImage>

#include <set>
#include <utility>

#include "common/settings/PublicData.h"
#include "controls/grid/GridFlags.h"
#include "platform/paint/Dc.h"

namespace gridtest {

// The settings' named entries, loaded once for the test program.
inline CPublicData& Settings()
{
    static bool loaded = false;
    CPublicData* pd = GetPublicData();
    if (!loaded) {
        pd->LoadSettings();
        loaded = true;
    }
    return *pd;
}

inline ColorProperty& Colour(const char* name)
{
    ColorProperty* entry = Settings().FindColorEntry(name);
    EXPECT_NE(entry, nullptr) << name;
    static ColorProperty none;
    return entry ? *entry : none;
}

// Sets a named colour for one test and puts the old value back.
class ColourOverride {
public:
    ColourOverride(const char* name, plat::Color c) : entry_(Colour(name)), old_(entry_.crColor) { entry_.crColor = c; }
    ~ColourOverride() { entry_.crColor = old_; }
    ColourOverride(const ColourOverride&) = delete;
    ColourOverride& operator=(const ColourOverride&) = delete;

private:
    ColorProperty& entry_;
    plat::Color old_;
};

class PaintedGrid : public ColumnGrid {
public:
    using ColumnGrid::ColumnGrid;
    int paints = 0;
    int cellsDrawn = 0;  // body and fixed cells drawn, by any path
    bool fixedLayout = false;
    bool IsFixedLayout() override { return fixedLayout; }
    bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax = 0.0f, float scaleMin = 0.0f,
                  bool erase = false, int mode = 0, qzTableColume* column = nullptr, std::int32_t* format = nullptr,
                  const plat::Font* font = nullptr, const plat::Font* linkFont = nullptr,
                  const GridFrameColours* frame = nullptr) override
    {
        ++cellsDrawn;
        return ColumnGrid::DrawCell(dc, row, col, rect, scaleMax, scaleMin, erase, mode, column, format, font,
                                    linkFont, frame);
    }

protected:
    void onPaint(plat::Dc& dc) override
    {
        ++paints;
        ColumnGrid::onPaint(dc);
    }
};

// A column id with a dictionary entry of the given flags, body format and no title.
inline void AddColumn(CKtGridCtrl& grid, std::uint16_t id, std::int32_t flags, std::int32_t format = 0x26)
{
    AddColumnEntry(id, std::make_unique<COstTableColProperty>(id, -1, format, flags | 0x75, -1, -1, 8), "测试");
    if (COstTableColProperty* entry = GetColumnProperty(id)) entry->title.clear();
    grid.InsertColumn(id);
}

inline plat::Color BackBufferPixel(plat::Window& w, int x, int y)
{
    auto dc = w.getDc();
    return dc ? dc->dc().getPixel(x, y) : plat::kNoColor;
}

// Paints what is invalid now.
inline void PaintNow(plat::Window& w)
{
    w.invalidate();
    w.updateWindow();
}

inline plat::Color ImagePixel(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return plat::Color(qRed(p)) | (plat::Color(qGreen(p)) << 8) | (plat::Color(qBlue(p)) << 16);
}

// The points of a rectangle whose colour differs from the background.
inline std::set<std::pair<int, int>> Ink(const QImage& img, const plat::Rect& r, plat::Color back)
{
    std::set<std::pair<int, int>> out;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, img.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, img.width()); ++x)
            if (ImagePixel(img, x, y) != back) out.insert({x, y});
    return out;
}

inline int CountColour(const QImage& img, const plat::Rect& r, plat::Color c)
{
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, img.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, img.width()); ++x)
            if (ImagePixel(img, x, y) == c) ++n;
    return n;
}

} // namespace gridtest
