// The RSS item viewer "资讯内容浏览器": one feed item filled into the HTML template
// RSSItemData/ReadTitle.txt, written to RSSItemData/Disp.htm and shown in a browser page. One
// viewer per process; closing it only hides it.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CFeedItem;
class CKtHtmlManView;

class CRSSDetailInfo : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30894;
    static constexpr std::uint32_t kBrowserId = 102;
    static constexpr const char* kTemplateFile = "ReadTitle.txt";
    static constexpr const char* kDisplayFile = "Disp.htm";

    CRSSDetailInfo(plat::Window* parent, CRSSDetailInfo** holder);
    ~CRSSDetailInfo() override;

    void ShowItem(const CFeedItem* item, bool openLink, bool useCurrentPage);
    // The template filled with the item's fields (empty without a template).
    static std::string BuildItemHtml(const CFeedItem& item);
    // Writes Disp.htm; its path, empty when it cannot be written.
    static std::string WriteDisplayFile(const std::string& html);
    void FitBrowser();
    CKtHtmlManView* GetBrowserPage() const { return m_pBrowser.get(); }

    // Tests: the template is read again at the next use.
    static void ForgetTemplateForTests();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onNcDestroy() override;

private:
    std::unique_ptr<CKtHtmlManView> m_pBrowser;
    CRSSDetailInfo** m_ppHolder = nullptr;
};

// Shows the item in the process's viewer (made on first use, shown and restored); the viewer.
CRSSDetailInfo* ShowRssItemDetail(const CFeedItem* item, bool openLink, bool useCurrentPage);
// Closes the process's viewer (the end of the UI, tests).
void CloseRssItemDetail();
// An RSS date for display: upper case, without zone names, weekday-comma prefixes and a
// trailing "-hhmm" offset ("Tue, 03 Jul 2018 08:30:00 -0800" gives "03 JUL 2018 08:30:00").
std::string NormalizeRssDate(const std::string& date);
