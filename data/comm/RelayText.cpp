#include "data/comm/RelayText.h"

namespace {

std::string& RelayTextStore()
{
    static std::string text;
    return text;
}

} // namespace

const std::string& GetRelayText() { return RelayTextStore(); }

void SetRelayText(const std::string& text) { RelayTextStore() = text; }
