// The formula library's own pictures, registered under its module: the check-box states of the
// trees (311), the tab pictures of the manager (264) and the tree pictures (28601).
#pragma once

#include "platform/paint/Color.h"

#include <cstdint>

namespace formula {

inline constexpr const char* kQuillonModule = "Quillon";
inline constexpr uint32_t kIdbTreeStates = 311;
inline constexpr uint32_t kIdbManagerTabs = 264;
inline constexpr uint32_t kIdbTreeImages = 28601;
inline constexpr uint32_t kIdbCompileMarks = 134; // an error, a passed compile
inline constexpr uint32_t kIdbListImages = 133;   // the function browser's lists
inline constexpr int kListImageCells = 16;
// The edit dialog's menu and its keys (F6, F7, Ctrl+Space), kept under the dialog's number.
inline constexpr uint32_t kIdrEditMenu = 7125;
// The edit menu's commands.
inline constexpr uint32_t kEditCmdCompile = 10000;
inline constexpr uint32_t kEditCmdSaveExit = 10001;
inline constexpr uint32_t kEditCmdInsertFunction = 10024;
inline constexpr uint32_t kEditCmdInsertFormula = 10025;
inline constexpr uint32_t kEditCmdFunctionManager = 10026;
inline constexpr uint32_t kEditCmdUsageNotes = 10050;
inline constexpr uint32_t kEditCmdParamWizard = 10051;
inline constexpr uint32_t kEditCmdRestoreDefaults = 10052;
inline constexpr uint32_t kCmdFinancialOutput = 10070;
inline constexpr uint32_t kCmdProtected = 10071;
// F6: the dialog puts the focus in the editor.
inline constexpr uint32_t kEditCmdFocusEditor = 32773;
inline constexpr uint32_t kIdrEditAccelerators = 314;
inline constexpr int kQuillonCell = 16;
// Masks as 0x00BBGGRR: 0xFF for 311 and 264, 0x808000 for 28601 and 134.
inline constexpr plat::Color kStatesMask = plat::rgb(255, 0, 0);
inline constexpr plat::Color kTabsMask = plat::rgb(255, 0, 0);
inline constexpr plat::Color kTreeImagesMask = plat::rgb(0, 128, 128);
// Cells of 311: none, clear, checked, partly checked.
inline constexpr int kStateCells = 4;
inline constexpr int kTabCells = 4;
// Cells of 28601: every index the trees use (the bin's 27, groups' 28) has a picture.
inline constexpr int kTreeImageCells = 29;

// Registers the bitmaps once; later calls do nothing.
void RegisterQuillonResources();

} // namespace formula
