#include "view/MarketMenu.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "platform/controls/CmdTarget.h"
#include "quote/KtGridTable.h"
#include "view/BlockMenu.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ===== the market type menu, the market pop-up and the ranking menu =====

namespace {

constexpr std::uint16_t kAllShanghaiShenzhen = 0x1140;
constexpr int kPseudoTypeFirst = 30;
constexpr int kPseudoTypeLast = 35;
constexpr short kBlockMenuKind = 241;
constexpr const char* kRankingSection = "排名菜单项目";
constexpr int kRankingBlockSize = 76;
constexpr int kRankingTitleBytes = 32;
constexpr int kRankingColumnBreak = 15;
constexpr int kRankingBarBreak = 20;

bool Excluded(const std::vector<int>* excluded, int value)
{
    return excluded && std::find(excluded->begin(), excluded->end(), value) != excluded->end();
}

std::string TitleOf(const std::uint8_t* bytes)
{
    const std::size_t n = strnlen(reinterpret_cast<const char*>(bytes), kRankingTitleBytes);
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(bytes), n));
}

} // namespace

int FillMarketTypeMenu(plat::Menu* menu, std::uint16_t market, int selected, const std::vector<int>* excluded, int,
                       std::map<std::uint32_t, std::uint16_t>* commands)
{
    if (!menu) return 0;
    const bool pseudo = market == kAllShanghaiShenzhen;
    const CKtBourseInfo* table = FindBourseOfMarket(pseudo ? 0x1100 : market);
    if (!table || table->record().typeCount <= 0) return 0;
    const MarketRecord& rec = table->record();
    const int types = std::clamp(int(rec.typeCount), 0, MarketRecord::kTypeSlots);
    int appended = 0;
    const int first = pseudo ? kPseudoTypeFirst : 0;
    const int last = pseudo ? std::min(kPseudoTypeLast, MarketRecord::kTypeSlots - 1) : types - 1;
    for (int i = first; i <= last; ++i) {
        const MarketTypeEntry& type = rec.types[std::size_t(i)];
        const std::string name(plat::trimBlanks(rec.menuNames[std::size_t(i)]));
        const std::uint32_t id = rec.commandIds[std::size_t(i)];
        if (name.empty()) continue;
        if (pseudo) {
            if (Excluded(excluded, type.market & 0xF)) continue;
        } else if (type.count <= 0 || Excluded(excluded, type.market)) {
            continue;
        }
        if (id == 0) continue;
        const bool checked = pseudo ? (selected & 0xFF) == (type.market & 0xFF) : selected == int(type.market);
        menu->appendMenu(plat::MF_STRING | (checked ? plat::MF_CHECKED : 0u), id, name);
        if (commands && !pseudo) (*commands)[id] = type.market;
        ++appended;
    }
    return appended > 0 ? 1 : 0;
}

int ShowMarketMenu(int kind, int x, int y, plat::Window* frame, const std::vector<int>& markets,
                   const std::vector<int>* excluded, const std::string& text)
{
    formula::FormulaParamInfo record;
    if (auto* child = dynamic_cast<PageFrame*>(frame))
        if (CViewCutPage* page = child->GetActivePage()) record = *page->GetCurrentCode();
    plat::Menu menu;
    const int selected = (RequestClassBits(record) & kSourceClassMask) == kSourceMarket ? int(record.market) : -1;
    bool marketEntries = false;
    for (int market : markets) {
        plat::Menu part;
        if (!FillMarketTypeMenu(&part, std::uint16_t(market), selected, excluded, 0, nullptr)) continue;
        if (marketEntries) menu.appendSeparator();
        for (const auto& item : part.items()) menu.appendMenu(item.flags, item.id, item.text);
        marketEntries = true;
    }
    std::uint32_t base = 0;
    std::string title;
    if (kind == 0x300) {
        base = kBlockMenuUserBase;
        title = "自定义板块";
    } else if (kind == 0x200) {
        base = kBlockMenuSystemBase;
        title = text.empty() ? std::string("查看系统板块") : text;
    }
    std::string marked;
    if (RequestClassBits(record) == 0x8200 || RequestClassBits(record) == 0x8300) marked = record.GetName();
    if (base != 0) {
        if (marketEntries) menu.appendMenu(plat::MF_SEPARATOR | plat::MF_MENUBARBREAK);
        FillBlockMenu(nullptr, &menu, base, kBlockMenuKind, marked.c_str(), 1, title, "block.def");
        if (menu.getMenuItemCount() > 1) menu.deleteMenu(0, plat::MF_BYPOSITION);
    }
    menu.trackPopupMenu(plat::TPM_RIGHTBUTTON, x, y, frame);
    return 1;
}

