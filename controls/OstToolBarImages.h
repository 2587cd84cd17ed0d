// A strip of equal-sized pictures from bitmap resources, drawn plain, highlighted, disabled
// (embossed) or indeterminate, at their own size or stretched, with an optional transparent
// colour.
#pragma once

#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a draw pass keeps to end it again.
struct OstDrawState {
    plat::Bitmap oldGlyph;
    plat::Bitmap oldMask;
    bool active = false;
};

class COstToolBarImages {
public:
    COstToolBarImages();
    COstToolBarImages(const COstToolBarImages&) = delete;
    COstToolBarImages& operator=(const COstToolBarImages&) = delete;

    void SetImageSize(int width, int height) { m_sizeImage = {width, height}; }
    plat::Size GetImageSize() const { return m_sizeImage; }
    void SetTransparentColor(plat::Color colour) { m_clrTransparent = colour; }
    int GetCount() const { return m_iCount; }
    bool IsUserImagesList() const { return m_bUserImagesList; }
    const plat::Bitmap& GetImageWell() const { return m_hbmImageWell; }
    // The first image of a resource appended to the strip; -1 when it was not appended.
    int GetResourceOffset(std::uint32_t id) const;

    // Loads a bitmap resource (with its 3-D colours mapped) as the strip, or appended to it.
    // An id already appended gives TRUE at once; FALSE when the bitmap cannot be loaded.
    bool Load(std::uint32_t id, std::string_view module = {}, bool append = false);
    // Appends a bitmap after the strip; the index of the last image, or -1 (strip unchanged).
    int AddImage(const plat::Bitmap& bitmap);
    // Black, dark grey, light grey and white become the system's button colours.
    bool MapToSystemColors();

    // A draw pass: prepare, draw any number of images, end. A destination size of 0 or less
    // is the image size.
    bool PrepareDrawImage(OstDrawState& ds, int destWidth = 0, int destHeight = 0);
    bool Draw(plat::Dc& dc, int x, int y, int image, bool hilite = false, bool disabled = false,
              bool indeterminate = false);
    void EndDrawImage(OstDrawState& ds);

    // Whether the pass being drawn goes through the intermediate bitmap.
    bool UsesStretchContext() const { return m_dcStretch != nullptr; }

private:
    void CreateMask(int image, bool withHilite, bool withHiliteShadow);
    void UpdateCount();

    plat::Size m_sizeImage{16, 15};
    plat::Size m_sizeImageDest{0, 0};
    plat::Bitmap m_hbmImageWell;
    std::string m_strModule;
    std::string m_strName;
    bool m_bUserImagesList = false;
    int m_iCount = 0;
    std::vector<std::uint32_t> m_lstOrigResIds;
    std::map<std::uint32_t, int> m_mapOrigResOffsets;
    std::unique_ptr<plat::Dc> m_dcStretch;
    plat::Bitmap m_bmpStretch;
    bool m_bStretch = false;
    plat::Bitmap m_oldStretch;
    plat::Color m_clrTransparent = plat::kNoColor;
};

// The program's one strip of 9 x 9 small images (bitmap 16129, magenta transparent), prepared
// on first use; null while the bitmap cannot be loaded (tried again next time).
COstToolBarImages* GetSmallImages();
inline constexpr std::uint32_t kIdbSmallImages = 16129;
