// Block files Block/<name>.blk and the block definition files block.def and UsrDefblock.def:
// reading every stored form, updating, listing and finding blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CodeInfo;
struct StockUserInfo;
namespace formula {
struct StockArea;
}

constexpr int32_t kBlockFileMagic = 888;
constexpr int32_t kBlockFileMagicInfo = 1974;     // 44-byte records
constexpr uint16_t kBlockFileMagicOld = 165;      // 12-byte records, code at byte 2
constexpr uint16_t kBlockFileMagicOld2 = 911;
constexpr int kBlockInfoRecordSize = 44;
constexpr int kBlockOldRecordSize = 12;

inline constexpr const char* kBlockDefFile = "block.def";
inline constexpr const char* kUserBlockDefFile = "UsrDefblock.def";
inline constexpr const char* kUserBlockInfoFile = "UsrblockInfo.dat";
inline constexpr const char* kFavouriteBlock = "自选板块";
inline constexpr const char* kUserBlockSection = "自定义板块";
inline constexpr const char* kSelectionBlock = "条件选股";
// The block of the exchange-rate instruments.
inline constexpr const char* kForexRateBlock = "外汇汇率_XTBK";

// Operations of UpdateBlockFile.
enum BlockUpdate : int {
    kBlockAdd = 0,       // one instrument, or the active view's instruments
    kBlockAppend = 1,    // a list
    kBlockCreate = 2,    // empty file, registered in a group
    kBlockDelete = 3,
    kBlockUnregister = 4,
    kBlockRegister = 5,
};

// What the block writer needs of the main frame; the frame installs them (none in tests).
struct BlockFrameHooks {
    // Sends "Compile Data" code 0x2d to the frame window before a block changes.
    std::function<void()> notifyChange;
    // The active view's current instruments (mode 5); false when there is no active view.
    std::function<bool(std::vector<StockUserInfo*>&)> activeViewStocks;
};
void SetBlockFrameHooks(BlockFrameHooks hooks);

// A block name that makes one safe file name "<name>.blk" in the block folder and that GBK
// carries whole.
bool IsUsableBlockName(const std::string& name);
// Block folder (ending with "/") and the paths of its files.
std::string BlockFolder();
// The screening result blocks' folder: the formula library's setting "选股结果路径" (section
// "选股-时间-股票范围-选项" of its profile Setting/Quillon.INI), else the block folder. It ends
// with "/" and is made when missing.
inline constexpr const char* kFormulaLibraryProfile = "Quillon.INI";
inline constexpr const char* kScreeningSettingsSection = "选股-时间-股票范围-选项";
inline constexpr const char* kScreeningResultFolderKey = "选股结果路径";
// What a screening shows for a result block it could not write (caption "选股").
inline constexpr const char* kScreeningBlockFailedText = "板块%s写入失败!";
inline constexpr const char* kScreeningCaption = "选股";
std::string ScreeningResultFolder();
// The stock ranges a screening dialog opens with: those of the setting "股票范围" of the same
// section ("id,name" joined by ";"), else Shanghai and Shenzhen A shares.
inline constexpr const char* kScreeningRangeSettingKey = "股票范围";
inline constexpr const char* kScreeningDefaultMarkets[] = {"上证Ａ股", "深证Ａ股"};
inline constexpr int32_t kScreeningDefaultRangeIds[] = {4353, 4609};
std::vector<formula::StockArea> ScreeningSettingsRange();
std::string BlockFilePath(const std::string& name);
std::string BlockDefPath();
std::string UserBlockDefPath();
std::string BlockDefReferencePath();  // the previous block.def kept by the start-up merge

// List mode (search 0): the instruments of the block found in the instrument table, appended to
// stocks and their names to names; returns their count. Search mode: 1 when find is in the
// block (market 0: code text alone, any case). A 165/911 file is rewritten as 888 on the way.
int ReadBlockFile(std::vector<StockUserInfo*>* stocks, const std::string& name, int search,
                  const CodeInfo* find, std::vector<std::string>* names);

// See BlockUpdate. data: for kBlockAdd at most one instrument (empty: the active view's), for
// kBlockAppend the list. defFile 1: block.def, 0: UsrDefblock.def. 0 on failure, including a
// block file that could not be rewritten, or deleted (its definitions then stay).
int UpdateBlockFile(const std::string& name, int operation,
                    const std::vector<StockUserInfo*>& data, const std::string& group,
                    int defFile);

// Low 4 bits of kind: 1 user blocks, 2 system blocks, other every block file. With lookFor
// set, 1 as soon as a block file of that name (any case) is met.
int EnumBlocks(int kind, std::vector<std::string>* names, const std::string& lookFor = {});
int BlockNameExists(const std::string& name);
int FindBlocksContaining(const StockUserInfo* stock, std::vector<std::string>& names,
                         const char* group);
// Adds the instrument to the favourite block or removes it; false when the block file could
// not be written.
bool ToggleFavouriteStock(const StockUserInfo* stock);
// Adds or removes instruments; the new number of entries, 0 for an empty list or a failure.
int ChangeBlockStocks(const std::string& name, const std::vector<StockUserInfo*>& stocks,
                      bool add);
// The system block names (kind 2), read once per run into the settings object.
int LoadBoardNames();
std::string GetBoardName(int position);
// UsrblockInfo.dat in its record form; 1 when written.
int WriteBlockInfoFile();

// The raw entries of a current-form block image (a remainder is ignored).
std::vector<CodeInfo> BlockEntriesOf(const std::string& image);
// A current-form image of the entries.
std::string BlockImageOf(const std::vector<CodeInfo>& entries);

// Replaces the block's list with the instruments in order, in one whole-file write; codes of
// the old file that the instrument table doesn't know stay behind them. False when the name
// is not usable or the write failed (the old file then stays as it was).
bool ReplaceBlockStocks(const std::string& name, const std::vector<StockUserInfo*>& stocks);
