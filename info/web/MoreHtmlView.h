// The base of the program's browser views: it keeps the current document at hand and rewrites
// parts of the page's body, which is how live texts (index ticker, news marquee, pop-up
// contents) reach the pages it shows.
#pragma once

#include "platform/frame/View.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Browser;
}

// A start marker with its bare attribute values quoted (<td id=kt> -> <td id="kt">).
std::string QuotedAttributeMarker(const std::string& marker);

class CMoreHtmlView : public plat::View {
public:
    // The result of a body rewrite once the page has answered: 1 written, 0 not.
    using RewriteDone = std::function<void(int)>;

    CMoreHtmlView();
    ~CMoreHtmlView() override;
    CMoreHtmlView(const CMoreHtmlView&) = delete;
    CMoreHtmlView& operator=(const CMoreHtmlView&) = delete;

    // html with everything between the ">" closing the first `start` and the next `end`
    // replaced by content; the searches ignore letter case. Empty when a search fails.
    virtual std::string ReplaceBetween(const std::string& html, const std::string& start, const std::string& end,
                                       const std::string& content) const;
    // Rewrites the body's innerHTML through ReplaceBetween. The page answers later: 0 at once
    // without a document, else 1 (asked); done gets the write's result (0 for a missing marker).
    int SetInnerHtmlBetween(const std::string& content, const std::string& start, const std::string& end,
                            RewriteDone done = {});
    // Replaces every occurrence of oldText in the body; as above, done gets 0 when nothing was
    // replaced (the page is then left alone) or the body became empty.
    int ReplaceInBody(const std::string& oldText, const std::string& newText, RewriteDone done = {});
    // The browser reloads the page.
    void Refresh();

    // Browser events (from the view's browser window).
    virtual void OnDocumentComplete(const std::string& url);
    virtual void OnDownloadComplete() {}

    // The view's browser window; null before it is made.
    virtual plat::Browser* GetBrowser() const { return nullptr; }
    bool HasDocument() const { return m_pDocument != nullptr; }

    // 1: each completed document becomes the current document.
    int m_bDocHook = 0;

protected:
    // The browser whose completed document is current; null before the first one.
    plat::Browser* m_pDocument = nullptr;
    // The document went with its browser.
    void ForgetDocument() { m_pDocument = nullptr; }

private:
    int RewriteBody(std::function<std::string(const std::string&)> rewrite, RewriteDone done);
    // Answers of the page that come after the view went find it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
