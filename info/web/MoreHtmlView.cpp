#include "info/web/MoreHtmlView.h"

#include "platform/base/Text.h"
#include "platform/web/Browser.h"

namespace {

// A body that is missing is told apart from an empty one.
constexpr const char* kNoBody = "\x01nobody";

} // namespace

CMoreHtmlView::CMoreHtmlView() = default;

CMoreHtmlView::~CMoreHtmlView() { *m_alive = false; }

std::string CMoreHtmlView::ReplaceBetween(const std::string& html, const std::string& start, const std::string& end,
                                          const std::string& content) const
{
    const std::string h = plat::toLowerAscii(html);
    const std::size_t b = h.find(plat::toLowerAscii(start));
    if (b == std::string::npos) return {};
    const std::size_t g = h.find('>', b);
    if (g == std::string::npos) return {};
    const std::size_t d = h.find(plat::toLowerAscii(end), g);
    if (d == std::string::npos) return {};
    return html.substr(0, g) + ">" + content + html.substr(d);
}

std::string QuotedAttributeMarker(const std::string& marker)
{
    std::string out;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        out += marker[i];
        if (marker[i] != '=' || i + 1 >= marker.size() || marker[i + 1] == '"' || marker[i + 1] == '\'') continue;
        std::size_t e = i + 1;
        while (e < marker.size() && marker[e] != ' ' && marker[e] != '>') ++e;
        out += '"' + marker.substr(i + 1, e - i - 1) + '"';
        i = e - 1;
    }
    return out;
}

int CMoreHtmlView::SetInnerHtmlBetween(const std::string& content, const std::string& start, const std::string& end,
                                       RewriteDone done)
{
    // The engine gives the body back with attribute values in quotes (<td id="kt">), where the
    // pages were written with bare ones (<td id=kt>): the marker is looked for in both forms.
    return RewriteBody(
        [this, content, start, end](const std::string& body) {
            std::string out = ReplaceBetween(body, start, end, content);
            if (out.empty()) out = ReplaceBetween(body, QuotedAttributeMarker(start), end, content);
            return out;
        },
        std::move(done));
}

int CMoreHtmlView::ReplaceInBody(const std::string& oldText, const std::string& newText, RewriteDone done)
{
    return RewriteBody(
        [oldText, newText](const std::string& body) {
            if (oldText.empty()) return std::string();
            std::string out;
            bool replaced = false;
            std::size_t from = 0;
            for (std::size_t at = body.find(oldText); at != std::string::npos; at = body.find(oldText, from)) {
                out.append(body, from, at - from).append(newText);
                from = at + oldText.size();
                replaced = true;
            }
            if (!replaced) return std::string();
            return out.append(body, from, std::string::npos);
        },
        std::move(done));
}

int CMoreHtmlView::RewriteBody(std::function<std::string(const std::string&)> rewrite, RewriteDone done)
{
    plat::Browser* browser = m_pDocument;
    if (!browser) {
        if (done) done(0);
        return 0;
    }
    auto alive = m_alive;
    browser->runScript(std::string("(function(){var b=document.body;return b?b.innerHTML:") + plat::Browser::scriptString(kNoBody)
                           + ";})()",
                       [this, alive, rewrite = std::move(rewrite), done = std::move(done)](const std::string& body) {
                           if (!*alive) return;
                           plat::Browser* now = m_pDocument;
                           const std::string next = body == kNoBody || !now ? std::string() : rewrite(body);
                           if (next.empty()) {
                               if (done) done(0);
                               return;
                           }
                           now->runScript("(function(){var b=document.body;if(!b)return '0';b.innerHTML="
                                              + plat::Browser::scriptString(next) + ";return '1';})()",
                                          [alive, done](const std::string& r) {
                                              if (*alive && done) done(r == "1" ? 1 : 0);
                                          });
                       });
    return 1;
}

void CMoreHtmlView::Refresh()
{
    if (plat::Browser* browser = GetBrowser()) browser->refresh();
}

void CMoreHtmlView::OnDocumentComplete(const std::string& url)
{
    if (m_bDocHook) m_pDocument = GetBrowser();
}
