// The report list's in-place combo: a field (editable or not), a drop button and a drop list
// over a cell; it commits the text to the list when it is left and moves on with Tab and the
// arrows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/lists/GfxInComboEdit.h"
#include "controls/lists/GfxInComboList.h"
#include "controls/lists/GfxInComboStatic.h"
#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

class CGfxInCombo : public plat::Window {
public:
    CGfxInCombo(int row, int column, const std::string& initialText, std::unique_ptr<std::vector<std::string>> choices,
                bool editable, bool caretAtMouse);
    ~CGfxInCombo() override;

    // Over the cell of the list (its client coordinates). Heap objects only: the combo
    // deletes itself when its window goes.
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& list, std::uint32_t id);
    // Before Create: the font of field and drop list (else the list's), the text colour.
    void SetComboFont(const plat::Font& font)
    {
        m_font = font;
        m_bHasFont = true;
    }
    void SetTextColor(plat::Color c) { m_crText = c; }
    bool m_bFlat = true;
    bool m_bCompletion = true;

    int SelectChoice(int index);
    int FindChoiceExact(int start, const std::string& text) const;
    int FindChoicePrefix(int start, const std::string& text) const;
    // The choice (from the current one on, wrapping) whose first character is c; it becomes
    // current. Empty when none.
    std::string FindChoiceByInitial(char32_t c);
    // Sends the text (the field's when null) unless it is the initial one.
    void EndEdit(const std::string* text);
    // Commits, goes, and has the list open the next editor in that direction.
    void NavigateFromEditor(int direction);
    void OpenDropList(plat::Point p);
    // Hidden at once, destroyed once the handler that ended it has returned.
    void Close();

    bool IsEnded() const { return m_bEnded; }
    bool IsEditable() const { return m_bEditable; }
    int GetCurrent() const { return m_nCurrent; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    std::string GetFieldText() const;
    void SetFieldText(const std::string& text);
    const std::vector<std::string>* GetChoices() const { return m_pChoices.get(); }
    bool IsDropped() const { return m_list.exists(); }
    CGfxInComboList& GetDropList() { return m_list; }
    CGfxInComboEdit& GetEditField() { return m_edit; }
    // Whether a window is one of the combo's children or its drop list.
    bool OwnsWindow(plat::WindowId window) const;
    plat::WindowId GetListWindow() const { return m_listWindow; }
    void RepaintButton();
    void SetCancelled() { m_nCancelled = 1; }
    void FocusList();

    bool preTranslateMessage(plat::Msg& msg) override;

protected:
    void onPaint(plat::Dc& dc) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onSetFocus(plat::WindowId previous) override;
    void onKillFocus(plat::WindowId next) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onNcDestroy() override;

private:
    plat::Rect FieldRect() const;
    plat::Rect ButtonRect() const;
    int DropHeight() const;

    plat::Font m_font;
    bool m_bHasFont = false;
    bool m_bCaretAtMouse = false;
    int m_nCurrent = -1;
    bool m_bEditable = false;
    int m_nButtonWidth = 0;
    int m_nRow = 0;
    int m_nColumn = 0;
    std::string m_strInitText;
    int m_nCancelled = 0;
    std::unique_ptr<std::vector<std::string>> m_pChoices;
    CGfxInComboEdit m_edit;
    CGfxInComboStatic m_static;
    CGfxInComboList m_list;
    plat::Color m_crText;
    bool m_bEnded = false;
    plat::WindowId m_listWindow = 0;  // the report list
};
