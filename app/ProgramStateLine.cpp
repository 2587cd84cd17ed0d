#include "app/ProgramStateLine.h"

#include "common/settings/PublicData.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/base/NumberText.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Font.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace {

// More than the grid's margins around a cell's text.
constexpr int kCellMarginsRoom = 8;

// The widths measured in one font, by the kind of measure and the text; a font whose
// description changed starts again.
struct FontWidths {
    plat::LogFont font;
    std::unordered_map<std::string, int> widths;
    // Each printable ASCII character's advance, once asked.
    std::array<int, 95> ascii {};
    bool asciiKnown = false;
};

FontWidths& WidthsOf(const plat::Font* font)
{
    static std::unordered_map<const plat::Font*, FontWidths> fonts;
    FontWidths& known = fonts[font];
    if (font && !(known.font == font->logFont())) {
        known.widths.clear();
        known.asciiKnown = false;
        known.font = font->logFont();
    }
    return known;
}

template <class Measure>
int RememberedWidth(const plat::Font* font, char kind, const std::string& text, Measure measure)
{
    FontWidths& known = WidthsOf(font);
    // The texts of a day's pushes are many: a full memory starts again.
    if (known.widths.size() > 20000) known.widths.clear();
    std::string key;
    key.reserve(text.size() + 1);
    key += kind;
    key += text;
    if (const auto found = known.widths.find(key); found != known.widths.end()) return found->second;
    const int width = measure();
    known.widths.emplace(std::move(key), width);
    return width;
}

// The top-level windows listed for the picture being taken, while one is.
int g_pictureScopes = 0;
bool g_topLevelsListed = false;
std::vector<plat::WindowId> g_topLevels;

} // namespace

StatePictureScope::StatePictureScope()
{
    if (g_pictureScopes++ == 0) g_topLevelsListed = false;
}

StatePictureScope::~StatePictureScope()
{
    if (--g_pictureScopes == 0) g_topLevelsListed = false;
}

std::vector<plat::WindowId> StateTopLevelWindows()
{
    if (g_pictureScopes == 0) return plat::topLevelWindows();
    if (!g_topLevelsListed) {
        g_topLevels = plat::topLevelWindows();
        g_topLevelsListed = true;
    }
    return g_topLevels;
}

void AddStateLine(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += '=';
    const std::size_t from = out.size();
    out += value;
    for (std::size_t at = from; at < out.size(); ++at)
        if (out[at] == '\n' || out[at] == '\r') out[at] = ' ';
    out += '\n';
}

std::string StateColourName(plat::Color colour)
{
    if (CPublicData* data = GetPublicData())
        for (const char* name : {"上涨", "下跌", "平盘"})
            if (const ColorProperty* entry = data->FindColorEntry(name); entry && entry->crColor == colour) return name;
    char hex[16];
    plat::formatC(hex, sizeof hex, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return hex;
}

const std::string& StateClassName(const std::type_info& type)
{
    static std::unordered_map<std::type_index, std::string> names;
    if (const auto found = names.find(type); found != names.end()) return found->second;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return names.emplace(type, status == 0 && name ? std::string(name.get()) : std::string(type.name())).first->second;
}

std::string StateRectText(const plat::Rect& r)
{
    return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.width()) + ',' +
           std::to_string(r.height());
}

int StateCellTextWidth(CKtGridCtrl& grid, int row, int col)
{
    return RememberedWidth(grid.GetCellFont(row, col), 'c', grid.GetDisplayText(row, col), [&] {
        plat::Dc dc;
        return grid.cellPainter.GetTextExtent(row, col, &dc).cx;
    });
}

bool StateCellTextCut(CKtGridCtrl& grid, int row, int col)
{
    const plat::Font* font = grid.GetCellFont(row, col);
    const int room = grid.sizes.GetColumnWidth(col);
    if (font) {
        // A text of printable ASCII characters whose advances, each a pixel wider, and room for
        // the cell's margins fit is not cut: no need to measure it (prices change with each push).
        FontWidths& known = WidthsOf(font);
        if (!known.asciiKnown) {
            plat::Dc dc;
            plat::FontSelect selected(dc, font);
            known.asciiKnown = dc.getCharWidth(U' ', U'~', known.ascii.data());
        }
        const std::string text = grid.GetDisplayText(row, col);
        int bound = kCellMarginsRoom;
        for (const char c : text) {
            if (!known.asciiKnown || c < ' ' || c > '~') {
                bound = -1;
                break;
            }
            bound += known.ascii[std::size_t(c - ' ')] + 1;
        }
        if (bound >= 0 && bound <= room) return false;
    }
    return StateCellTextWidth(grid, row, col) > room;
}

int StateStringWidth(CKtGridCtrl& grid, int row, int col, const std::string& text)
{
    return RememberedWidth(grid.GetCellFont(row, col), 's', text,
                           [&] { return grid.cellPainter.GetStringExtent(row, col, text, nullptr).cx; });
}
