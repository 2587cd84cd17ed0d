// The line format of the state picture, shared by its writers.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/WindowList.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class CKtGridCtrl;

// One "key=value" line; a line break inside the value becomes a space, so it starts no new item.
void AddStateLine(std::string& out, std::string_view key, std::string_view value);

// A drawn colour by the name of the sign colour it is (上涨, 下跌, 平盘), else as "#bbggrr".
std::string StateColourName(plat::Color colour);

// A class's readable name ("formula::CDlgFormulaEdit"), demangled once for each class.
const std::string& StateClassName(const std::type_info& type);

// The program's top-level windows (plat::topLevelWindows): listed once for all the parts of a
// picture while a StatePictureScope lives, else anew at each call; so are the sign colours
// StateColourName names.
std::vector<plat::WindowId> StateTopLevelWindows();
class StatePictureScope {
public:
    StatePictureScope();
    ~StatePictureScope();
    StatePictureScope(const StatePictureScope&) = delete;
    StatePictureScope& operator=(const StatePictureScope&) = delete;
};

// "left,top,width,height".
std::string StateRectText(const plat::Rect& r);

// A grid cell's shown text as wide as the grid measures it (GetTextExtent), and a text in the
// cell's font (GetStringExtent): measured once for each font and text, for a picture every 10 ms
// would otherwise measure every shown cell again.
int StateCellTextWidth(CKtGridCtrl& grid, int row, int col);
int StateStringWidth(CKtGridCtrl& grid, int row, int col, const std::string& text);
// Whether a cell's shown text, in the cell's font (GetCellFont's, one for a column's body rows: a
// picture looks it up once for each column), is wider than its column (as StateCellTextWidth
// measures it); a short text of plain characters is known to fit without measuring it.
bool StateCellTextCut(CKtGridCtrl& grid, int row, int col, const plat::Font* font);
// The same with the cell's shown text given (GetDisplayText's).
bool StateCellTextCut(CKtGridCtrl& grid, int row, int col, const plat::Font* font, const std::string& text);
// Whether cells' texts are cut, kept by the cells' places: a cell whose text, font and column
// width are as they were when last asked is not measured or looked up again (a picture every
// 10 ms finds most of a table as it was). One for each kind of measure.
class StateCellCuts {
public:
    // Starts a picture's look at a column in a font and width: what was kept for it goes when
    // either changed, or the font's description did.
    void Column(int col, const plat::Font* font, int room);
    // The cut \p cut() finds for the text at the place, kept from the last time it held the text
    // in the column's font and width.
    template <class Cut>
    bool Find(int row, int col, const std::string& text, Cut&& cut)
    {
        // A place for each of as many rows as a window shows; rows a window apart share one,
        // and the answer is the text's in the column, wherever it stands.
        Kept& kept = m_columns[std::size_t(col)].rows[std::size_t(row) % kPlaces];
        if (!kept.known || kept.text != text) {
            kept.cut = cut();
            kept.text = text;
            kept.known = true;
        }
        return kept.cut;
    }

private:
    static constexpr std::size_t kPlaces = 256;
    struct Kept {
        std::string text;
        bool known = false;
        bool cut = false;
    };
    struct Look {
        const plat::Font* font = nullptr;
        plat::LogFont description;
        int room = -1;
        std::vector<Kept> rows;
    };
    std::vector<Look> m_columns;
};

// StateStringWidth with the cell's font given.
int StateStringWidth(CKtGridCtrl& grid, int row, int col, const plat::Font* font, const std::string& text);
// The title a column's header draws (its column's title, else the header cell's text; a report's
// result columns leave the cell empty); empty for a grid without a header row.
std::string StateHeaderTitle(CKtGridCtrl& grid, int col);
// Every column's StateHeaderTitle, joined by "|".
std::string StateHeaderTitles(CKtGridCtrl& grid);
