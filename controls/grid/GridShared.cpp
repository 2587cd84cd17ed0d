// The state every grid of the process shares.
#include "controls/grid/GridShared.h"

#include "common/AppServices.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Cursor.h"

#include <unordered_set>
#include <vector>

namespace {

struct GridClassState {
    bool registered = false;
    std::uint32_t idCounter = 0;
    int bigFontOption = -1;
    int nameClickOption = -1;
    std::unordered_set<std::string> favouriteCodes;
    plat::Cursor arrow;
    plat::Bitmap sortArrows;  // empty when the resource cannot be loaded: no sort marks then
};

GridClassState& classState()
{
    static GridClassState state;
    return state;
}

constexpr const char* kGridRuntimeClass = "CKtGridCtrl";

// The header's sort arrows, up then down, drawn here rather than shipped.
plat::Image DrawSortArrows()
{
    plat::Bitmap bmp(2 * kSortArrowGlyph, kSortArrowGlyph);
    bmp.fill(0xFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 8 - y; x <= 7 + y; ++x) {
            bmp.setPixel(x, 4 + y, 0);
            bmp.setPixel(kSortArrowGlyph + x, 11 - y, 0);
        }
    return plat::Image(bmp);
}

// The grid is dynamically creatable from the start, before any grid exists.
const plat::ClassRegistration<plat::Window, CKtGridCtrl> g_registration(kGridRuntimeClass);

} // namespace

namespace gridshared {

bool RegisterGridClass()
{
    GridClassState& state = classState();
    if (state.registered) return true;
    // The window system here has no class table: "dynamically creatable" is a registry entry.
    if (!plat::ClassRegistry::contains<plat::Window>(kGridRuntimeClass))
        plat::ClassRegistry::add<plat::Window, CKtGridCtrl>(kGridRuntimeClass);
    if (!plat::resources::contains(plat::ResourceKind::Bitmap, kIdbSortArrows))
        plat::resources::addBitmap(kIdbSortArrows, DrawSortArrows);
    if (std::optional<plat::Image> arrows = plat::resources::bitmap(kIdbSortArrows))
        state.sortArrows = arrows->bitmap().clone();
    state.registered = true;
    return true;
}

const plat::Bitmap& SortArrowBitmap() { return classState().sortArrows; }

std::uint32_t GetClassIdCounter() { return classState().idCounter; }

std::uint32_t NextClassId() { return ++classState().idCounter; }

const plat::Cursor& ArrowCursor() { return classState().arrow; }

int GetBigFontOption(int value)
{
    GridClassState& state = classState();
    if (state.bigFontOption == -1) {
        AppServices* app = GetAppServices();
        const int read = app ? app->GetProfileInt(kBigFontKey, kBigFontKey, 0) : 0;
        state.bigFontOption = read == -1 ? 0 : read;
    } else if (value != 0) {
        state.bigFontOption = value;
        if (AppServices* app = GetAppServices()) app->WriteProfileInt(kBigFontKey, kBigFontKey, value);
    }
    return state.bigFontOption & static_cast<int>(kGridBigFont);
}

void RebuildFavouriteCodeMap()
{
    auto& codes = classState().favouriteCodes;
    codes.clear();
    CPublicData* pd = GetPublicData();
    std::string name = pd ? pd->GetFavouriteBlockName() : std::string();
    if (name.empty()) name = kFavouriteBlock;
    std::vector<StockUserInfo*> stocks;
    if (ReadBlockFile(&stocks, name, 0, nullptr, nullptr) <= 0) return;
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.insert(stock->key.codeText());
}

bool IsFavouriteCode(const std::string& code) { return classState().favouriteCodes.count(code) != 0; }

int& NameClickOption() { return classState().nameClickOption; }

void ResetSharedStateForTests()
{
    classState().bigFontOption = -1;
    classState().favouriteCodes.clear();
    classState().nameClickOption = -1;
}

} // namespace gridshared
