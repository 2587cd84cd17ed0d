// Pushed info-index data of the chart pages: its decoding into an info-mine list by the
// information library (tests put a decoder in its place). A figure takes the push that answers
// its own info request (host/RequestSerials.h).
#pragma once

#include <cstdint>
#include <functional>

struct InfoIndexSubList;
class WicklowBinding;

// Decodes a push of `length` bytes into *list; false without a loaded information library.
bool DecodeInfoPush(const std::uint8_t* p, int length, InfoIndexSubList* list);
using InfoPushDecoder = std::function<bool(const std::uint8_t*, int, InfoIndexSubList*)>;
// A decoder in place of the library's; null goes back to the library.
void SetInfoPushDecoder(InfoPushDecoder decoder);
// The program's one binding of the information library, as DecodeInfoPush uses it.
WicklowBinding*& InfoPushBinding();
