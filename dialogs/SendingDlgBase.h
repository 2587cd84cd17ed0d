// What a long operation tells the window that shows it: its progress, and two text hooks.
#pragma once

#include <cstdint>
#include <string>

struct SendingProgress {
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    int finished = 0;
    std::string text;
};

class CSendingDlgBase {
public:
    virtual ~CSendingDlgBase() = default;
    // False tells the operation to stop.
    virtual bool OnProgress(const SendingProgress& progress)
    {
        (void)progress;
        return true;
    }
    virtual bool OnSendingText(const std::string& text)
    {
        (void)text;
        return true;
    }
    virtual void OnSendingNote(const std::string& text) { (void)text; }
};
