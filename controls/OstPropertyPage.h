// The makers' property page base: a page from a template whose controls are loaded by the data
// exchange before the derived page goes on, with shaded push buttons as in dialogs.
#pragma once

#include "controls/OstCtrlManager.h"
#include "platform/controls/PropertyPage.h"

class COstPropertyPage : public plat::PropertyPage {
public:
    COstPropertyPage() = default;
    explicit COstPropertyPage(plat::DialogTemplate tpl) : plat::PropertyPage(std::move(tpl)) {}
    const COstCtrlManager& ControlManager() const { return m_ctrlManager; }

protected:
    bool onInitDialog() override
    {
        const bool focusFirst = plat::PropertyPage::onInitDialog();
        updateData(false);
        const bool result = OnInitDialog();
        if (exists())
            m_ctrlManager.AttachChildren(*this);
        return result && focusFirst;
    }
    void onDestroy() override
    {
        m_ctrlManager.DetachChildren(*this);
        plat::PropertyPage::onDestroy();
    }
    virtual bool OnInitDialog() { return true; }

private:
    COstCtrlManager m_ctrlManager;
};

// The base of the settings pages: a page whose parent window may be given at construction.
class CKtPropertyPageBase : public COstPropertyPage {
public:
    explicit CKtPropertyPageBase(plat::DialogTemplate tpl, plat::Window* parent = nullptr)
        : COstPropertyPage(std::move(tpl))
    {
        if (parent)
            setParentWindow(parent);
    }
};
