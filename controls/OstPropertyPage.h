// The makers' property page base: a page from a template whose controls are loaded by the data
// exchange before the derived page goes on with its own initialisation.
#pragma once

#include "platform/controls/PropertyPage.h"

class COstPropertyPage : public plat::PropertyPage {
public:
    explicit COstPropertyPage(plat::DialogTemplate tpl) : plat::PropertyPage(std::move(tpl)) {}

protected:
    bool onInitDialog() override
    {
        const bool focusFirst = plat::PropertyPage::onInitDialog();
        updateData(false);
        return OnInitDialog() && focusFirst;
    }
    virtual bool OnInitDialog() { return true; }
};
