// The editor's completion pop-up: the system functions whose names begin with the word being
// typed; a pick sends the editor an insertion of the function's call.
#pragma once

#include "platform/controls/ListView.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>

namespace formula {

class CMapVariabile;

// The insertion record of WM_USER+103 (on the sender's stack, in-process only, so not packed):
// the caret offset from the start of the inserted text, and the text (a std::string) or, for a
// formula body, the formula.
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
    // Fills the list for a word and the character range it covers (mode 0: every function);
    // the number of entries.
    int Fill(const std::string& word, int start, int end, int mode);
    int Count() const { return m_list.exists() ? m_list.getItemCount() : 0; }
    int Selected() const;
    std::string SelectedName() const;
    // The keys the editor hands on while the list shows: the arrows and paging move the
    // selection, Enter picks, Esc hides. True when the key was used.
    bool OnKey(uint32_t vk);
    // Sends the editor the selected function's call in place of the word's range.
    bool Pick();

protected:
    void onSize(uint32_t type, int cx, int cy) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void Select(int index);
    plat::Window* m_editor = nullptr;
    const CMapVariabile* m_functions = nullptr;
    plat::ListView m_list;
    int m_start = 0;
    int m_end = 0;
};

} // namespace formula
