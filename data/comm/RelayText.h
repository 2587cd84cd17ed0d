// The relay text of the communication library, process-wide: while it is set, each part of a
// combined request carries a stamp.
#pragma once

#include <string>

const std::string& GetRelayText();
void SetRelayText(const std::string& text);
