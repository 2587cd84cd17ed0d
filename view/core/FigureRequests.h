// What a page's figures ask of it through the page dispatcher: a bit button pressed, interval
// statistics of a selected range, the right-hand panel's windows and a figure's pop-up menu.
#pragma once

#include <cstdint>
#include <memory>

class CViewCutPage;
struct ObjectBitButtom;
namespace plat {
class Window;
}

class FigureRequests {
public:
    explicit FigureRequests(CViewCutPage& page) : m_page(page) {}
    ~FigureRequests();
    FigureRequests(const FigureRequests&) = delete;
    FigureRequests& operator=(const FigureRequests&) = delete;

    int Button(ObjectBitButtom* button);
    int IntervalStatistics(int kind, void* record);
    // Shows, hides or closes a window of the right-hand panel; action 2 makes the panel browser.
    int RightPanelWindow(void* record);
    int Menu(int kind, void* record);
    // The panel browser made for the right-hand panel (kind 40007 action 2), null before.
    plat::Window* PanelBrowser() const { return m_panelBrowser.get(); }

private:
    int OpenPanelBrowser();

    CViewCutPage& m_page;
    std::unique_ptr<plat::Window> m_panelBrowser;
};

// Commands 57602-57604 to the top page's document, 30018 the trading window, 30648 the active
// page's instrument in the financial chart; true when the id is one of them.
bool RunPageToolCommand(CViewCutPage& page, std::uint32_t id);
