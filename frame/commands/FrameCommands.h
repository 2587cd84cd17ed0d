// What a child frame does for the commands of its message map: the command ranges of the main
// menu, the frame's own tools, layouts, info menus and links, and the menu messages.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Messages.h"
#include "platform/paint/Geometry.h"

class CKtChildFrame;
class CViewCutPage;
struct CodeInfo;

class FrameCommands {
    // The tests read the recorded commands, the started programs and the layout flags.
    friend struct ChildFrameProbe;
public:
    explicit FrameCommands(CKtChildFrame& frame) : m_frame(frame) {}
    FrameCommands(const FrameCommands&) = delete;
    FrameCommands& operator=(const FrameCommands&) = delete;

    // Handlers of the message map's command ranges; true when the command was taken.
    bool OnFrameCommand(std::uint32_t id);
    bool OnLayoutCommand(std::uint32_t id);
    bool OnFinanceCommand(std::uint32_t id);
    bool OnToolCommand(std::uint32_t id);
    bool OnPageMenuCommand(std::uint32_t id);
    // The chart commands the active page runs itself (its context menus' intraday views and
    // main-chart forms): passed on to it.
    bool OnActivePageCommand(std::uint32_t id);
    bool OnInfoToolCommand(std::uint32_t id);
    bool OnServiceMenuCommand(std::uint32_t id);
    void OnHelpFile();
    void OnServicePage();
    // The frame's menu messages.
    plat::LParam OnAllMenuMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnPeriodMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnPageCommandRelay(plat::WParam w, plat::LParam l);
    plat::LParam OnArbitrageFormula(plat::WParam w, plat::LParam l);

    // The main menu's commands 29794-30294: the tool, settings and session commands; false
    // when the id is none of them.
    bool RunMenuToolCommand(std::uint32_t id);
    bool RunMenuSessionCommand(std::uint32_t id);
    bool RunMenuPageCommand(std::uint32_t id, CViewCutPage* page);
    bool RunMenuDialogCommand(std::uint32_t id, CViewCutPage* page);
    void RunMultiDayCommand(std::uint32_t id, CViewCutPage* page);
    void RunPeriodCommand(std::uint32_t id, CViewCutPage* page);

    // Inverts the two layout settings flags and says which way they went.
    void ToggleLayoutSettings();
    // Steps the font zoom by one tenth (-1 or +1) and rebuilds the fonts; 0 when it stayed.
    int ZoomFonts(int step);
    // Replaces the open pages by the style's default layout; the frame it opened, or null.
    CKtChildFrame* ApplyPageStyle();
    // The page the named page's attributes designate for the code, else the name itself.
    void ResolveLayoutName(std::string& result, const std::string& name, const CodeInfo* code);
    // The K-line period commands; the period passed on, 0 when nothing happened.
    int SwitchPeriod(std::uint32_t id);
    // The option of a page command (30182-30192); 0.
    int GetCommandOption(std::uint32_t) const { return 0; }
    // The market in the quote report for a request of another window; 1 when shown.
    int ShowMarketInQuoteReportEx(const std::string& text, std::uint16_t market);
    // The command runner of profile entries ("path;EXE", "path;Extern" or "path;<kind>"):
    // "EXE"/"Extern" starts the program (path inside the program folder, third field its
    // parameters) with an argument vector; a library ("dll") or a path leaving the folder is
    // refused and logged. Other kinds are recorded for the pages that open them. 1 when a
    // program started or a command was recorded, 0 otherwise.
    int RunCommandString(const std::string& command, const std::string& caption, const std::string& extra);

    // The last page tool command run (its item shows checked).
    std::uint32_t m_nLastPageCommand = 0;

private:
    void RunFullScreen();
    void RunChangePassword();
    void RunReinitialiseData(bool fullReset);
    bool RunFrameLinkCommand(std::uint32_t id);
    bool RunFrameQuoteCommand(std::uint32_t id);
    bool RunFrameToolPopup(std::uint32_t id);
    void SwitchStyleTemplate(std::uint32_t id, bool colour);
    void ShowIndicatorList(std::uint32_t id);
    void ShowPeriodPopup(std::uint32_t menuId, plat::Point at);
    void ShowHongKongIndex(std::uint32_t id);
    void SaveCurrentLayout();
    void SaveLayoutAs();
    void ChoosePageStyle(std::uint32_t id);

    CKtChildFrame& m_frame;
    std::vector<std::string> m_recordedCommands;
    std::vector<std::pair<std::string, int>> m_startedPrograms;
    int m_layoutSettings[2] = {0, 0};
};
