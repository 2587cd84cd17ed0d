// The makers' dialog base: modal and modeless dialogs from a template, ended by OK or Cancel.
#pragma once

#include "platform/controls/Dialog.h"

class COstBaseDialog : public plat::Dialog {
public:
    explicit COstBaseDialog(plat::DialogTemplate tpl, plat::Window* parent = nullptr);
    ~COstBaseDialog() override;

    // The end code (IDOK 1, IDCANCEL 2; -1 when the dialog could not be made).
    int DoModal() { return doModal(); }
    // Modeless, as a top-level window of its own when parent is null.
    bool Create(plat::Window* parent = nullptr) { return createModeless(parent); }
    // Shows or hides the window, bringing it to the front when shown.
    void ShowWindowEx(bool visible);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { endDialog(plat::IDOK); }
    virtual void OnCancel() { endDialog(plat::IDCANCEL); }
    // The help key opens no help here.
    bool preTranslateMessage(plat::Msg& msg) override;
};
