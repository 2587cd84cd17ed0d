// The system settings sheet "系统设置": its pages in a fixed order, the page shown first and
// the caption's help button.
#pragma once

#include "controls/KtPropertySheetBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSystemSetProSheet : public CKtPropertySheetBase {
public:
    struct SystemSetPageInfo {
        std::uint32_t dwFlags = 0;  // bit 0: the sheet does not own the page
        plat::PropertyPage* pPage = nullptr;
        std::uint32_t nTemplateId = 0;
    };
    static constexpr std::uint32_t kNotOwned = 1;

    explicit CSystemSetProSheet(const std::string& caption, plat::Window* parent = nullptr, int startPage = 0);
    ~CSystemSetProSheet() override;

    // Adds the page under its template id (nothing for a null page); the sheet owns it unless
    // bit 0 of flags is set.
    void AddSettingPage(std::unique_ptr<plat::PropertyPage> page, std::uint32_t templateId, std::uint32_t flags);
    // A number below the page count is an index, any other a template id; the page it names
    // is shown first, else the first page. True when a page was chosen.
    bool SelectStartPage(int number);
    plat::PropertyPage* FindPageById(std::uint32_t templateId) const;
    const std::vector<SystemSetPageInfo>& Pages() const { return m_ayPages; }

private:
    std::vector<SystemSetPageInfo> m_ayPages;
    std::vector<std::unique_ptr<plat::PropertyPage>> m_ownedPages;
};

// Builds the sheet with its pages over parent, shows the page startPage names first (a page
// index or template id) and runs it; IDOK or IDCANCEL.
int RunSystemSettingsSheet(plat::Window* parent, int startPage);
// Registers the sheet's openers ("OpenSystemSettings <page>", "CSystemSetProSheet <index> ...").
void RegisterSystemSettingsOpeners();
