// The editor's completion pop-up: the system functions that fit the word being typed, every
// function with its description, or the output lines of "FORMULA."; a pick sends the editor
// the entry's name.
#pragma once

#include "platform/controls/ListView.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

namespace formula {

class CMapVariabile;
class CValue;

// Characters of a GBK text: a byte of 0x80 or above starts a two-byte character; 0 for null.
int CountMbcsChars(const char* gbk);

// The insertion record of WM_USER+103 (on the sender's stack, in-process only, so not packed):
// the caret offset from the start of the inserted text (the completion list: the name's length),
// and the text (a std::string) or, for a formula body, the formula.
struct InsertTextInfo {
    int16_t caretOffset = 0;
    void* data = nullptr;
};
inline constexpr plat::MsgId kMsgInsertText = plat::WM_USER + 103;
inline constexpr plat::WParam kInsertFormulaBody = 0x800000;

class COnlineList : public plat::Window {
public:
    COnlineList() = default;
    ~COnlineList() override;

    // A pop-up of that size owned by the editor, which gets the picks.
    bool Create(plat::Window& editor, int cx, int cy);
    void SetFunctions(const CMapVariabile* functions) { m_functions = functions; }
    // Fills the list for a word and the character range a pick replaces; an empty word lists
    // every function unless noList is set. The number of entries.
    int Fill(const std::string& word, int start, int end, int noList);
    int Count() const { return m_list.exists() ? m_list.getItemCount() : 0; }
    int Selected() const;
    std::string SelectedName() const;
    // The keys the editor hands on while the list shows: the arrows and paging move the
    // selection, Enter picks, Esc, Left and Right hide. True when the key was used.
    bool OnKey(uint32_t vk);
    // Sends the editor the selected entry's name (a function's in place of the word's range).
    bool Pick();

protected:
    void onSize(uint32_t type, int cx, int cy) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void Select(int index);
    void Add(const std::string& text, const CValue* value);
    plat::Window* m_editor = nullptr;
    const CMapVariabile* m_functions = nullptr;
    plat::ListView m_list;
    int m_start = 0;
    int m_end = 0;
};

} // namespace formula
