#include "dialogs/DrawLineForXiaDanTools.h"

#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Ipc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr plat::Rect kTradeWindowRect{0, 0, 160, 24};
constexpr plat::Rect kTradeConfirmRect{2, 2, 78, 22};
constexpr const char* kConfirmText = "确认";
// Shown after a restored order until the user confirms it here.
constexpr const char* kPendingNote = "（待确认）";
constexpr const char* kNoClientNote = "（未找到模拟交易程序，委托未发出）";

std::vector<std::unique_ptr<CDrawLineForXiaDanTools>>& WindowList()
{
    static std::vector<std::unique_ptr<CDrawLineForXiaDanTools>> windows;
    return windows;
}

void PutI32(std::uint8_t* at, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(u >> (8 * i));
}

std::int32_t GetI32(const std::uint8_t* at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(at[i]) << (8 * i);
    return std::int32_t(u);
}

// A zero-terminated GBK text of at most size bytes.
std::string FieldText(const std::uint8_t* at, int size)
{
    const char* p = reinterpret_cast<const char*>(at);
    return std::string(p, ::strnlen(p, std::size_t(size)));
}

} // namespace

const std::vector<std::unique_ptr<CDrawLineForXiaDanTools>>& CDrawLineForXiaDanTools::Windows() { return WindowList(); }

CDrawLineForXiaDanTools* CDrawLineForXiaDanTools::Open(plat::Window* view, const DrawLineTradeRequest& request)
{
    if (!view)
        return nullptr;
    std::unique_ptr<CDrawLineForXiaDanTools> window(new CDrawLineForXiaDanTools());
    plat::CreateParams p;
    p.style = plat::WS_CHILD;
    p.parent = view;
    p.id = kWindowId;
    p.rect = kTradeWindowRect;
    if (!window->create(p))
        return nullptr;
    window->m_confirm.create(kConfirmText, plat::BS_PUSHBUTTON, kTradeConfirmRect, *window, kConfirmId);
    window->m_confirm.show(plat::SW_HIDE);
    window->m_ppField = request.window;
    window->m_pLine = request.line;
    window->m_pFigure = request.figure;
    CDrawLineForXiaDanTools* made = window.get();
    WindowList().push_back(std::move(window));
    return made;
}

CDrawLineForXiaDanTools::~CDrawLineForXiaDanTools()
{
    // The line forgets its window.
    if (m_ppField && *m_ppField == static_cast<CNotiFyBase*>(this))
        *m_ppField = nullptr;
}

void CDrawLineForXiaDanTools::Close()
{
    auto& windows = WindowList();
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [this](const std::unique_ptr<CDrawLineForXiaDanTools>& w) { return w.get() == this; });
    if (it == windows.end())
        return;
    std::unique_ptr<CDrawLineForXiaDanTools> self = std::move(*it);
    windows.erase(it);
    self->destroy();
}

void CDrawLineForXiaDanTools::RefreshStatus()
{
    std::string status = plat::fromGbk(FieldText(m_order.data() + kStatusOffset, kStatusSize));
    m_strStatus = status + m_strNote;
    m_confirm.show(m_bPending ? plat::SW_SHOW : plat::SW_HIDE);
}

std::intptr_t CDrawLineForXiaDanTools::Notify(int code, const void* data)
{
    switch (code) {
    case kRefresh:
        RefreshStatus();
        return 0;
    case kSetOrder:
        if (data)
            std::memcpy(m_order.data(), data, std::size_t(kOrderSize));
        PutI32(m_order.data() + kPlacedOffset, 1);
        // A stored order waits for the user before it goes anywhere.
        m_bPending = true;
        m_strNote = kPendingNote;
        RefreshStatus();
        return 0;
    case kSendOrder: {
        const std::array<std::uint8_t, kTriggerSize> record = BuildTrigger();
        plat::RemoteWindow client;
        plat::LParam answer = 0;
        const bool sent = plat::Ipc::findWindow(kTradeClientClass, {}, &client) &&
                          plat::Ipc::sendCopyData(client, id(), kTriggerKind, record.data(), record.size(), &answer);
        m_strNote = sent ? std::string() : std::string(kNoClientNote);
        RefreshStatus();
        return 0;
    }
    default:
        return reinterpret_cast<std::intptr_t>(m_strStatus.c_str());
    }
}

std::array<std::uint8_t, CDrawLineForXiaDanTools::kTriggerSize> CDrawLineForXiaDanTools::BuildTrigger() const
{
    std::array<std::uint8_t, kTriggerSize> record{};
    PutI32(record.data(), std::int32_t(id()));
    PutI32(record.data() + 4, GetI32(m_order.data() + kSerialOffset));
    // The account the order belongs to, as far as the field holds it.
    const std::string account = FieldText(m_order.data() + kAccountOffset, kAccountSize);
    std::memcpy(record.data() + 8, account.data(), std::min<std::size_t>(account.size(), kTriggerAccountSize - 1));
    PutI32(record.data() + 40, 1);
    std::memcpy(record.data() + 44, m_order.data() + kTraderBlockOffset, std::size_t(kTraderBlockSize));
    static_assert(44 + kTraderBlockSize == kTriggerSize);
    return record;
}

void CDrawLineForXiaDanTools::ConfirmOrder()
{
    if (!m_bPending)
        return;
    m_bPending = false;
    Notify(kSendOrder, nullptr);
}

bool CDrawLineForXiaDanTools::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kConfirmId) && code == plat::BN_CLICKED) {
        ConfirmOrder();
        return true;
    }
    return plat::Window::onCommand(id, code, from);
}
