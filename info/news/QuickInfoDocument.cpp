// The recording flash-news document.
#include "info/news/QuickInfoDocument.h"

#include <algorithm>

std::string FirstElementId(const std::string& html)
{
    const std::size_t close = html.find('>');
    const std::size_t at = html.find(" id=\"");
    if (at == std::string::npos || (close != std::string::npos && at > close)) return {};
    const std::size_t start = at + 5;
    const std::size_t end = html.find('"', start);
    if (end == std::string::npos) return {};
    return html.substr(start, end - start);
}

std::vector<std::string> SplitTopLevelDivs(const std::string& body)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while ((pos = body.find("<div", pos)) != std::string::npos) {
        int depth = 0;
        std::size_t at = pos;
        while (at < body.size()) {
            const std::size_t open = body.find("<div", at);
            const std::size_t close = body.find("</div>", at);
            if (close == std::string::npos) {
                at = body.size();
                break;
            }
            if (open != std::string::npos && open < close) {
                ++depth;
                at = open + 4;
                continue;
            }
            at = close + 6;
            if (--depth == 0) break;
        }
        parts.push_back(body.substr(pos, at - pos));
        pos = at;
    }
    return parts;
}

void RecordingQuickInfoDocument::Load(const std::string& html, const std::string& baseFolder)
{
    m_bLoaded = true;
    m_page = html;
    m_base = baseFolder;
    m_body.clear();
    m_calls.push_back("load");
    const std::size_t body = html.find("<body");
    const std::size_t start = body == std::string::npos ? body : html.find('>', body);
    const std::size_t end = html.rfind("</body>");
    if (start == std::string::npos || end == std::string::npos || end < start) return;
    for (const std::string& part : SplitTopLevelDivs(html.substr(start + 1, end - start - 1)))
        m_body.push_back({FirstElementId(part), part});
}

void RecordingQuickInfoDocument::InsertHtml(bool atStart, const std::string& html)
{
    m_calls.push_back(atStart ? "afterbegin " + FirstElementId(html) : "beforeend " + FirstElementId(html));
    std::vector<Element> added;
    for (const std::string& part : SplitTopLevelDivs(html)) added.push_back({FirstElementId(part), part});
    m_body.insert(atStart ? m_body.begin() : m_body.end(), added.begin(), added.end());
}

int RecordingQuickInfoDocument::IndexOf(const std::string& id) const
{
    for (std::size_t i = 0; i < m_body.size(); ++i)
        if (!id.empty() && m_body[i].id == id) return int(i);
    return -1;
}

void RecordingQuickInfoDocument::ReplaceElement(const std::string& id, const std::string& html)
{
    m_calls.push_back("replace " + id);
    const int at = IndexOf(id);
    if (at >= 0) m_body[std::size_t(at)] = {FirstElementId(html), html};
}

void RecordingQuickInfoDocument::RemoveElement(const std::string& id)
{
    m_calls.push_back("remove " + id);
    const int at = IndexOf(id);
    if (at >= 0) m_body.erase(m_body.begin() + at);
}

void RecordingQuickInfoDocument::ScrollTo(int top)
{
    m_calls.push_back("scroll " + std::to_string(top));
    m_nScrollTop = top;
}

void RecordingQuickInfoDocument::SetColours(const std::string& background, const std::string& activeLink)
{
    m_calls.push_back("colours " + background + " " + activeLink);
    m_background = background;
}

void RecordingQuickInfoDocument::ReplaceInElements(const std::string& from, const std::string& to)
{
    m_calls.push_back("recolour " + from + " " + to);
    if (from.empty()) return;
    for (Element& e : m_body)
        for (std::size_t at = e.html.find(from); at != std::string::npos; at = e.html.find(from, at + to.size()))
            e.html.replace(at, from.size(), to);
}
