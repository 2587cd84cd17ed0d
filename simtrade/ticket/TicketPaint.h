// What the ticket and the password change paint alike: their title bar and frame. Fonts and
// images come from the skin cache (CRenderManager).
#pragma once

#include <string>

#include "platform/paint/Color.h"

namespace plat {
class Dc;
}

class CSkinButton;
class CSkinComboBox;
class CSkinEdit;

inline constexpr plat::Color kTicketFrameColor = plat::rgb(160, 160, 160);
// The body behind the controls: the fill that covers the client area before anything is drawn.
inline constexpr plat::Color kTicketBodyColor = plat::rgb(240, 240, 240);
// The title's and the labels' colour.
inline constexpr plat::Color kTicketTextColor = plat::rgb(0, 0, 0);
inline constexpr int kTicketTitleHeight = 27;
inline constexpr const char* kTicketTitleImage = "Res\\Main\\title_back.png";

// The body fill, the title image over (1, 1) to (width - 1, 27) and the title in font 0, black,
// at (5, 5). A missing title image leaves the body colour there.
void DrawTicketTitle(plat::Dc& dc, int width, int height, const std::string& title);
// A label or notice in font 1 with its top left at (x, y).
void DrawTicketText(plat::Dc& dc, int x, int y, const std::string& text, plat::Color color = kTicketTextColor);
// The 1-pixel frame around the whole window.
void DrawTicketFrame(plat::Dc& dc, int width, int height);

// The looks both windows give their controls.
inline constexpr const char* kTicketCloseNormalImage = "Res\\button\\button_close_normal.png";
inline constexpr const char* kTicketCloseHotImage = "Res\\button\\button_close_hot.png";
inline constexpr const char* kTicketButtonImages[4] = {
    "Res\\Button\\login_btn_normal.png", "Res\\Button\\login_btn_highlight.png",
    "Res\\Button\\login_btn_down.png", "Res\\Button\\login_btn_focus.png"};
inline constexpr const char* kTicketRadioImages[4] = {
    "Res\\Button\\radiobtn_normal.png", "Res\\Button\\radiobtn_highlight.png",
    "Res\\Button\\radiobtn_tick_normal.png", "Res\\Button\\radiobtn_tick_highlight.png"};
inline constexpr const char* kTicketComboFrameImages[2] = {"Res\\ComboBox\\frameBorderEffect_normalDraw.png",
                                                           "Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png"};
inline constexpr const char* kTicketComboArrowImages[3] = {"Res\\ComboBox\\login_inputbtn_normal.png",
                                                           "Res\\ComboBox\\login_inputbtn_highlight.png",
                                                           "Res\\ComboBox\\login_inputbtn_down.png"};
inline constexpr const char* kTicketEditFrameImages[2] = {"Res\\Edit\\frameBorderEffect_normalDraw.png",
                                                          "Res\\Edit\\frameBorderEffect_mouseDownDraw.png"};
inline constexpr int kTicketComboArrowWidth = 23;
inline constexpr int kTicketComboItemHeight = 24;

// Submit and cancel: the login button images.
void SkinTicketButton(CSkinButton& button);
// A radio button with the radio images (the button must be of the radio type already).
void SkinTicketRadio(CSkinButton& button);
// The close button at the title's right.
void SkinTicketClose(CSkinButton& button);
// Frame and arrow images, arrow width 23, item height 24.
void SkinTicketCombo(CSkinComboBox& combo);
void SkinTicketEdit(CSkinEdit& edit);
