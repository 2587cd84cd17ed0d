#include "dialogs/DlgAutoInfoPrompt.h"

#include "app/mainframe/FrameMessages.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::map<plat::WindowId, std::unique_ptr<CDlgAutoInfoPrompt>>& AutoInfoPrompts()
{
    static std::map<plat::WindowId, std::unique_ptr<CDlgAutoInfoPrompt>> prompts;
    return prompts;
}

} // namespace

CDlgAutoInfoPrompt* CDlgAutoInfoPrompt::GetInstance(plat::WindowId owner, bool create)
{
    auto& prompts = AutoInfoPrompts();
    auto it = prompts.find(owner);
    if (it != prompts.end() && it->second->exists()) return it->second.get();
    if (!create) return nullptr;
    auto prompt = std::make_unique<CDlgAutoInfoPrompt>();
    if (!prompt->createPopup(owner, plat::Rect{0, 0, 360, 240}, plat::WS_POPUP | plat::WS_CAPTION)) return nullptr;
    CDlgAutoInfoPrompt* raw = prompt.get();
    prompts[owner] = std::move(prompt);
    return raw;
}

plat::LParam CDlgAutoInfoPrompt::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCommData) && w == 0 && l) {
        const auto* event = reinterpret_cast<const CommEventRecord*>(l);
        if (event->data && event->received >= 2) {
            m_wLastType = std::uint16_t(event->data[0] | event->data[1] << 8);
            ++m_nAnswers;
        }
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

void CDlgAutoInfoPrompt::AddSignalLine(const std::string& line, const StockUserInfo* stock, const std::uint8_t* extra)
{
    m_bSignal = true;
    if (stock) m_signalStock.CopyFrom(stock);
    if (extra) std::copy_n(extra, kSignalExtraBytes, m_signalExtra.begin());
    m_lines.push_back(line);
}
