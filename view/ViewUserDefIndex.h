// The custom floating quote window's part in pushed quotes: it takes each record of a 0x0A02
// answer (its window comes with the floating windows; until then the records are kept count of).
#pragma once

#include "common/instruments/CodeInfo.h"

#include <cstdint>

class CViewUserDefIndex {
public:
    CViewUserDefIndex() = default;
    virtual ~CViewUserDefIndex() = default;
    CViewUserDefIndex(const CViewUserDefIndex&) = delete;
    CViewUserDefIndex& operator=(const CViewUserDefIndex&) = delete;

    // One 36-byte pushed-quote record: the code, then its quote data.
    virtual void OnPushedQuote(const std::uint8_t* record);
    int GetPushedQuoteCount() const { return m_nPushedQuotes; }
    const CodeInfo& GetLastPushedCode() const { return m_lastCode; }

private:
    int m_nPushedQuotes = 0;
    CodeInfo m_lastCode;
};

// The open window (null when none); the window registers itself while it lives.
CViewUserDefIndex* GetUserDefIndexWindow();
void SetUserDefIndexWindow(CViewUserDefIndex* window);
