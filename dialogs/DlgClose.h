// The exit dialog (10352): asks whether the program should end; IDCANCEL keeps it running.
#pragma once

#include "platform/controls/Dialog.h"

#include <memory>

class CViewCtrl;

class CDlgClose : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10352;
    explicit CDlgClose(plat::Window* parent = nullptr);
    ~CDlgClose() override;
    CViewCtrl* GetView() const { return m_pView.get(); }

protected:
    // The embedded view takes the dialog's place for it when the template has one.
    bool onInitDialog() override;

private:
    std::unique_ptr<CViewCtrl> m_pView;
};
