// What the title strips and panels use of windows built elsewhere, reached through one slot
// each until those windows stand: the notice pop-up, the left info-tree bar and the hypertext
// page window (the button customisation dialog is host/SettingsDialogs.h's). Empty slots do nothing.
#pragma once

#include "host/SettingsDialogs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class ControlBar;
class Window;
}
class CKtChildFrame;
class CMainFrame;

// The notice pop-up (dialog 10015) with the main window as parent and the file as content.
using NoticePopupFactory =
    std::function<std::unique_ptr<plat::Window>(plat::Window& parent, const std::string& path)>;
void SetNoticePopupFactory(NoticePopupFactory factory);
std::unique_ptr<plat::Window> MakeNoticePopup(plat::Window& parent, const std::string& path);

// Selecting a page on the left info-tree bar, and creating that bar in the frame's bar map.
using InfoTreePageSelect = std::function<void(plat::ControlBar& bar, int page)>;
using InfoTreeBarCreate = std::function<plat::ControlBar*(CMainFrame& frame)>;
void SetInfoTreeBarHandlers(InfoTreePageSelect select, InfoTreeBarCreate create);
void SelectInfoTreeBarPage(plat::ControlBar& bar, int page);
plat::ControlBar* CreateInfoTreeBar(CMainFrame& frame);

// The title-button customisation dialog is host/SettingsDialogs.h's.

// The hypertext page window laid over a title panel.
using HypertextWindowFactory = std::function<std::unique_ptr<plat::Window>(
    plat::Window& parent, const std::string& page, int sourceKind, int displayKind)>;
void SetHypertextWindowFactory(HypertextWindowFactory factory);
std::unique_ptr<plat::Window> MakeHypertextWindow(plat::Window& parent, const std::string& page,
                                                  int sourceKind, int displayKind);

// Opening the frame of a view type for the title buttons (tests watch it; by default the
// application's OpenViewFrame).
using TitleViewOpener = std::function<CKtChildFrame*(std::uint16_t viewType)>;
void SetTitleViewOpener(TitleViewOpener opener);
CKtChildFrame* OpenTitleViewFrame(std::uint16_t viewType);
