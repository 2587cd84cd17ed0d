#include "dialogs/blocks/DlgIncluedStock.h"

#include "host/Messages.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/settings/PublicData.h"
#include "dialogs/blocks/BlockDialogCommon.h"
#include "formula/data/ExchangeRecords.h"
#include "host/FormulaHost.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using formula::StockArea;

namespace {

constexpr plat::DluRect kIncluedStockRect{0, 0, 283, 169};
constexpr const char* kIncluedStockCaption = "选择范围";
constexpr const char* kNothingTickedText = "对不起，您还没有选取分类，请重新选择！";
// The markets whose types the range offers, in this order.
constexpr std::uint16_t kRangeMarkets[] = {0x1100, 0x1200, 0x4100, 0x4200, 0x4300, 0x4400, 0x4500};
// "Compile Data" codes of the range conversation with the parent.
constexpr plat::WParam kRangeChosenCode = 1;
constexpr plat::WParam kRangeAskCode = 3;
constexpr int kUnticked = 0;
constexpr int kTicked = 1;

plat::DialogTemplate IncluedStockTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgIncluedStock::kDialogId;
    tpl.caption = kIncluedStockCaption;
    tpl.rect = kIncluedStockRect;
    tpl.add(plat::DlgItemKind::ListView, CDlgIncluedStock::kListId, {}, {7, 7, 150, 155},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_NOCOLUMNHEADER | plat::LVS_SINGLESEL | 0x00010000,
            plat::WS_EX_CLIENTEDGE);
    tpl.ltext("查找：", plat::IDC_STATIC, {164, 9, 26, 10});
    tpl.editText(CDlgIncluedStock::kSearchId, {192, 7, 84, 13});
    tpl.editText(CDlgIncluedStock::kNamesId, {164, 26, 112, 80},
                 plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL | plat::WS_VSCROLL);
    tpl.ltext("快键提示: Shift+A   清空选择", plat::IDC_STATIC, {164, 112, 112, 10});
    tpl.ltext(" Ctrl+A   选择所有", plat::IDC_STATIC, {164, 124, 112, 10});
    tpl.defPushButton("确定", plat::IDOK, {164, 148, 50, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {226, 148, 50, 14});
    return tpl;
}

std::string Trimmed(const std::string& text) { return std::string(plat::trimBlanks(text)); }

// The range list the parent keeps (its answer to code 3), or null.
const std::vector<StockArea*>* AskParentsRange(plat::Window* parent, CDlgIncluedStock* dialog)
{
    const plat::LParam answer =
        parent->send(plat::registerMessage(kMsgCompileData), kRangeAskCode, reinterpret_cast<plat::LParam>(dialog));
    return reinterpret_cast<const std::vector<StockArea*>*>(answer);
}

// A row is the entry's when the ids agree and the names do, apart from blanks around them.
bool RowIsEntry(const std::string& row, std::intptr_t data, const StockArea& entry)
{
    return std::intptr_t(entry.id) == data && Trimmed(entry.name) == row;
}

} // namespace

CDlgIncluedStock::CDlgIncluedStock(plat::Window* parent)
    : COstBaseDialog(IncluedStockTemplate(), parent), m_pParent(parent)
{
    bindControl(kListId, m_list);
}

int CDlgIncluedStock::AddRow(const std::string& text, std::intptr_t data, bool ticked)
{
    const int row = m_list.insertItem(m_list.getItemCount(), text, ticked ? kTicked : kUnticked);
    m_list.setItemData(row, std::uintptr_t(data));
    return row;
}

bool CDlgIncluedStock::OnInitDialog()
{
    m_list.SetListType(18);
    m_list.insertColumn(0, {}, plat::LVCFMT_LEFT, m_list.clientRect().width() - 4);
    if (!m_pParent) return true;
    if (m_nMode == kCommonBlocksMode)
        FillCommonBlocks();
    else
        FillRanges();
    ShowTickedNames();
    return true;
}

