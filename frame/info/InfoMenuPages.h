// The 资讯 menu's own items: the flash-news and floating-quote pages by their page names, and the
// research reports of the active page's instrument.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

class CKtChildFrame;

// The page files these items open (SelfDir/<name>.qte).
inline constexpr const char* kFlashNewsPageName = "新闻快讯";
inline constexpr const char* kFloatQuotePageName = "悬浮看盘";

bool IsInfoMenuPageCommand(std::uint32_t id);
// Runs the item from the frame; true when the command was one of these.
bool RunInfoMenuPageCommand(CKtChildFrame& frame, std::uint32_t id);