std::vector<std::pair<int, RankingMenuItem>> ReadRankingMenuItems(int* keyCount)
{
    std::vector<std::pair<int, RankingMenuItem>> items;
    if (keyCount) *keyCount = 0;
    CPublicData* data = GetPublicData();
    const std::string profile = CPublicData::MainProfilePath();
    if (!data || profile.empty()) return items;
    std::vector<std::string> keys;
    data->GetSectionKeys(kRankingSection, &keys, profile);
    if (keyCount) *keyCount = int(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        std::uint8_t block[kRankingBlockSize] = {};
        if (IniReadHexBlock(kRankingSection, keys[k], block, sizeof block, profile) <= 0) continue;
        RankingMenuItem item;
        std::memcpy(&item.columnId, block, 4);
        std::memcpy(&item.descendingCommand, block + 4, 4);
        std::memcpy(&item.ascendingCommand, block + 8, 4);
        item.descendingTitle = TitleOf(block + 12);
        item.ascendingTitle = TitleOf(block + 12 + kRankingTitleBytes);
        items.emplace_back(int(k), std::move(item));
    }
    return items;
}

int BuildRankingMenu(int x, int y, plat::Window* frame, plat::CmdUi* update)
{
    int column = -1;
    bool descending = false;
    if (auto* child = dynamic_cast<PageFrame*>(frame)) {
        CViewCutPage* page = child->GetActivePage();
        if (!page) return 0;
        if (CTableBaseWnd* host = page->GetHostedTable())
            if (CKtGridTable* grid = host->GetGrid()) {
                column = grid->GetSortField();
                descending = !grid->sorting.ascending;
            }
    }
    int keyCount = 0;
    const auto items = ReadRankingMenuItems(&keyCount);
    const auto label = [](int number, const std::string& title) {
        char head[16];
        std::snprintf(head, sizeof head, "%i、", number);
        return std::string(head) + title;
    };
    if (update) {
        plat::Menu* menu = update->menu();
        if (!menu) return 0;
        for (int i = 0; i < std::max(keyCount, 1); ++i) menu->deleteMenu(update->id() + std::uint32_t(i), 0);
        if (keyCount == 0) return 0;
        int position = update->index();
        int number = 0;
        for (const auto& [key, item] : items) {
            const std::uint32_t breakFlag = key != 0 && key % kRankingColumnBreak == 0 ? plat::MF_MENUBREAK : 0u;
            const struct {
                std::int32_t command;
                const std::string& title;
                bool check;
            } entries[] = {{item.descendingCommand, item.descendingTitle, column == item.columnId && descending},
                           {item.ascendingCommand, item.ascendingTitle, column == item.columnId && !descending}};
            for (const auto& e : entries) {
                if (e.command == 0) continue;
                menu->insertMenu(std::uint32_t(position), plat::MF_BYPOSITION | plat::MF_STRING | breakFlag |
                                 (e.check ? plat::MF_CHECKED : 0u), std::uint32_t(e.command), label(++number, e.title));
                ++position;
            }
        }
        if (!items.empty() && position > update->index()) {
            menu->insertMenu(std::uint32_t(position - 1), plat::MF_BYPOSITION | plat::MF_SEPARATOR);
            ++position;
        }
        update->setIndex(position - 1);
        update->setIndexLimit(menu->getMenuItemCount());
        return 1;
    }
    plat::Menu menu;
    int number = 0;
    for (const auto& [key, item] : items) {
        if (item.descendingCommand != 0) {
            const std::uint32_t bar = key != 0 && key % kRankingBarBreak == 0 ? plat::MF_MENUBARBREAK | plat::MF_MENUBREAK : 0u;
            const bool check = column == item.columnId && descending;
            menu.appendMenu(plat::MF_STRING | bar | (check ? plat::MF_CHECKED : 0u), std::uint32_t(item.descendingCommand),
                            label(++number, item.descendingTitle));
        }
        if (item.ascendingCommand != 0) {
            const std::uint32_t brk = key != 0 && key % kRankingColumnBreak == 0 ? plat::MF_MENUBREAK : 0u;
            const bool check = column == item.columnId && !descending;
            menu.appendMenu(plat::MF_STRING | brk | (check ? plat::MF_CHECKED : 0u), std::uint32_t(item.ascendingCommand),
                            label(++number, item.ascendingTitle));
        }
    }
    menu.trackPopupMenu(plat::TPM_RIGHTBUTTON, x, y, frame);
    return 1;
}
