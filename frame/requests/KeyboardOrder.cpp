#include "frame/requests/KeyboardOrder.h"

#include "common/settings/FilterMenuPath.h"
#include "common/FolderBuilder.h"
#include "common/MarketFilter.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "platform/base/Profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Types never listed when they are not a table's first.
constexpr std::uint16_t kUnlistedTypes[] = {0x210C, 0x210B, 0x2302, 0x2303, 0x510B, 0x5903, 0x5207, 0x5403};
constexpr std::uint16_t kCategory1000Bit = 0x1000;
constexpr std::uint16_t kCategory5000 = 0x5000;
constexpr std::uint16_t kKeyCategoryMask = 0xF000;

std::string KeyboardOrderTypeKey(std::uint16_t type)
{
    char text[8];
    std::snprintf(text, sizeof text, "%X", unsigned(type));
    return text;
}

// The hexadecimal market words of the main market menu (zero words skipped).
std::vector<std::uint16_t> KeyboardOrderMenuTypes()
{
    std::vector<std::uint16_t> out;
    CPublicData* data = GetPublicData();
    if (!data) return out;
    std::vector<std::string> keys;
    data->GetSectionKeys(kFilterMarketSection, &keys, GetFilterMenuCfgPath());
    for (const std::string& key : keys) {
        const auto word = std::uint16_t(std::strtoul(key.c_str(), nullptr, 16));
        if (word != 0) out.push_back(word);
    }
    return out;
}

} // namespace

void CollectMarketTypePositions(KeyboardPositionList& positions, CKtBourseInfo* table, plat::profile::Document& file,
                                const std::string& section, KeyboardAssignedMap& assigned,
                                const KeyboardOrderMap& order, const std::vector<std::uint16_t>& menuTypes)
{
    if (!table) return;
    const MarketRecord& record = table->record();
    const int count = std::clamp<int>(record.typeCount, 0, MarketRecord::kTypeSlots);
    if (count == 0) return;
    // The second type to the last, then the first.
    std::vector<int> walk;
    for (int i = 1; i < count; ++i) walk.push_back(i);
    walk.push_back(0);
    for (int i : walk) {
        const MarketTypeEntry& type = record.types[std::size_t(i)];
        const bool first = i == 0;
        if (!first && type.count <= 0) continue;
        if (IsMarketViewRestricted(type.market)) continue;
        if (std::find(menuTypes.begin(), menuTypes.end(), type.market) != menuTypes.end()) continue;
        if (IsMarketFiltered(type.market, "")) continue;
        if (!first && std::find(std::begin(kUnlistedTypes), std::end(kUnlistedTypes), type.market) != std::end(kUnlistedTypes))
            continue;
        auto position = std::make_unique<KtStockPosition>();
        position->first = type.first;
        position->count = type.count;
        position->marketType = type.market;
        position->bourse = table;
        positions.emplace_back();
        const std::string key = KeyboardOrderTypeKey(type.market);
        const auto found = order.find(key);
        if (found != order.end() && assigned.find(found->second) == assigned.end()) {
            assigned[found->second] = std::move(position);
            continue;
        }
        positions.back() = std::move(position);
        if (!first || !type.name.empty()) file.writeString(section, std::string_view(key), std::string_view(type.name));
    }
}

KeyboardPositionList BuildKeyboardOrderList()
{
    const std::vector<std::uint16_t> menuTypes = KeyboardOrderMenuTypes();
    const std::string path = GetUserDataPath(kFolderSetting) + kKeyboardOrderFile;
    CPublicData* data = GetPublicData();
    const std::string section = data ? data->GetPageStyleName() : std::string();
    KeyboardOrderMap order;
    order.reserve(10);
    if (data) {
        std::vector<std::string> keys;
        data->GetSectionKeys(section.c_str(), &keys, path);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string value;
            if (data->ReadIniString(section, keys[i], value, path) && !value.empty()) order.emplace(keys[i], int(i));
        }
    }
    KeyboardPositionList positions;
    KeyboardAssignedMap assigned;
    assigned.reserve(10);
    // The keys the tables add, in one rewrite of the file (a first start adds one per type).
    plat::profile::Document file;
    const bool loaded = file.load(path);
    for (CKtBourseInfo* table : AllBourses()) {
        if (!table) continue;
        const std::uint16_t word = table->record().market ? table->record().market : table->classWord();
        // The stock exchanges themselves stay in: without them no typed share code is found.
        const bool stockCategory = (word & kKeyCategoryMask) == kCategory1000Bit;
        if (!stockCategory && (word & kCategory1000Bit) && (word & kCategory5000) != kCategory5000) continue;
        CollectMarketTypePositions(positions, table, file, section, assigned, order, menuTypes);
    }
    if (loaded) file.save();
    KeyboardPositionList list;
    const int n = int(positions.size());
    for (int j = 0; j < n; ++j) {
        if (auto it = assigned.find(j); it != assigned.end()) {
            list.push_back(std::move(it->second));
            assigned.erase(it);
        } else if (positions[std::size_t(j)]) {
            list.push_back(std::move(positions[std::size_t(j)]));
        }
    }
    for (auto& left : positions)
        if (left) list.push_back(std::move(left));
    // Entries placed at N or beyond keep the order of their indices.
    std::vector<int> rest;
    for (const auto& entry : assigned) rest.push_back(entry.first);
    std::sort(rest.begin(), rest.end());
    for (int index : rest) list.push_back(std::move(assigned[index]));
    return list;
}

void LoadKeyboardOrder()
{
    CApiCompile* api = ApiCompileInstance();
    if (!api || !api->TryLoadCompiler()) return;
    KeyboardPositionList list = BuildKeyboardOrderList();
    std::vector<KtStockPosition*> shown;
    for (const auto& p : list) shown.push_back(p.get());
    ExpressRequest request;
    request.kind = kExpressKindKeyboardOrder;
    request.data = &shown;
    api->OpenExpress(kExpressCodeKeyboardOrder, &request);
    // The lookup copied the list; the records go with `list`.
}
