// What a flash control reports to the window that hosts it.
#pragma once

#include <string>

class IFlashContrlSink {
public:
    virtual ~IFlashContrlSink() = default;
    // A call from the movie: a command and its argument text.
    virtual void OnFlashCommand(const std::string& command, const std::string& args) = 0;
};
