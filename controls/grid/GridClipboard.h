// A grid's clipboard: the focus row's instrument copied, the selected cells cut, text pasted
// into the editable cells, and whether each can be done now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKtGridCtrl;

class GridClipboard {
public:
    explicit GridClipboard(CKtGridCtrl& grid) : m_grid(grid) {}
    GridClipboard(const GridClipboard&) = delete;
    GridClipboard& operator=(const GridClipboard&) = delete;

    // The focus row's instrument record (market word, then the 6 code bytes); empty when
    // there is no focus row record.
    std::vector<std::uint8_t> FocusRecord();
    // The selected editable cells emptied.
    void CutSelected();
    // Fields split at tabs, commas and line ends into the editable cells from the cell on;
    // false when that cell can't take them.
    bool Paste(int row, int col, const std::string& text);
    // The edit commands: the focus row's record to the clipboard, then the cut; the
    // clipboard's text at the focus cell.
    void Copy();
    void Cut();
    void PasteAtFocus();
    bool CanCopy();
    bool CanCut();
    bool CanPaste();

private:
    CKtGridCtrl& m_grid;
};
