// The selection onto the clipboard: the "HTML Format" text (version 0.9, its offsets in bytes)
// and the plain text, and the fragment as the desktop's HTML entry for programs on this system.
#include "info/htmledit/HtmlDocument.h"

#include "info/htmledit/HtmlText.h"
#include "platform/paint/Clipboard.h"

#include <cstdio>

namespace htmlclipboard_detail {

constexpr const char* kHeader = "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\n"
                                "StartFragment:00000000\r\nEndFragment:00000000\r\n";
constexpr const char* kOpening = "<html><body>\r\n<!--StartFragment -->\r\n";
constexpr const char* kClosing = "\r\n<!--EndFragment-->\r\n</body>\r\n</html>";

// Writes the number over the eight zeros behind "name:".
void WriteOffset(std::string& text, const char* name, std::size_t value)
{
    const std::size_t at = text.find(std::string(name) + ":");
    if (at == std::string::npos) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08u", unsigned(value));
    text.replace(at + std::char_traits<char>::length(name) + 1, 8, digits, 8);
}

} // namespace htmlclipboard_detail

std::string BuildHtmlClipboardText(const std::string& html)
{
    const std::string opening = htmlclipboard_detail::kOpening;
    std::string text = htmlclipboard_detail::kHeader;
    const std::size_t startHtml = text.size();
    const std::size_t startFragment = startHtml + opening.find("<!--StartFragment");
    text += opening;
    text += html;
    const std::size_t endFragment = text.size() + 2; // behind the closing's line break
    text += htmlclipboard_detail::kClosing;
    // The offsets are those of our own markers, whatever the fragment holds.
    htmlclipboard_detail::WriteOffset(text, "StartHTML", startHtml);
    htmlclipboard_detail::WriteOffset(text, "EndHTML", text.size());
    htmlclipboard_detail::WriteOffset(text, "StartFragment", startFragment);
    htmlclipboard_detail::WriteOffset(text, "EndFragment", endFragment);
    return text;
}

std::int32_t PutHtmlOnClipboard(const std::string& html, const std::string& text)
{
    const std::string data = BuildHtmlClipboardText(html);
    if (!plat::setClipboardText(text)) return kHtmlClipboardFail;
    plat::registerClipboardFormat(kHtmlClipboardFormat);
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    bytes.push_back(0); // the text goes with its NUL
    plat::setClipboardData(kHtmlClipboardFormat, bytes, true);
    plat::setClipboardHtml(EscapedAnsiToAnsi(html), true);
    return kHtmlClipboardOk;
}

std::int32_t CHtmlEditor::cHtmlDocument::CopySelectionToClipboard()
{
    const HtmlRangeRef range = SelectionRange();
    if (!range) return kHtmlClipboardFail;
    std::string html;
    std::string text;
    if (range->GetKind() == HtmlDomRange::Kind::Control) {
        const HtmlNodeRef item = range->Item(0);
        if (item) {
            html = item->OuterHtml();
            text = item->InnerText();
        }
    } else {
        html = range->HtmlText().value_or(std::string());
        text = range->Text().value_or(std::string());
    }
    if (html.empty() && text.empty()) return kHtmlClipboardFail;
    return PutHtmlOnClipboard(ToEscapedAnsi(html), text);
}
