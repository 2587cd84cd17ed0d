// The report list's in-place text editor: a one-line rich edit over a cell that commits its
// text to the list when it is left, cancels with Escape and moves on with Tab and the arrows.
#pragma once

#include <string>

#include "controls/lists/GfxEditorSupport.h"
#include "platform/controls/RichEdit.h"

class CGfxInEdit : public plat::RichEdit {
public:
    CGfxInEdit(int row, int column, const std::string& initialText, bool caretAtMouse);

    // Over the cell of the list (parent client coordinates); the list's font and the text,
    // focused, all selected. Heap objects only: the editor deletes itself when its window goes.
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& list, std::uint32_t id,
                const plat::Font& listFont);
    // Sends the new text to the list unless it is the initial one (null text when cancelled).
    void EndEdit();
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    bool IsEnded() const { return m_bEnded; }

    bool preTranslateMessage(plat::Msg& msg) override;
    // The context menu at a screen point: undo, cut, copy, paste.
    void ShowEditMenu(plat::Point screen) { GfxShowEditMenu(*this, screen); }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onKillFocus(plat::WindowId next) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onNcDestroy() override;

private:
    // Commits, goes, and has the list open the next editor in that direction.
    void Navigate(int direction);
    // Destroyed once the handler that ended it has returned; hidden and deaf until then.
    void Close();
    void WidenToText();

    std::string m_strInitText;
    bool m_bCaretAtMouse = false;
    int m_nRow = 0;
    int m_nColumn = 0;
    int m_nCancelled = 0;
    bool m_bEnded = false;
    plat::WindowId m_list = 0;
    plat::Font m_listFont;
};
