// What the child frames ask of the application object: the frame of a view type, opened through
// its document manager, and the template of a view type. The program implements it and
// registers it at start-up; without one no frame opens and no template is found.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>

namespace plat {
class DocTemplate;
}
class CKtChildFrame;

// Messages of the application's message window (any thread may post them).
inline constexpr plat::MsgId kMsgShowLogin = 0xBCA;
inline constexpr plat::MsgId kMsgLoginStatus = 0xBCC;  // payload: the status text
inline constexpr plat::MsgId kMsgHideLogin = 0xBCD;
inline constexpr plat::MsgId kMsgHelpOverlay = 0xBCE;  // payload: "k线图" or "分时图", or wParam 1

class FrameAppHost {
public:
    virtual ~FrameAppHost() = default;
    // See OpenViewFrame below.
    virtual CKtChildFrame* OpenViewFrame(std::uint16_t viewType, const void* page, std::uint32_t flags,
                                         const void* data, std::intptr_t extra) = 0;
    // The document template of the view type; null when none has it.
    virtual plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType) = 0;
    // The program's notice of the mode (blanks only show nothing).
    virtual void ShowNotice(const std::string& text, int mode) = 0;
    // Posts to the application's message window (any thread); false without that window.
    virtual bool PostAppMessage(plat::MsgId msg, plat::WParam w, const std::string& text) = 0;
    // The start-up's auto-connect switch (0 until start-up sets it).
    virtual int AutoConnectFlag() = 0;
};

// The program's host, or null before it registers one.
FrameAppHost* GetFrameAppHost();
void SetFrameAppHost(FrameAppHost* host);

// Opens or activates the child frame of the view type; the frame when it has a live window,
// else null (also without an application or document manager).
CKtChildFrame* OpenViewFrame(std::uint16_t viewType, const void* page = nullptr,
                             std::uint32_t flags = 0, const void* data = nullptr,
                             std::intptr_t extra = 0);
// The document template of the view type; null without one, an application or a document
// manager.
plat::DocTemplate* FindViewTypeTemplate(std::uint16_t viewType);
// Shows the program's notice; nothing without a host.
void ShowFrameNotice(const std::string& text, int mode);
// The host's PostAppMessage; false without a host.
bool PostFrameAppMessage(plat::MsgId msg, plat::WParam w = 0, const std::string& text = {});
// The host's auto-connect switch; 0 without a host.
int FrameAutoConnectFlag();
