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
#include <optional>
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

// The cell's shown text (in the cell's font) as wide as the grid measures it.
int CellTextWidth(CKtGridCtrl& grid, int row, int col, const plat::Font* font, const std::string& text)
{
    return RememberedWidth(font, 'c', text, [&] {
        plat::Dc dc;
        return grid.cellPainter.GetTextExtent(row, col, &dc).cx;
    });
}

// The top-level windows listed for the picture being taken, while one is.
int g_pictureScopes = 0;
bool g_topLevelsListed = false;
std::vector<plat::WindowId> g_topLevels;
// The sign colours (none when the settings lack one) looked up for the picture being taken.
constexpr std::array<const char*, 3> kSignColourNames = {"上涨", "下跌", "平盘"};
std::array<std::optional<plat::Color>, 3> g_signColours;
bool g_signColoursListed = false;

} // namespace

StatePictureScope::StatePictureScope()
{
    if (g_pictureScopes++ == 0) g_topLevelsListed = g_signColoursListed = false;
}

StatePictureScope::~StatePictureScope()
{
    if (--g_pictureScopes == 0) g_topLevelsListed = g_signColoursListed = false;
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
    // Most values hold no line break: two quick scans tell, before a look at each character.
    const bool breaks = value.find('\n') != std::string_view::npos || value.find('\r') != std::string_view::npos;
    out += value;
    if (breaks)
        for (std::size_t at = from; at < out.size(); ++at)
            if (out[at] == '\n' || out[at] == '\r') out[at] = ' ';
    out += '\n';
}

std::string StateColourName(plat::Color colour)
{
    // A picture names some hundred cells' colours: the sign colours are looked up once for it.
    if (g_pictureScopes == 0 || !g_signColoursListed) {
        CPublicData* data = GetPublicData();
        for (std::size_t i = 0; i < kSignColourNames.size(); ++i) {
            const ColorProperty* entry = data ? data->FindColorEntry(kSignColourNames[i]) : nullptr;
            g_signColours[i] = entry ? std::optional<plat::Color>(entry->crColor) : std::nullopt;
        }
        g_signColoursListed = g_pictureScopes > 0;
    }
    for (std::size_t i = 0; i < kSignColourNames.size(); ++i)
        if (g_signColours[i] == colour) return kSignColourNames[i];
    char hex[16];
    plat::formatC(hex, sizeof hex, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return hex;
}

const std::string& StateClassName(const std::type_info& type)
{
    // By the type's record: a type_index hashes and compares the whole mangled name, and a
    // picture asks for some hundred names. A type with two records is named twice, alike.
    static std::unordered_map<const std::type_info*, std::string> names;
    if (const auto found = names.find(&type); found != names.end()) return found->second;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return names.emplace(&type, status == 0 && name ? std::string(name.get()) : std::string(type.name())).first->second;
}

std::string StateRectText(const plat::Rect& r)
{
    return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.width()) + ',' +
           std::to_string(r.height());
}

std::string StateHeaderTitle(CKtGridCtrl& grid, int col)
{
    return grid.GetFixedRowCount() > 0 ? grid.GetDisplayText(0, col) : std::string();
}

std::string StateHeaderTitles(CKtGridCtrl& grid)
{
    std::string titles;
    for (int col = 0; col < grid.GetColumnCount(); ++col) titles += (col ? "|" : "") + StateHeaderTitle(grid, col);
    return titles;
}

int StateCellTextWidth(CKtGridCtrl& grid, int row, int col)
{
    return CellTextWidth(grid, row, col, grid.GetCellFont(row, col), grid.GetDisplayText(row, col));
}

bool StateCellTextCut(CKtGridCtrl& grid, int row, int col, const plat::Font* font)
{
    return StateCellTextCut(grid, row, col, font, grid.GetDisplayText(row, col));
}

bool StateCellTextCut(CKtGridCtrl& grid, int row, int col, const plat::Font* font, const std::string& text)
{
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
        int bound = kCellMarginsRoom;
        for (const char c : text) {
            if (!known.asciiKnown || c < ' ' || c > '~') {
                bound = -1;
                break;
            }
            bound += known.ascii[std::size_t(c - ' ')] + 1;
        }
        if (bound >= 0 && bound <= room) return false;
        return CellTextWidth(grid, row, col, font, text) > room;
    }
    return StateCellTextWidth(grid, row, col) > room;
}

void StateCellCuts::Column(int col, const plat::Font* font, int room)
{
    if (col < 0) return;
    if (std::size_t(col) >= m_columns.size()) m_columns.resize(std::size_t(col) + 1);
    Look& look = m_columns[std::size_t(col)];
    if (look.rows.empty() || look.font != font || look.room != room || (font && !(look.description == font->logFont()))) {
        look.rows.assign(kPlaces, Kept {});
        look.font = font;
        look.room = room;
        look.description = font ? font->logFont() : plat::LogFont {};
    }
}

int StateStringWidth(CKtGridCtrl& grid, int row, int col, const std::string& text)
{
    return StateStringWidth(grid, row, col, grid.GetCellFont(row, col), text);
}

int StateStringWidth(CKtGridCtrl& grid, int row, int col, const plat::Font* font, const std::string& text)
{
    return RememberedWidth(font, 's', text,
                           [&] { return grid.cellPainter.GetStringExtent(row, col, text, nullptr).cx; });
}
