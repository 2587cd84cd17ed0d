// The makers' tree-style property sheet: pages listed in a tree, with an image per page.
#pragma once

#include "platform/controls/PropertySheet.h"
#include "platform/paint/ImageList.h"

#include <string>

class CKtPropertySheetBase : public plat::PropertySheet {
public:
    explicit CKtPropertySheetBase(const std::string& caption, plat::Window* parent = nullptr, int imageSize = 32);

    // Adds a page with its picture (pixels of the mask colour are transparent); an empty
    // picture adds none.
    void AddPage(plat::PropertyPage& page, const plat::Image& picture, plat::Color mask);
    int DoModal() { return doModal(); }
    const plat::ImageList& Images() const { return m_images; }

private:
    plat::ImageList m_images;
};
