// The line format of the state picture, shared by its writers.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/WindowList.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class CKtGridCtrl;
namespace plat {
class Font;
}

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
// StateStringWidth with the cell's font given.
int StateStringWidth(CKtGridCtrl& grid, int row, int col, const plat::Font* font, const std::string& text);
// The title a column's header draws (its column's title, else the header cell's text; a report's
// result columns leave the cell empty); empty for a grid without a header row.
std::string StateHeaderTitle(CKtGridCtrl& grid, int col);
// Every column's StateHeaderTitle, joined by "|".
std::string StateHeaderTitles(CKtGridCtrl& grid);
