#include "controls/KtPropertySheetBase.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "controls/KtDataTip.h"
#include "controls/OstBaseDialog.h"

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

bool CKtPropertySheetBase::onInitDialog()
{
    m_ctrlManager.AttachChildren(*this);
    modifyExStyle(0, plat::WS_EX_CONTEXTHELP);
    return plat::PropertySheet::onInitDialog();
}

void CKtPropertySheetBase::onDestroy()
{
    m_ctrlManager.DetachChildren(*this);
    plat::PropertySheet::onDestroy();
}

std::string CKtPropertySheetBase::HelpKey() const
{
    const std::string caption = text();
    if (caption.empty())
        return {};
    if (const plat::PropertyPage* page = getActivePage())
        return "[" + caption + "-" + page->title() + "]";
    return "[" + caption + "]";
}

void CKtPropertySheetBase::OnNcLButtonDown(int hitTest, plat::Point pt)
{
    if (hitTest != plat::HTHELP && !InHelpZone(windowRect(), pt))
        return;  // the window manager moves the sheet
    const std::string key = HelpKey();
    if (key.empty())
        return;
    const std::string text = GetHelpIdText(GetUserDataPath(kFolderSetting) + kHelpIdFile, key);
    ShowDataTip(pt.x, pt.y, key, text, kDataTipPinned, owner(), nullptr);
}
