// A page of the library's wizard dialog: made when first shown, asked before it is left, and
// told when it is shown, finished, cancelled or destroyed.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/paint/Font.h"

#include <cstdint>

namespace formula {

class COstNewWizDialog;

// Directions of leaving a page: finish, cancel or destruction; back; next.
inline constexpr int kWizardLeave = -1;
inline constexpr int kWizardBack = 0;
inline constexpr int kWizardNext = 1;
// A page's Back or Next answer that keeps the wizard where it is.
inline constexpr int kWizardStay = -1;

class COstNewWizPage : public COstBaseDialog {
public:
    // A page from its template; its id is the template's until the wizard gives it another.
    explicit COstNewWizPage(plat::DialogTemplate tpl);
    ~COstNewWizPage() override;

    virtual bool OnInitPage() { return true; }
    virtual void OnDestroyPage() {}
    virtual bool OnKillActive(int direction) { return true; }
    virtual void OnActivateFrom(COstNewWizPage* previous, int direction) {}
    virtual void OnSetActive() {}
    virtual bool OnQueryCancel() { return true; }
    // 0: the page before (after) it; kWizardStay; any other value: the id of the page to show.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    virtual bool OnWizardFinish() { return true; }

    const plat::Font& TitleFont() const { return m_titleFont; }
    COstNewWizDialog* m_wizard = nullptr;
    int32_t m_created = 0;
    int32_t m_active = 0;
    int32_t m_pageId = 0;

protected:
    bool onInitDialog() override;

private:
    plat::Font m_titleFont;
};

} // namespace formula
