// The hypertext page window: a window that shows one page through its browser view, embedded
// in a bar or a strip, and clears its owner's pointer cell when it goes.
#pragma once

#include "info/web/KtHtmlView.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

class CHtmlInfoDlg : public plat::Window {
public:
    // Creates the window as a child of owner at once and opens the page; the cell points at
    // the object until its window is destroyed.
    CHtmlInfoDlg(plat::Window* owner, CHtmlInfoDlg** cell, const std::string& page, int sourceKind,
                 int displayKind, std::uint32_t templateId, int flag);
    ~CHtmlInfoDlg() override;

    // The browser view, made on first use.
    CKtHtmlView* GetHtmlView();
    const std::string& GetPage() const { return m_strPage; }
    std::uint32_t GetTemplateId() const { return m_nTemplateId; }
    int m_bEmbedded = 0;

protected:
    void onNcDestroy() override;

private:
    CHtmlInfoDlg** m_ppCell = nullptr;
    std::string m_strPage;
    int m_nSourceKind = 0;
    int m_nDisplayKind = 0;
    std::uint32_t m_nTemplateId = 0;
    std::unique_ptr<CKtHtmlView> m_pView;
};
