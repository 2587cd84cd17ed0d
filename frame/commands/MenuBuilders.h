// Pop-up menus built as they open: the composite rankings of the mainland and Hong Kong
// categories, the futures classes, the open frames, the pages of the main menu, the page files of
// the split stock pool and the indicator lists of the tool bars' drop-down buttons.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>
#include <vector>

class CKtChildFrame;
namespace plat {
class CmdUi;
class Menu;
}

// Each moves the update's index to the last item it handled and the limit to the item count, so
// the menu's update loop goes on behind the items it inserted.
void BuildSHSZRankingMenu(CKtChildFrame& frame, plat::CmdUi& ui);
void BuildHKRankingMenu(CKtChildFrame& frame, plat::CmdUi& ui);
void BuildFuturesClassMenu(CKtChildFrame& frame, plat::CmdUi& ui);
void BuildWindowListMenu(CKtChildFrame& frame, plat::CmdUi& ui);
void BuildPageMenu(CKtChildFrame& frame, plat::CmdUi& ui);
void BuildPageFileMenu(CKtChildFrame& frame, plat::CmdUi& ui);
// The frames the window list numbers from its first id, in its order: the registered frames
// whose window is alive, as many as the ids reach. The list and its commands both count these.
std::vector<CKtChildFrame*> WindowListFrames();
// Fill a fresh pop-up; 1, or 0 when a Hong Kong market table is missing.
int BuildHKRankingPopup(plat::Menu* menu);
int BuildToolbarDropMenu(plat::Menu* menu, std::uint32_t id);
