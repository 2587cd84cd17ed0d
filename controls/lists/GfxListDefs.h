// The report list's column and style flags, its owner messages and the records it hands over:
// the owner's column description and the cell-information request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {
class Dc;
class Font;
}

// Column flags (a column definition's dwData; the owner's ColParam::columnFlags).
inline constexpr int GFXC_DROPLIST = 0x001;
inline constexpr int GFXC_DROPDOWN = 0x002;
inline constexpr int GFXC_EDIT = 0x004;
inline constexpr int GFXC_NUMERIC = 0x008;
inline constexpr int GFXC_CURRENCY = 0x010;
inline constexpr int GFXC_SORTABLE = 0x020;
inline constexpr int GFXC_IMAGE = 0x040;
inline constexpr int GFXC_NOSORTMARK = 0x080;
inline constexpr int GFXC_FIXEDWIDTH = 0x100;
inline constexpr int GFXC_HEADERIMAGE = 0x200;

// Style flags of the list.
inline constexpr std::uint32_t GFXS_FULLROWFILL = 0x0001;
inline constexpr std::uint32_t GFXS_VERTGRID = 0x0002;
inline constexpr std::uint32_t GFXS_HORZGRID = 0x0004;
inline constexpr std::uint32_t GFXS_AUTOSORT = 0x0008;
inline constexpr std::uint32_t GFXS_CELLINFO = 0x0010;
inline constexpr std::uint32_t GFXS_IMAGECOLUMNS = 0x0020;
inline constexpr std::uint32_t GFXS_MULTIEDIT = 0x0040;
inline constexpr std::uint32_t GFXS_ROWDIVIDER = 0x0080;
inline constexpr std::uint32_t GFXS_CELLTIPS = 0x0100;
inline constexpr std::uint32_t GFXS_ROWINFO = 0x0200;
inline constexpr std::uint32_t GFXS_RETURNNOTIFY = 0x0800;
inline constexpr std::uint32_t GFXS_RETURNEDIT = 0x1000;
inline constexpr std::uint32_t GFXS_SCROLLBARS = 0x2000;
inline constexpr std::uint32_t GFXS_FOCUSCELL = 0x4000;
inline constexpr std::uint32_t kGfxDefaultStyle = 0x793F;

// Messages to the owner (WM_USER + 1) and to the list from its editors (WM_USER + 3).
inline constexpr plat::MsgId GFXM_CELLINFO = 0x401;
inline constexpr plat::MsgId GFXM_EDITNAV = 0x403;

// The report list's commands: the header menu's two sorts and the two column dialogs.
inline constexpr std::uint32_t ID_GFX_FORMAT_COLUMN = 32801;
inline constexpr std::uint32_t ID_GFX_CUSTOMIZE_COLUMNS = 32802;
inline constexpr std::uint32_t ID_GFX_SORT_ASCENDING = 32803;
inline constexpr std::uint32_t ID_GFX_SORT_DESCENDING = 32804;

// GFXM_EDITNAV: wParam the key, lParam the editor's cell.
inline constexpr int kGfxNavTab = 0;
inline constexpr int kGfxNavBackTab = 1;
inline constexpr int kGfxNavLeft = 2;
inline constexpr int kGfxNavRight = 3;
inline constexpr int kGfxNavUp = 4;
inline constexpr int kGfxNavDown = 5;
struct GfxEditNavCell {
    int row = 0;
    int column = 0;
};

// Kinds of a cell-information request.
inline constexpr int LXHDREX_FORMAT = 0;
inline constexpr int LXHDREX_CHOICES = 1;
inline constexpr int LXHDREX_COMMIT = 2;
inline constexpr int LXHDREX_DIVIDER = 3;

// Answer flags.
inline constexpr int LXHDREX_BOLD = 0x01;
inline constexpr int LXHDREX_ITALIC = 0x02;
inline constexpr int LXHDREX_UNDERLINE = 0x04;
inline constexpr int LXHDREX_FONT = 0x08;
inline constexpr int LXHDREX_TEXTCOLOR = 0x10;
inline constexpr int LXHDREX_FILLEMPTY = 0x100;

// The owner's description of one column, handed to SetupList.
struct ColParam {
    std::string heading;
    int align = 0;  // 0 left, 1 right, 2 centre
    int width = 0;
    int columnFlags = 0;
};

// A cell-information request: the list fills it, the owner answers in it.
struct LXHDREX {
    virtual ~LXHDREX() = default;
    int kind = -1;
    int ctrlId = -1;
    int row = 0;
    int columnId = 0;
    std::uintptr_t itemData = 0;
    int sizeHint = 0;  // 128 in choice requests
    int flags = 0;
    plat::Color color = 0;
    plat::Color color2 = 0;             // not read by the list
    const plat::Font* font = nullptr;   // with LXHDREX_FONT; the owner keeps the font
    std::string text;
    std::vector<std::string>* choices = nullptr;
};

// A row-divider request: the row's device context and rectangle besides.
struct LXHDREX_DIV : LXHDREX {
    explicit LXHDREX_DIV(const LXHDREX& from)
    {
        kind = from.kind;
        ctrlId = from.ctrlId;
        row = from.row;
        columnId = from.columnId;
        itemData = from.itemData;
    }
    plat::Dc* dc = nullptr;
    plat::Rect rect;
};
