#include "info/ViewInfo.h"

#include "common/UrlText.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/system/Http.h"
#include "view/OstCoolTab.h"

void CViewInfo::LayoutPanes(int mode)
{
    m_ayLayoutModes.push_back(mode);
    if (mode == 1 && m_pTabStrip && m_pTabStrip->exists() && m_pTabStrip->IsListMode())
        m_pTabStrip->moveWindow(plat::Rect{0, 0, 0, 0});
}

// --- text loading ---

namespace {

struct InfoTextAnswer {
    std::string address;
    std::string text;
};

plat::MsgId InfoTextLoadedMessage() { return plat::registerMessage("Orvex Info Text Loaded"); }

// Each line of the answer followed by "\r", as the text window shows it.
std::string InfoTextLines(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 16);
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += line;
        out += '\r';
        start = end + 1;
    }
    return out;
}

} // namespace

CViewInfo::~CViewInfo()
{
    if (m_loader.joinable()) m_loader.join();
    destroy();
}

void CViewInfo::LoadText(const std::string& address)
{
    if (address.empty() || GetUrlScheme(address) != "http") return;
    if (!exists()) return;
    if (m_loader.joinable()) m_loader.join();
    m_strLoadedAddress = address;
    const plat::WindowId self = id();
    m_loader = std::thread([self, address] {
        plat::HttpOptions options;
        options.maxBodyBytes = kMaxTextBytes;
        options.totalTimeoutMs = 30000;
        const plat::HttpResponse answer = plat::httpGet(address, options);
        auto result = std::make_unique<InfoTextAnswer>();
        result->address = address;
        if (answer.error != plat::HttpError::None)
            result->text = "CInternetException";
        else if (!answer.ok())
            result->text = "fail";
        else
            result->text = InfoTextLines(plat::isValidUtf8(answer.body) ? answer.body : plat::fromGbk(answer.body));
        plat::postMessage(self, InfoTextLoadedMessage(), 0, std::move(result));
    });
}

plat::LParam CViewInfo::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == InfoTextLoadedMessage()) {
        if (std::unique_ptr<InfoTextAnswer> answer = takePayload<InfoTextAnswer>())
            if (answer->address == m_strLoadedAddress) ShowText(answer->text);
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

void CViewInfo::ShowText(const std::string& text)
{
    m_strShownText = text;
    if (!m_pTextWindow || !m_pTextWindow->exists()) {
        m_pTextWindow = std::make_unique<plat::Edit>();
        m_pTextWindow->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_READONLY,
            clientRect(), *this, kTextWindowId);
    }
    m_pTextWindow->setText(text);
}
