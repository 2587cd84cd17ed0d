// The real-time commentary window (dialog 465): one process-wide floating window that shows the
// commentary answers (0x0A08) the frame's answer handler gives it.
#pragma once

#include "platform/ui/Window.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CKtFloatWnd : public plat::Window {
public:
    static constexpr std::uint32_t kDialogId = 465;

    CKtFloatWnd() = default;
    // Makes the window owned by the parent (hidden until an answer is shown); false on failure.
    virtual bool Create(plat::Window& parent);
    // Takes a commentary answer: 1 when accepted (it holds text), 0 otherwise.
    virtual int OnCommentaryAnswer(const std::uint8_t* answer, std::size_t length);
    const std::string& GetCommentaryText() const { return m_strText; }

protected:
    void onClose() override { destroy(); }

private:
    std::string m_strText;
};

// The process-wide window, null when there is none or it is gone.
CKtFloatWnd* GetCommentaryWindow();
// Makes it with the parent when there is none (a failed creation leaves none); the window.
// made tells whether this call made it. Tests may put in their own maker.
CKtFloatWnd* EnsureCommentaryWindow(plat::Window& parent, bool* made);
void SetCommentaryWindowMakerForTests(std::function<std::unique_ptr<CKtFloatWnd>()> maker);
