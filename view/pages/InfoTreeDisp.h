// The information tree page (document template 28496): a page that hosts one information
// browser over its whole client area, and the page side of OpenInfoInTreePage.
#pragma once

#include "view/ViewCutPage.h"

#include <memory>

class CDlgKtInfoDataBrowse;
struct CommEventRecord;
struct InfoOpenRequest;

class CInfoTreeDisp : public CViewCutPage {
public:
    static constexpr std::uint32_t kBrowseCommandId = 30872;

    CInfoTreeDisp();
    ~CInfoTreeDisp() override;

    // The hosted browser, made on first use and laid over the page.
    CDlgKtInfoDataBrowse* GetInfoBrowseDialog();
    CDlgKtInfoDataBrowse* GetInfoBrowseDialogIfMade() const { return m_pBrowse.get(); }
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    void onInitialUpdate() override;

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;

private:
    std::unique_ptr<CDlgKtInfoDataBrowse> m_pBrowse;
};

// Opens (or activates) the page's frame and shows the request in its browser; the browser, or
// null without a frame, a page or a browser.
CDlgKtInfoDataBrowse* ShowInInfoTreePage(const InfoOpenRequest& request);
