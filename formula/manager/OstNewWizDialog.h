// The library's wizard: one page dialog at a time over a placeholder control, moved between
// with Back, Next and Finish; the wizard owns its pages.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/manager/OstNewWizPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {

inline constexpr int kIdWizardBack = 12323;
inline constexpr int kIdWizardNext = 12324;
inline constexpr int kIdWizardFinish = 12325;

class COstNewWizDialog : public COstBaseDialog {
public:
    explicit COstNewWizDialog(plat::DialogTemplate tpl, plat::Window* parent = nullptr);
    ~COstNewWizDialog() override;

    void AddPage(std::unique_ptr<COstNewWizPage> page, int32_t id);
    void SetPlaceholder(int32_t id) { m_placeholder = id; }
    // Leaves the active page (it must agree) for the page of that id; false when none has it.
    bool SetActivePage(int32_t id);
    void ShowLastPage();
    COstNewWizPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    COstNewWizPage* GetPage(int index) const;
    COstNewWizPage* FindPage(int32_t id) const;
    COstNewWizPage* GetFirstPage() const { return GetPage(0); }
    COstNewWizPage* GetLastPage() const { return GetPage(GetPageCount() - 1); }
    void SetFinishText(const std::string& text) { setDlgItemText(kIdWizardFinish, text); }
    // Takes the page of that id out of the list (null when none has it); the caller ends it.
    std::unique_ptr<COstNewWizPage> UnlinkPage(int32_t id);
    // Shows the page at the index, leaving the active one in the direction; false when refused.
    bool ActivatePage(int index, int direction) { return Activate(GetPage(index), direction); }

    virtual void OnWizardFinish();
    virtual void OnWizardBack();
    virtual void OnWizardNext();

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onDestroy() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    // Shows a page, leaving the active one in the direction; false when either refused.
    bool Activate(COstNewWizPage* page, int direction);
    int IndexOf(const COstNewWizPage* page) const;
    void EnableButton(int id, bool on);

    std::vector<std::unique_ptr<COstNewWizPage>> m_pages;
    int32_t m_placeholder = 0;
};

} // namespace formula
