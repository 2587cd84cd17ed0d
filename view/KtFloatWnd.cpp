#include "view/KtFloatWnd.h"

#include "platform/base/Text.h"

#include <cstring>
#include <memory>

namespace {

// The commentary answer: the text length at 16, the text (GBK) from 20.
constexpr std::size_t kCommentaryLengthAt = 16;
constexpr std::size_t kCommentaryTextAt = 20;

std::unique_ptr<CKtFloatWnd> g_commentaryWindow;
std::function<std::unique_ptr<CKtFloatWnd>()> g_commentaryMaker;

} // namespace

bool CKtFloatWnd::Create(plat::Window& parent)
{
    return createPopup(parent.id(), plat::Rect{100, 100, 500, 400}, plat::WS_POPUP | plat::WS_CAPTION);
}

int CKtFloatWnd::OnCommentaryAnswer(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < kCommentaryTextAt) return 0;
    std::int32_t n = 0;
    std::memcpy(&n, answer + kCommentaryLengthAt, sizeof n);
    if (n <= 0 || std::size_t(n) > length - kCommentaryTextAt) return 0;
    m_strText = plat::fromGbk(std::string_view(reinterpret_cast<const char*>(answer + kCommentaryTextAt), std::size_t(n)));
    setText(m_strText);
    return 1;
}

CKtFloatWnd* GetCommentaryWindow()
{
    return g_commentaryWindow && g_commentaryWindow->exists() ? g_commentaryWindow.get() : nullptr;
}

CKtFloatWnd* EnsureCommentaryWindow(plat::Window& parent, bool* made)
{
    if (made) *made = false;
    if (CKtFloatWnd* window = GetCommentaryWindow()) return window;
    std::unique_ptr<CKtFloatWnd> window = g_commentaryMaker ? g_commentaryMaker() : std::make_unique<CKtFloatWnd>();
    // A window that can't be made is deleted; the next answer tries again.
    if (!window || !window->Create(parent)) return nullptr;
    g_commentaryWindow = std::move(window);
    if (made) *made = true;
    return g_commentaryWindow.get();
}

void SetCommentaryWindowMakerForTests(std::function<std::unique_ptr<CKtFloatWnd>()> maker)
{
    g_commentaryMaker = std::move(maker);
}
