// What the ticket and the password change paint alike: their fonts, title bar and frame.
#pragma once

#include <string>

#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"

namespace plat {
class Dc;
}

struct ExchangeData;

inline constexpr plat::Color kTicketFrameColor = plat::rgb(160, 160, 160);
inline constexpr int kTicketTitleHeight = 27;
inline constexpr const char* kTicketTitleImage = "Res\\Main\\title_back.png";

// Font 0 the title (14 bold), 1 the labels and fields (13), 2 large text (18).
plat::Font TicketFont(int index);
// A skin image below the client folder by its stored name ("Res\Main\title_back.png"); a null
// image when the file is missing or unreadable, which leaves its area unpainted.
plat::Image LoadTicketImage(const ExchangeData& data, const std::string& storedName);
// The title image over (1, 1) to (width - 1, 27) and the title in font 0, black, at (5, 5).
void DrawTicketTitle(plat::Dc& dc, int width, const plat::Image& image, const std::string& title);
// The 1-pixel frame around the whole window.
void DrawTicketFrame(plat::Dc& dc, int width, int height);
