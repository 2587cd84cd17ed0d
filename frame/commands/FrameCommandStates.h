// The state (enabled, checked, the menu's items) a child frame gives the commands of its
// message map when a menu or tool bar asks.
#pragma once

#include <cstdint>

class CKtChildFrame;
namespace plat {
class CmdUi;
}

class FrameCommandStates {
public:
    explicit FrameCommandStates(CKtChildFrame& frame) : m_frame(frame) {}
    FrameCommandStates(const FrameCommandStates&) = delete;
    FrameCommandStates& operator=(const FrameCommandStates&) = delete;

    // The update handler of the id's range; false when none takes it.
    bool UpdateByRange(plat::CmdUi& ui);
    // Update handlers of the ranges: false leaves the item to the default handling.
    bool OnUpdateFileCommands(plat::CmdUi& ui);
    bool OnUpdateCommandRange(plat::CmdUi& ui);
    bool OnUpdateFrameCommands(plat::CmdUi& ui);
    bool OnUpdateFinanceCommand(plat::CmdUi& ui);
    bool OnUpdateToolCommand(plat::CmdUi& ui);
    bool OnUpdateInfoMenu(plat::CmdUi& ui);
    bool OnUpdateInfoToolCommand(plat::CmdUi& ui);
    bool OnUpdateActivePageCommand(plat::CmdUi& ui);
    bool OnUpdateServiceMenu(plat::CmdUi& ui);
    bool OnUpdateOnlineHelp(plat::CmdUi& ui);
    bool OnUpdateBlockFileMenu(plat::CmdUi& ui);

private:
    bool UpdateLayoutCommand(plat::CmdUi& ui);
    bool UpdateQuoteCommand(plat::CmdUi& ui);
    bool FillLinkListMenu(plat::CmdUi& ui, const char* section, std::uint32_t firstId);

    CKtChildFrame& m_frame;
};
