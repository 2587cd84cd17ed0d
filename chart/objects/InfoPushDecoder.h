// Pushed info-index data of the chart pages: whether a push carries the current serial, and its
// decoding into an info-mine list by the information library (tests put a decoder in its place).
#pragma once

#include <cstdint>
#include <functional>

struct InfoIndexSubList;
class WicklowBinding;

// True when the push's serial byte (byte 2) is the current request serial.
bool IsCurrentInfoPush(const std::uint8_t* p, int length);
// Decodes a push of `length` bytes into *list; false without a loaded information library.
bool DecodeInfoPush(const std::uint8_t* p, int length, InfoIndexSubList* list);
using InfoPushDecoder = std::function<bool(const std::uint8_t*, int, InfoIndexSubList*)>;
// A decoder in place of the library's; null goes back to the library.
void SetInfoPushDecoder(InfoPushDecoder decoder);
// The program's one binding of the information library, as DecodeInfoPush uses it.
WicklowBinding*& InfoPushBinding();
