// The one-line editor a grid opens over a cell: it grows while the user types and reports the
// text and the key that ended the edit to its owner once, then closes and deletes itself.
#pragma once

#include <cstdint>
#include <string>

#include "controls/OstEdit.h"
#include "controls/grid/GridItemInfo.h"
#include "platform/ui/Window.h"

// The end-of-edit code of the grid and its editor (the narrow form of the list views' code).
inline constexpr int kGridEndLabelEdit = -106;
// The mask the end-of-edit record carries: text and data word valid.
inline constexpr std::int32_t kInPlaceEditMask = 5;
// A first key of VK_LBUTTON: the edit was started by a mouse click.
inline constexpr std::uint32_t kEditByClick = 0x01;

// What the owner receives with WM_NOTIFY; valid only during the send.
struct InPlaceEditNotify {
    plat::NotifyHeader hdr;
    GridItemInfo item;
};

// A window that lends the editor the font of the cell it opens over (the grids).
class InPlaceEditHost {
public:
    virtual const plat::Font* GetCellFont(int row, int col) = 0;

protected:
    ~InPlaceEditHost() = default;
};

// The keyboard lookup's form of the editor: it lives as long as its parent, passes the keys it
// does not edit with to the parent and keeps the text it held when Enter was last handled.
struct InPlaceLookupMode {};
// The message the lookup form sends its parent: wParam the key, lParam the editor.
inline constexpr plat::MsgId kMsgLookupEditKey = plat::WM_USER + 10;

class CInPlaceEdit : public COstEdit {
public:
    // Creates the window at once (parent client coordinates); without a window nothing else
    // happens. Heap objects only: the editor deletes itself when its window is gone.
    CInPlaceEdit(plat::Window* parent, const plat::Rect& rect, std::uint32_t style, std::uint32_t id, int row,
                 int col, const std::string& initialText, std::uint32_t firstKey);
    // The lookup form: a child window with the given styles, no text, no limit of its own.
    CInPlaceEdit(plat::Window& parent, const plat::Rect& rect, std::uint32_t style, std::uint32_t exStyle,
                 std::uint32_t id, InPlaceLookupMode);
    ~CInPlaceEdit() override;

    bool IsLookupMode() const { return m_bLookup; }
    // The text the lookup form held when Enter was last handled.
    const std::string& CommittedText() const { return m_sCommitted; }
    void SetCommittedText(const std::string& text) { m_sCommitted = text; }
    // Where an empty lookup form sends the focus on Backspace (after hiding its parent).
    void SetReturnWindow(plat::WindowId window) { m_returnWindow = window; }

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    std::uint32_t GetLastKey() const { return m_nLastChar; }
    bool ExitsOnArrows() const { return m_bExitOnArrows; }

    bool preTranslateMessage(plat::Msg& msg) override;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onKeyUp(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onKillFocus(plat::WindowId next) override;
    std::uint32_t onGetDlgCode() override;
    void onNcDestroy() override;

private:
    void EndEdit();
    void GrowToText();
    void FocusParent();

    int m_nRow = 0;
    int m_nColumn = 0;
    std::string m_sInitText;
    std::uint32_t m_nLastChar = 0;
    bool m_bExitOnArrows = true;
    bool m_bEnded = false;
    bool m_bKeyTyped = false;  // the key-down's edit took the character that follows
    plat::WindowId m_parent = 0;
    bool m_bLookup = false;
    bool m_bDropReturnChar = false; // the character of an Enter the lookup form passed on
    std::string m_sCommitted;
    plat::WindowId m_returnWindow = 0;

    void LookupKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags);
};
