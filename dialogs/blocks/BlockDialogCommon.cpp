#include "dialogs/blocks/BlockDialogCommon.h"

#include "host/Messages.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/OstListCtrlBase.h"
#include "formula/data/DragDataInfo.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/ImageList.h"

#include <algorithm>
#include <optional>
#include <cstdio>

namespace {

constexpr const char* kCommonProtectedNames[] = {kFavouriteBlock, kIntegratedBlock, kFloatingBlock, kHotBlock};
constexpr const char* kCommonReservedNames[] = {"外汇", "外指", "国际金", "国内金", "期货"};
// Tables whose types are no user block's business: the blocks' own and the reserved keys.
constexpr std::uint16_t kCommonFirstReservedClass = 0xF000;
constexpr std::uint16_t kCommonStockCategoryBit = 0x1000;
constexpr std::uint16_t kCommonStockCategoryBoth = 0x5000;
constexpr std::size_t kCommonShortNameBytes = 8;
constexpr std::uint32_t kCommonSelectedFocused = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;

} // namespace

bool IsProtectedBlockName(const std::string& name)
{
    for (const char* p : kCommonProtectedNames)
        if (plat::equalsNoCase(name, p)) return true;
    return false;
}

bool IsReservedBlockName(const std::string& name)
{
    for (const char* r : kCommonReservedNames)
        if (name == r) return true;
    return false;
}

bool IsMarketTypeName(const std::string& name)
{
    for (const CKtBourseInfo* table : AllBourses()) {
        if (!table) continue;
        const std::uint16_t word = table->classWord();
        if (word == kClassSectorIndex || word >= kCommonFirstReservedClass) continue;
        const MarketRecord& record = table->record();
        const int count = std::min<int>(record.typeCount, MarketRecord::kTypeSlots);
        for (int i = 0; i < count; ++i) {
            const MarketTypeEntry& type = record.types[std::size_t(i)];
            const bool counted = !(type.market & kCommonStockCategoryBit) ||
                                 (type.market & kCommonStockCategoryBoth) == kCommonStockCategoryBoth;
            if (counted && std::string(plat::trimBlanks(type.name)) == name) return true;
        }
    }
    return false;
}

int BlockNameBytes(const std::string& name) { return int(plat::gbkLength(name)); }

std::vector<std::string> BlocksOfCategory(const std::string& category, int mode, bool managerList)
{
    std::vector<std::string> out;
    std::vector<std::string> keys;
    CPublicData* settings = GetPublicData();
    if (!plat::equalsNoCase(category, kUserBlockSection)) {
        if (settings && !category.empty()) settings->GetSectionKeys(category.c_str(), &keys, BlockDefPath());
        for (const std::string& k : keys)
            if (!k.empty()) out.push_back(k);
        return out;
    }
    if (mode & kBlockModeFavouriteMask) out.push_back(kFavouriteBlock);
    if (settings) settings->GetSectionKeys(kUserBlockSection, &keys, UserBlockDefPath());
    for (const std::string& k : keys) {
        if (k.empty() || k == kFavouriteBlock) continue;
        if (managerList && (k == kIntegratedBlock || k == kFloatingBlock)) continue;
        out.push_back(k);
    }
    return out;
}

int LoadBlockRows(COstListCtrlBase& list, const std::string& name)
{
    std::vector<StockUserInfo*> stocks;
    ReadBlockFile(&stocks, name, 0, nullptr, nullptr);
    for (StockUserInfo* stock : stocks) {
        const int row = list.insertItem(list.getItemCount(), stock->GetName());
        list.setItemData(row, reinterpret_cast<std::uintptr_t>(stock));
    }
    return list.getItemCount();
}

StockUserInfo* RowStock(const COstListCtrlBase& list, int row)
{
    return reinterpret_cast<StockUserInfo*>(list.getItemData(row));
}

std::vector<int> SelectedRows(const COstListCtrlBase& list)
{
    std::vector<int> rows;
    for (int r = list.getNextItem(-1, plat::LVNI_SELECTED); r >= 0; r = list.getNextItem(r, plat::LVNI_SELECTED))
        rows.push_back(r);
    return rows;
}

void SelectRow(COstListCtrlBase& list, int row)
{
    if (row < 0 || row >= list.getItemCount()) return;
    list.setItemState(row, kCommonSelectedFocused, kCommonSelectedFocused);
    list.ensureVisible(row);
}

void LoadBlockImages(plat::ImageList& images)
{
    constexpr int kCell = 16;
    constexpr plat::Color kMask = 0x808000;
    std::optional<plat::Image> strip = plat::resources::bitmap(kIdbBlockStrip);
    if (!strip) strip = plat::resources::bitmap(kListStripShared);
    if (strip) images.createFromStrip(*strip, kCell, kMask);
}

int AddStockRow(plat::ListView& list, StockUserInfo* stock, int image)
{
    const std::string name = plat::fromGbk(plat::gbkCut(plat::toGbk(stock->GetName()), kCommonShortNameBytes));
    const int row = list.insertItem(list.getItemCount(), stock->key.codeText(), image);
    list.setItemText(row, 1, name);
    list.setItemData(row, reinterpret_cast<std::uintptr_t>(stock));
    return row;
}

void AddStockColumns(plat::ListView& list)
{
    constexpr int kColumnWidth = 80;
    list.insertColumn(0, "股票代码", plat::LVCFMT_CENTER, kColumnWidth);
    list.insertColumn(1, "股票名称", plat::LVCFMT_CENTER, kColumnWidth);
}

plat::LParam SendBlockChoice(plat::Window* to, const std::string& name)
{
    if (!to || !to->exists()) return 0;
    std::string text = name;
    return to->send(plat::registerMessage(kMsgCompileData), kBlockChosenCode, reinterpret_cast<plat::LParam>(&text));
}

void NotifyBlocksChanged()
{
    WorkspaceSendToFrame(plat::registerMessage(kMsgDownload), kBlocksChanged, 0);
}

void ShowStockInCurrentFrame(const StockUserInfo* stock)
{
    if (!stock) return;
    formula::DragDataInfo record;
    std::uint8_t code[CodeInfo::kImageSize];
    stock->key.toBytes(code);
    record.SetCode(code);
    WorkspaceDropOnFrame(kDragShowStock, record);
}

bool ShowBlockInCurrentFrame(const std::string& block)
{
    formula::DragDataInfo record;
    record.SetText(block);
    return WorkspaceDropOnFrame(kDragShowBlock, record);
}

void ShowBlockFileFailure(plat::Window* owner, const std::string& name)
{
    char text[160];
    std::snprintf(text, sizeof text, kBlockFileFailedFormat, name.c_str());
    BlockMessage(owner, text, kBlockPromptCaption, plat::MB_ICONWARNING);
}

int BlockMessage(plat::Window* owner, const std::string& text, const std::string& caption, std::uint32_t type)
{
    return plat::messageBox(owner, text, caption, type);
}
