// The client's skin images and fonts: one cache of images loaded from the client's folder, the
// three fonts the windows use by number, and the outline helpers the dialogs draw with.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"

namespace plat {
class Dc;
}

// One skin image.
class CImageEx {
public:
    bool Load(const std::string& path);
    bool IsNull() const { return m_image.isNull(); }
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    const plat::Image& Image() const { return m_image; }

    // At its own size with the top-left corner at (x, y), or scaled into the rectangle.
    void DrawImage(plat::Dc& dc, int x, int y) const;
    void DrawImage(plat::Dc& dc, const plat::Rect& dest) const;
    // Into the rectangle: mode 1 stretches it, any other mode draws it at its own size clipped to
    // the rectangle. With keepEdges the outer third of each side keeps its size and only the
    // middle stretches (frames whose corners must not blur).
    void DrawExtrude(plat::Dc& dc, const plat::Rect& dest, bool keepEdges = false, int mode = 1) const;

private:
    plat::Image m_image;
};

class CRenderManager {
public:
    static CRenderManager* GetInstance();

    // The cached image of a path relative to the work directory (backslashes and a leading
    // backslash accepted, letter case of existing names ignored) or of an absolute path
    // ("/..."). Null, and nothing cached, when the file is missing or not an image. The pointer
    // stays valid until RemoveImage of that path or ClearImage.
    CImageEx* GetImage(const std::string& path);
    void RemoveImage(const std::string& path);
    void ClearImage();
    std::size_t ImageCount() const { return m_images.size(); }

    // Registers a font and returns its number (0, 1, 2 ... in order). The same face, size and
    // weight again returns the number it already has, so a second window keeps the numbers.
    int AddFont(const std::string& face, int size, bool bold);
    // The font of a number; the default GUI font for a number never registered.
    plat::Font GetFont(int number) const;
    int FontCount() const { return int(m_fonts.size()); }

    // The client's folder, ending with "/".
    std::string GetWorkDirectory() const;
    // The full path of a skin path as GetImage reads it.
    std::string FullPath(const std::string& path) const;

    // Text in that font and colour over what is there (no background); the DC keeps its own font,
    // colour and mode. DrawText formats it into r with the DT_* flags.
    static void DrawText(plat::Dc& dc, const std::string& text, plat::Rect r, const plat::Font& font, plat::Color color,
                         unsigned format);
    static void TextOut(plat::Dc& dc, int x, int y, const std::string& text, const plat::Font& font, plat::Color color);

    // Outlines (nothing filled) with a pen of that width and colour.
    static void DrawRect(plat::Dc& dc, const plat::Rect& r, int penWidth, plat::Color color);
    static void DrawRoundRect(plat::Dc& dc, const plat::Rect& r, int penWidth, plat::Color color, int radiusX,
                              int radiusY);

private:
    CRenderManager() = default;
    std::map<std::string, std::unique_ptr<CImageEx>> m_images;  // by resolved full path
    std::vector<plat::Font> m_fonts;
};
