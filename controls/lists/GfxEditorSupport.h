// What the report list's in-place editors share: the notifications they send to their list and
// the edit menu of their rich edits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {
class Font;
class RichEdit;
class Window;
}

// The control id of every in-place editor of a report list (the combo's field is id + 1, its
// drop list id + 2).
inline constexpr std::uint32_t kGfxEditorId = 104;
// The combo's drop list tells the combo what was chosen: wParam the index, lParam the text
// (a const std::string*).
inline constexpr plat::MsgId GFXM_COMBOSELECT = 0x402;

// LVN_ENDLABELEDIT to the list with the cell and the new text (null: cancelled).
void GfxSendEndLabelEdit(plat::WindowId list, std::uint32_t editorId, int row, int column, const std::string* text);
// GFXM_EDITNAV to the list: the editing moves on from the cell just left.
void GfxSendEditNav(plat::WindowId list, int direction, int row, int column);
// NM_DBLCLK to the list's parent, as the list would send it.
void GfxSendListDblClk(plat::WindowId list);
// Posts a press and a release at the pointer to the editor, so its caret lands where the
// user clicked.
void GfxPlaceCaretAtMouse(plat::Window& editor);
// Colours all the text of a rich edit and what is typed into it (the selection is kept).
void GfxColourAllText(plat::RichEdit& edit, plat::Color color);
// One character as UTF-8.
std::string GfxUtf8Of(char32_t c);
// The width of a text in a font.
int GfxTextWidth(const plat::Font& font, const std::string& text);

// The rich edits' context menu: undo, cut, copy, paste, with the tool bar's images; the
// chosen command comes back to the edit as WM_COMMAND.
void GfxShowEditMenu(plat::RichEdit& edit, plat::Point screen);
// Carries out one of the edit menu's commands; false for any other id.
bool GfxEditMenuCommand(plat::RichEdit& edit, std::uint32_t id);
