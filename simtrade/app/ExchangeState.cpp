#include "simtrade/app/ExchangeState.h"

#include "platform/base/Path.h"
#include "platform/ui/ScreenPlace.h"
#include "simtrade/ticket/OrderDlg.h"
#include "simtrade/trading/ExchangeDlg.h"

namespace {

constexpr std::uint32_t kStateTimerId = 1;
constexpr std::uint32_t kStateTimerMs = 100;
constexpr int kStateRows = 3;

void Line(std::string& out, const std::string& key, std::string value)
{
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    out += key + "=" + value + "\n";
}

// A side radio of the ticket as drawn: its text, 1 or 0 for checked, and "dim" when its text is
// drawn grey (disabled) or "lit".
std::string SideLook(CSkinButton& side)
{
    const std::uint32_t state = (side.getCheck() ? plat::ODS_CHECKED : 0u) | (side.isEnabled() ? 0u : plat::ODS_DISABLED);
    return side.text() + ":" + (side.getCheck() ? "1" : "0") + ":" +
           (side.TextColorForState(state) == side.TextColor() ? "lit" : "dim");
}

// "<left>,<top>,<width>,<height>" on the screen.
std::string Place(plat::Window& window)
{
    const plat::Rect r = plat::screenRectOf(window);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width()) + "," +
           std::to_string(r.height());
}

} // namespace

std::string DescribeExchangeState(CExchangeDlg& dlg)
{
    std::string out;
    const plat::ListView& list = dlg.List();
    Line(out, "loggedin", dlg.LoggedIn() ? "1" : "0");
    Line(out, "tab", std::to_string(dlg.CurrentTab()));
    const bool listed = dlg.CurrentTab() != 0 && list.exists();
    Line(out, "rows", listed ? std::to_string(list.getItemCount()) : std::string());
    for (int r = 0; r < kStateRows; ++r) {
        std::string cells;
        for (int c = 0; listed && r < list.getItemCount() && c < list.columnCount(); ++c)
            cells += (c ? "|" : "") + list.getItemText(r, c);
        Line(out, "row" + std::to_string(r + 1), cells);
    }
    COrderDlg* ticket = dlg.Ticket();
    const bool ticketShown = ticket && ticket->isVisible();
    Line(out, "ticket", ticketShown ? ticket->TypeList().text() : std::string());
    Line(out, "ticketcode", ticketShown ? ticket->Instrument().text() : std::string());
    Line(out, "ticketprice", ticketShown ? ticket->Price().text() : std::string());
    Line(out, "ticketsides",
         ticketShown ? SideLook(ticket->BuyButton()) + "|" + SideLook(ticket->SellButton()) : std::string());
    Line(out, "ticketwindow", ticketShown ? Place(*ticket) : std::string());
    plat::Window* focused = plat::Window::fromId(plat::Window::focus());
    plat::Window* top = focused ? focused->topLevel() : nullptr;
    Line(out, "focustop", top ? top->text() : std::string());
    Line(out, "focusplace", top ? Place(*top) : std::string());
    Line(out, "window", Place(dlg));
    // Where the window itself has laid out its 下单 button on the screen: after a move or a resize it
    // agrees with "window" only once the window has taken its new place in.
    const plat::Rect button = dlg.NewOrderButton().windowRect();
    Line(out, "neworder", std::to_string(button.left) + "," + std::to_string(button.top) + "," +
                              std::to_string(button.width()) + "," + std::to_string(button.height()));
    return out;
}

CExchangeStateWriter::CExchangeStateWriter(CExchangeDlg& dlg, std::string path)
    : m_dlg(dlg), m_strPath(std::move(path))
{
}

bool CExchangeStateWriter::Start()
{
    if (!createPopup(0, plat::Rect{0, 0, 1, 1}, plat::WS_POPUP)) return false;
    setTimer(kStateTimerId, kStateTimerMs);
    return true;
}

void CExchangeStateWriter::onTimer(std::uint32_t timerId)
{
    if (timerId != kStateTimerId || !m_dlg.exists()) return;
    std::string state = DescribeExchangeState(m_dlg);
    if (state == m_strLast || !plat::writeFileAtomic(m_strPath, state)) return;
    m_strLast = std::move(state);
}
