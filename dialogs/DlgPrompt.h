// The notice pop-up (dialog 10015): a short text in a modeless window that shows itself after
// its show timer, and clears its owner's pointer to it when it goes.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>
#include <string>

class CDlgPrompt : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10015;
    static constexpr std::uint32_t kShowTimerId = 1;
    static constexpr int kTextId = 1001;

    // Creates the modeless window at once (hidden); *ppSelf points at this object until the
    // window is destroyed. owner may be null (a top-level notice).
    CDlgPrompt(plat::Window* owner, CDlgPrompt** ppSelf, const std::string& text,
               std::uint32_t dialogId = kDialogId, int flag = 0);
    ~CDlgPrompt() override;

    // Shows the notice (SW_HIDE hides it); refuses to show while title and text are both empty.
    bool ShowPrompt(int showCommand);
    // Shows the text (an empty text hides the window).
    void ShowText(const std::string& text, int show = 1);
    const std::string& GetText() const { return m_strText; }
    void SetOwnerWindow(plat::Window* owner) { m_owner = owner ? owner->id() : 0; }
    plat::WindowId GetOwnerWindow() const { return m_owner; }
    // The show timer: when it fires the notice comes up in front and the timer stops.
    void StartShowTimer(std::uint32_t delayMs);

protected:
    void onTimer(std::uint32_t timerId) override;
    void onClose() override;
    void onNcDestroy() override;

private:
    CDlgPrompt** m_ppSelf = nullptr;
    std::string m_strText;
    plat::WindowId m_owner = 0;
};
