// The clipboard: text, and private formats (a name with bytes) for binary records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Replaces the clipboard's content with a text (UTF-8).
bool setClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none.
std::string getClipboardText();

// One id per format name for the whole program (ids from 0xC000, like registered formats).
unsigned registerClipboardFormat(const std::string& name);
// Puts bytes under a private format; keepOthers keeps what the clipboard held (text and
// other formats), so a record and its text form can go together.
bool setClipboardData(const std::string& formatName, const std::vector<std::uint8_t>& bytes, bool keepOthers = false);
bool getClipboardData(const std::string& formatName, std::vector<std::uint8_t>& bytes);
bool isClipboardFormatAvailable(const std::string& formatName);
void emptyClipboard();

// The clipboard's HTML entry (text/html, UTF-8), which other programs paste as formatted text;
// keepOthers keeps what the clipboard held, so the plain text and private formats go along.
bool setClipboardHtml(const std::string& html, bool keepOthers = false);
// The HTML entry; empty when there is none.
std::string getClipboardHtml();
class Bitmap;
// Pictures: replaces the clipboard's content with a bitmap (the clipboard keeps its own copy);
// the picture it holds, null when it holds none.
bool setClipboardBitmap(const Bitmap& bitmap);
Bitmap getClipboardBitmap();

} // namespace plat
