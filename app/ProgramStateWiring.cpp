#include "app/ProgramStateWiring.h"
#include "app/ProgramStateLine.h"

#include "frame/ChildFrames.h"
#include "app/OstDayTip.h"
#include "app/mainframe/KtStatusWnd.h"
#include "app/resources/DayTipResources.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "common/instruments/HKBrokers.h"
#include "controls/KtDataTip.h"
#include "dialogs/StartupDownload.h"
#include "dialogs/tools/DlgBrokerList.h"
#include "frame/NewsTicker.h"
#include "frame/commands/MenuCommandServices.h"
#include "info/browser/HtmlInfoDlg.h"
#include "info/news/ScollNewsCtrl.h"
#include "info/web/KtHtmlView.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "view/OstCoolTab.h"

namespace {

COstDayTip* FocusedDayTip()
{
    plat::Window* focused = plat::Window::fromId(plat::Window::focus());
    for (plat::Window* w = focused; w; w = w->parent())
        if (auto* tip = dynamic_cast<COstDayTip*>(w)) return tip;
    return nullptr;
}

// "<x>,<y>" on the screen, for a click; empty without the button.
std::string ButtonCentre(COstDayTip* tip, int id)
{
    plat::Window* button = tip ? tip->item(id) : nullptr;
    if (!button) return {};
    const plat::Rect r = button->windowRect();
    return std::to_string((r.left + r.right) / 2) + ',' + std::to_string((r.top + r.bottom) / 2);
}

} // namespace

std::string DescribeTicker()
{
    const CScollNewsCtrl* ticker = GetNewsTicker();
    if (!ticker || !ticker->exists()) return {};
    // Only its size is told: where it sits would be looked up on the screen each time.
    const plat::Rect r = ticker->rectInParent();
    const auto& items = ticker->Items();
    const plat::Window* host = ticker->parent();
    // The status bar looked for first: the cast goes through the type names of every library.
    const char* where = host == g_pStatusWnd ? "status" : dynamic_cast<const COstCoolTab*>(host) ? "tabs" : "other";
    return std::string(ticker->isVisible() ? "1|" : "0|") + where + '|' + std::to_string(r.width()) + 'x' +
           std::to_string(r.height()) + '|' + std::to_string(items.size()) + '|' +
           (items.empty() ? std::string() : items.front()->title);
}

void DescribeWiringState(std::string& out)
{
    COstDayTip* tip = FocusedDayTip();
    AddStateLine(out, "daytip", tip ? tip->getDlgItemText(IDC_TIP_HEADER) + '|' + tip->getDlgItemText(IDC_TIP_TEXT) : "");
    AddStateLine(out, "daytipnext", ButtonCentre(tip, IDC_TIP_NEXT));
    AddStateLine(out, "daytipclose", ButtonCentre(tip, plat::IDOK));

    std::string bar;
    plat::MdiFrame* main = GetMainFrameWindow();
    if (const plat::Menu* menu = main && main->exists() ? main->menu() : nullptr)
        for (const plat::Menu::Item& item : menu->items()) {
            if (!bar.empty()) bar += '|';
            bar += item.text;
        }
    AddStateLine(out, "menubar", bar);
    // Ended once the day bars that come after the run are in, too.
    AddStateLine(out, "startupdownload", std::to_string(StartupDayBarsComing() ? 0 : LastStartupDownload()));
    // The market data downloaded again: the downloads alone|the whole reinitialisations.
    const MarketDataReloads& reloads = GetMarketDataReloads();
    AddStateLine(out, "reloads", std::to_string(reloads.downloads) + '|' + std::to_string(reloads.reinitialisations));
    // The price-alert pop-up: shown or not, and the line it holds.
    const CHtmlInfoDlg* alert = CHtmlInfoDlg::GetAlertPopup();
    AddStateLine(out, "alertpopup", alert && alert->GetAlert()
                                        ? std::string(alert->isVisible() ? "1|" : "0|") + alert->GetAlert()->text
                                        : "");
    AddStateLine(out, "ticker", DescribeTicker());
    // The hypertext status strips' pages: "1|<text>" the index ticker's cell and the news
    // marquee as last given, 1 once that went into the page.
    for (const auto& [key, which] : {std::pair{"statusticker", 0}, std::pair{"statusmarquee", 1}}) {
        const CKtHtmlView* page = g_pStatusWnd ? g_pStatusWnd->GetStripPage(which) : nullptr;
        const bool written = page && (which == 0 ? page->IsTickerWritten() : page->IsMarqueeWritten());
        AddStateLine(out, key, page ? std::string(written ? "1|" : "0|") +
                                          (which == 0 ? page->GetShownTicker() : page->GetShownMarquee())
                                    : std::string());
    }
    // The broker seat list: shown or not, its seat and broker, the rows of both queues.
    CDlgBrokerList* brokers = FindBrokerList();
    AddStateLine(out, "brokerlist",
                 brokers && brokers->exists()
                     ? std::string(brokers->isVisible() ? "1|" : "0|") + brokers->Seat() + '|' +
                           (brokers->Broker() ? brokers->Broker()->chineseName : std::string()) + '|' +
                           std::to_string(brokers->BuyList().getItemCount()) + '|' +
                           std::to_string(brokers->SellList().getItemCount())
                     : std::string());
    // The floating data tip: shown or not, and its title.
    const CKtDataTip* dataTip = FindDataTip();
    AddStateLine(out, "datatip", dataTip && dataTip->exists() ? std::string(dataTip->isVisible() ? "1|" : "0|") + dataTip->Title() : "");
}
