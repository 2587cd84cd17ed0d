// What the info pages' links ask of the frames beyond opening pages: a record handed to the
// outside chat program and the express download of a link. The frames' side registers them at
// start-up; without a registration a link does neither.
#pragma once

#include "platform/ui/Window.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The caller record the chat program takes: 140 bytes.
inline constexpr std::size_t kChatRecordSize = 140;

struct InfoLinkActions {
    // Sends the kChatRecordSize-byte record to the chat window; its answer, or 0.
    std::function<std::intptr_t(std::uint8_t* record, plat::Window* owner)> sendToChat;
    // Starts the express download of the link for the main window; true when it started.
    std::function<bool(const std::string& link, plat::WindowId mainWindow)> startExpressDownload;
};

void SetInfoLinkActions(InfoLinkActions actions);

// The registered actions; 0 and false without them.
std::intptr_t SendInfoRecordToChat(std::uint8_t* record, plat::Window* owner);
bool StartInfoExpressDownload(const std::string& link, plat::WindowId mainWindow);