void CDlgIncluedStock::FillRanges()
{
    const std::vector<StockArea*>* range = AskParentsRange(m_pParent, this);
    std::vector<const StockArea*> entries;
    if (range)
        for (const StockArea* entry : *range)
            if (entry) entries.push_back(entry);
    auto ticked = [&](const std::string& text, std::intptr_t data) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const StockArea* e) { return RowIsEntry(text, data, *e); });
    };
    std::vector<const CKtBourseInfo*> listed;  // a lookup that falls back to the category finds one twice
    for (std::uint16_t market : kRangeMarkets) {
        const CKtBourseInfo* table = FindBourse(market);
        if (!table || std::find(listed.begin(), listed.end(), table) != listed.end()) continue;
        listed.push_back(table);
        const MarketRecord& record = table->record();
        const int count = std::min<int>(record.typeCount, MarketRecord::kTypeSlots);
        for (int i = 0; i < count; ++i) {
            const MarketTypeEntry& type = record.types[std::size_t(i)];
            const std::string name = Trimmed(type.name);
            if (name.empty() || type.count <= 0) continue;
            const std::intptr_t data = std::int16_t(type.market);
            AddRow(name, data, ticked(name, data));
        }
    }
    std::vector<std::string> blocks;
    EnumBlocks(0xF3, &blocks);
    for (const std::string& block : blocks) AddRow(block, kBlockRow, ticked(block, kBlockRow));
}

void CDlgIncluedStock::FillCommonBlocks()
{
    std::vector<std::string> keys;
    if (CPublicData* settings = GetPublicData())
        settings->GetSectionKeys(kCommonBlocksSection, &keys, BlockDefPath(), UserBlockDefPath());
    for (std::string& key : keys) key = Trimmed(key);
    std::vector<std::string> blocks;
    EnumBlocks(0xF3, &blocks);
    for (const std::string& block : blocks) {
        const std::string name = Trimmed(block);
        const bool common = std::any_of(keys.begin(), keys.end(),
                                        [&](const std::string& k) { return plat::equalsNoCase(k, name); });
        AddRow(block, kBlockRow, common);
    }
}

void CDlgIncluedStock::OnSearch()
{
    const std::string typed = getDlgItemText(kSearchId);
    for (int row = 0; row < m_list.getItemCount(); ++row) {
        if (m_list.getItemText(row, 0).compare(0, typed.size(), typed) != 0) continue;
        SelectRow(m_list, row);
        return;
    }
}

void CDlgIncluedStock::ShowTickedNames()
{
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    m_list.GetCheckedItems(ticked);
    std::string names;
    for (const auto& item : ticked) names += item->text + ";";
    setDlgItemText(kNamesId, names);
}

bool CDlgIncluedStock::SaveCommonBlocks()
{
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    m_list.GetCheckedItems(ticked);
    // The section goes and comes back with the ticked blocks in one write of the file.
    plat::profile::Document file;
    if (!file.load(UserBlockDefPath())) return false;
    file.writeString(kCommonBlocksSection, std::nullopt, std::nullopt);
    for (const auto& item : ticked) file.writeString(kCommonBlocksSection, item->text, std::string_view());
    return file.save();
}

void CDlgIncluedStock::OnOK()
{
    if (!m_pParent) {
        COstBaseDialog::OnOK();
        return;
    }
    if (m_nMode == kCommonBlocksMode) {
        if (!SaveCommonBlocks()) {
            char text[256];
            std::snprintf(text, sizeof text, kBlockFileFailedFormat, kUserBlockDefFile);
            BlockMessage(this, text, kBlockPromptCaption, plat::MB_OK | plat::MB_ICONWARNING);
            return;
        }
        COstBaseDialog::OnOK();
        return;
    }
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    m_list.GetCheckedItems(ticked);
    if (ticked.empty()) {
        BlockMessage(this, kNothingTickedText, kBlockPromptCaption, plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    std::vector<std::unique_ptr<StockArea>> owned;
    std::vector<StockArea*> areas;
    for (const auto& item : ticked) {
        auto area = std::make_unique<StockArea>();
        area->name = item->text;
        area->id = std::int32_t(std::intptr_t(item->data));
        areas.push_back(area.get());
        owned.push_back(std::move(area));
    }
    FormulaBuildStockRange(&areas);
    // The parent copies what it keeps: the list goes when the message returns.
    m_pParent->send(plat::registerMessage(kMsgCompileData), kRangeChosenCode, reinterpret_cast<plat::LParam>(&areas));
    COstBaseDialog::OnOK();
}

bool CDlgIncluedStock::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kSearchId) && code == plat::EN_CHANGE) {
        OnSearch();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgIncluedStock::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CompileDragDataMessage()) {
        const auto* item = reinterpret_cast<const plat::LvItem*>(l);
        if (w == reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(this)) && item && item->iItem >= 0 && item->iItem < m_list.getItemCount())
            ShowTickedNames();
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}
