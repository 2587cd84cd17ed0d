#include "controls/KtPropertySheetBase.h"

CKtPropertySheetBase::CKtPropertySheetBase(const std::string& caption, plat::Window* parent, int imageSize)
    : plat::PropertySheet(caption, parent), m_images(imageSize, imageSize)
{
    setStyle(Style::Tree);
}

void CKtPropertySheetBase::AddPage(plat::PropertyPage& page, const plat::Image& picture, plat::Color mask)
{
    if (!picture.isNull())
        m_images.add(picture, mask);
    addPage(page);
}
