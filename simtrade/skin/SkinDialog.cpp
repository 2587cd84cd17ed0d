#include "simtrade/skin/SkinDialog.h"

#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ModalRun.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"

namespace {

// A test's answer presses the command as a click on its button would (a disabled one refuses).
void PressCommand(plat::Window& window, int id)
{
    if (!window.exists()) return;
    plat::Window* item = window.childById(std::uint32_t(id));
    if (item && !item->isEnabled()) return;
    if (auto* button = dynamic_cast<plat::Button*>(item)) {
        button->click();
        return;
    }
    window.send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(id), plat::BN_CLICKED), item ? item->id() : 0);
}

} // namespace

void CSkinDialog::Notice(const std::string& text)
{
    if (showNotice)
        showNotice(text);
    else
        plat::messageBox(this, text);
}

bool CSkinDialog::AskYesNo(const std::string& text)
{
    return plat::messageBox(this, text, {}, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

void CSkinDialog::DragByBody(plat::Point p)
{
    const plat::Point screen = clientToScreen(p);
    post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
}

bool CSkinDialog::RefusedFieldKey(const plat::Msg& msg, std::initializer_list<const plat::Window*> fields,
                                  bool (*passes)(std::uint32_t vk))
{
    if (msg.message != plat::WM_KEYDOWN || msg.window == 0) return false;
    for (const plat::Window* field : fields)
        if (field->id() == msg.window) return !passes(std::uint32_t(msg.wParam));
    return false;
}

bool CSkinDialog::EscapeCancels(const plat::Msg& msg, std::uint32_t cancelCommand)
{
    if (msg.message != plat::WM_KEYDOWN || msg.wParam != plat::VK_ESCAPE) return false;
    send(plat::WM_COMMAND, plat::makeWParam(cancelCommand, plat::BN_CLICKED), 0);
    return true;
}

void CSkinDialog::onPaint(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    dc.setBkMode(plat::TRANSPARENT);
    DrawFrame(dc, r.width(), r.height());
}

int CSkinDialog::DoModal()
{
    if (!exists() || m_modal) return -1;
    m_modal = true;
    m_ended = false;
    m_result = plat::IDCANCEL;
    OnInitModal();
    plat::ModalRequest req;
    req.kind = plat::ModalRequest::Kind::Dialog;
    req.window = id();
    req.className = className();
    req.caption = text();
    req.templateId = m_templateId;
    plat::runModal(*this, req, m_ended, m_result, m_loop, [this](int answer) { PressCommand(*this, answer); },
                   [this](int result) { EndDialog(result); });
    m_modal = false;
    if (exists()) show(plat::SW_HIDE);
    return m_result;
}

void CSkinDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_loop) m_loop->exit(result);
    if (!m_modal && exists()) show(plat::SW_HIDE);
}

void CSkinDialog::onDestroy()
{
    if (m_modal && !m_ended) EndDialog(plat::IDCANCEL);
    plat::Window::onDestroy();
}
