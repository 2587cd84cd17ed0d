// The information pop-up of an owner window: one per owner, made on first use; it takes the
// information server's prompt answers ("OST Comm Data", wParam 0) and shows them when its page
// comes (until then it keeps count of them).
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

class CDlgAutoInfoPrompt : public plat::Window {
public:
    // The pop-up of the owner (0: none), made when create is set; null otherwise or when it
    // can't be made.
    static CDlgAutoInfoPrompt* GetInstance(plat::WindowId owner, bool create);

    int GetAnswerCount() const { return m_nAnswers; }
    std::uint16_t GetLastAnswerType() const { return m_wLastType; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    int m_nAnswers = 0;
    std::uint16_t m_wLastType = 0;
};
