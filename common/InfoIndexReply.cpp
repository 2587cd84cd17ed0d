#include "common/InfoIndexReply.h"

bool ParseInfoIndexReply(const std::uint8_t* packet, int length, int pathKind, InfoIndexSubList* out)
{
    return false;
}
