// The index-strip settings "指数条设置": the page period in seconds and four lists, one per slot
// of the strip, of the instruments of its pages in page order. So far its lists and their
// write-back on OK; the window that edits them comes with the settings dialogs.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <array>
#include <vector>

class CIndexStrip;

inline constexpr std::uint32_t kIndexUserDefTemplate = 10166;

class CDlgIndexUserDef {
public:
    static constexpr int kSlots = 4;
    static constexpr int kListLimit = 6;

    // seconds: the period shown and edited (null: none).
    explicit CDlgIndexUserDef(int* seconds = nullptr) : m_pSeconds(seconds) {}

    // The lists from the strip: each slot's pages 0 to 5, empty entries skipped.
    void LoadLists(const CIndexStrip& strip);
    std::array<std::vector<CodeInfo>, kSlots>& Lists() { return m_lists; }
    int* Seconds() const { return m_pSeconds; }
    // OK: each list (at most six) into its slot's entries from page 0, the rest cleared, every
    // quote snapshot zeroed.
    void ApplyLists(CIndexStrip& strip) const;

private:
    int* m_pSeconds = nullptr;
    std::array<std::vector<CodeInfo>, kSlots> m_lists;
};
