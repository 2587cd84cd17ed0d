// What the block dialogs share: their modes, the block-name rule, the block lists of a
// category, the picker protocol with the parent and the notices to the current child frame.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

class COstListCtrlBase;
struct StockUserInfo;
namespace plat {
class ImageList;
class ListView;
class Window;
}

// Modes of the block manager and the add-to-block dialog (one value or an OR of several).
inline constexpr int kBlockModeAdd = 2;       // add the active view's selection
inline constexpr int kBlockModeView = 4;      // read only
inline constexpr int kBlockModeSettings = 8;  // block settings
inline constexpr int kBlockModeSave = 16;     // picker: save to a block
inline constexpr int kBlockModeChoose = 32;   // picker: choose a block
inline constexpr int kBlockModePick = 64;     // picker for screening results
// The mode masks the dialogs test.
inline constexpr int kBlockModeEditMask = 0x3B;
inline constexpr int kBlockModeCategoryMask = 0x7F;
inline constexpr int kBlockModeFavouriteMask = 0x7B;
// Kind words whose double click never acts as OK.
inline constexpr int kBlockKindNoDoubleClickA = 241;
inline constexpr int kBlockKindNoDoubleClickB = 242;

// "Compile Data" wParam of a chosen block (lParam a std::string*); 1 back: the parent did it.
inline constexpr plat::WParam kBlockChosenCode = 2;
// "Compile Drag Data" codes to the child frame: show an instrument, show a block's quotes.
inline constexpr plat::WParam kDragShowStock = 0x1000;
inline constexpr plat::WParam kDragShowBlock = 0x1007;

// Block names and the rows' images.
inline constexpr int kMaxBlockNameBytes = 32;  // GBK bytes
inline constexpr const char* kIntegratedBlock = "综合板块";
inline constexpr const char* kFloatingBlock = "悬浮看盘板块";
inline constexpr const char* kHotBlock = "热门板块";
inline constexpr const char* kHomePageName = "首页";
inline constexpr int kBlockRowImage = 9;

// The texts the block dialogs show.
inline constexpr const char* kBlockPromptCaption = "提示";
inline constexpr const char* kBlockAskCaption = "提示：";
inline constexpr const char* kBadBlockNameText = "板块名称含有非法字符，请重新输入";
inline constexpr const char* kBlockFileFailedFormat = "板块文件操作失败: %s";

// "自选板块", "综合板块", "悬浮看盘板块", "热门板块" in any case: never deleted or renamed.
bool IsProtectedBlockName(const std::string& name);
// "外汇", "外指", "国际金", "国内金", "期货".
bool IsReservedBlockName(const std::string& name);
// The name of an instrument type of a market other than the blocks' and the reserved ones,
// counting the types whose market word has 0x1000 clear or both bits of 0x5000 set.
bool IsMarketTypeName(const std::string& name);
// The name's length in GBK bytes.
int BlockNameBytes(const std::string& name);

// The blocks the lists of a category show: the keys of that section of block.def, or for
// "自定义板块" the user blocks ("自选板块" first when the mode has a bit of 0x7B). The
// manager's list leaves out "综合板块" and "悬浮看盘板块".
std::vector<std::string> BlocksOfCategory(const std::string& category, int mode, bool managerList);
// Fills an instrument list with the block's instruments (text the name, data the record);
// the number of rows.
int LoadBlockRows(COstListCtrlBase& list, const std::string& name);
// The record of a row of an instrument list.
StockUserInfo* RowStock(const COstListCtrlBase& list, int row);
// The rows that are selected, ascending.
std::vector<int> SelectedRows(const COstListCtrlBase& list);
// Selects and focuses a row (which tells the owner), and makes it visible.
void SelectRow(COstListCtrlBase& list, int row);

// The image strip of the block lists (16-pixel cells); the shared list strip stands in while
// the program carries none of its own.
inline constexpr std::uint32_t kIdbBlockStrip = 30998;
void LoadBlockImages(plat::ImageList& images);
// A row of code and short name (the first 8 GBK bytes), the record as its data; the row.
int AddStockRow(plat::ListView& list, StockUserInfo* stock, int image);
// The code and name columns of such a list, 80 pixels each, centred.
void AddStockColumns(plat::ListView& list);

// "Compile Data" (2, the name) to the window; its answer, 0 without a window.
plat::LParam SendBlockChoice(plat::Window* to, const std::string& name);
// "DOWNLOAD_KT_MESSAGE" (2, 0) to the current child frame, which rebuilds its block lists.
void NotifyBlocksChanged();
// "Compile Drag Data" to the current child frame: 0x1000 with the instrument's code, or
// 0x1007 with a block name. Nothing without a child frame.
void ShowStockInCurrentFrame(const StockUserInfo* stock);
bool ShowBlockInCurrentFrame(const std::string& block);
// Shows that a block file could not be written; the caller refills its lists from disk.
void ShowBlockFileFailure(plat::Window* owner, const std::string& name);
// A message box of the block dialogs.
int BlockMessage(plat::Window* owner, const std::string& text, const std::string& caption,
                 std::uint32_t type);
