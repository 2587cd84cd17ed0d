// The formula library's process-wide state: the manager slot, the main program's window, the
// mode of the last OstOpenCompile, and the host notification.
#pragma once

#include "common/blocks/BlockFiles.h"
#include "formula/engine/SharedObjectTable.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>

namespace plat {
class Window;
struct Msg;
}

namespace formula {

class CDlgFormulaMan;
class CExpression;

// Messages of the library.
inline constexpr plat::MsgId kMsgSelectFormula = plat::WM_USER + 104; // 0x468
inline constexpr plat::MsgId kMsgTreePick = plat::WM_USER + 103;      // 0x467
inline constexpr plat::WParam kDragSelect = 0x1002;
inline constexpr plat::WParam kDragBold = 0x100C;
inline constexpr plat::WParam kDragFocusMain = 0x100D;
inline constexpr const char* kMsgCompileData = "Compile Data";
inline constexpr const char* kMsgCompileDragData = "Compile Drag Data";
inline constexpr const char* kMsgCompileUpdateData = "Compile Update Data";
inline constexpr const char* kMsgAllMsgData = "OST_ALL_MSG_DATA";
inline constexpr const char* kMsgWindowExchange = "OST WINDOW DATA EXCHANGE";

struct LibraryState {
    CDlgFormulaMan* manager = nullptr; // the manager's owner slot
    plat::WindowId mainWindow = 0;
    int32_t mode = 0;
    NotifyFn notify = nullptr; // the host's, taken with the shared-object table
};
LibraryState& Library();

// The library's profile file: Setting/Quillon.INI.
inline constexpr const char* kLibraryProfileFile = ::kFormulaLibraryProfile;
std::string LibraryProfilePath();

// Sends "Compile Data" to the main window; 0 without one.
plat::LParam SendCompileDataToMain(plat::WParam code, plat::LParam argument);
// Offers a key message to the main program's keyboard lookup ("Compile Data" 0x17) for the
// asking window, to which the chosen instrument returns; non-zero when the lookup took it.
plat::LParam SendKeyToKeyboardLookup(plat::Window* asker, plat::Msg& msg);

// The host notification ('+', '-', '&', '!', 'd'); nothing without a callback. For '+' and '-'
// from a tree the formula's expression-map entry goes, looked up by name and kind, and nothing
// when there is none.
void NotifyHost(void* object, int flag, char code);
void NotifyHostOfFormula(const CExpression* formula, int flag, char code);

} // namespace formula
