// The makers' tree-style property sheet: pages listed in a tree with an image per page, shaded
// push buttons and a caption help button whose texts come from HelpID.cfg.
#pragma once

#include "controls/OstCtrlManager.h"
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
    const COstCtrlManager& ControlManager() const { return m_ctrlManager; }
    // The help key of the sheet ("[caption-page caption]", "[caption]"); empty without caption.
    std::string HelpKey() const;

    virtual void OnNcLButtonDown(int hitTest, plat::Point screenPt);

protected:
    bool onInitDialog() override;
    void onDestroy() override;
    void onNcLButtonDown(int hitTest, plat::Point screenPt) override { OnNcLButtonDown(hitTest, screenPt); }

private:
    plat::ImageList m_images;
    COstCtrlManager m_ctrlManager;
};
