// The HTML editor's model on an in-memory page, and the message boxes it shows.
#pragma once

#include "info/htmledit/HtmlDocument.h"
#include "info/htmledit/HtmlMemoryDom.h"
#include "info/news/NewsTestSupport.h"
#include "platform/ui/ModalHook.h"

#include <memory>
#include <string>
#include <vector>

namespace htmledittest {

struct Page {
    std::shared_ptr<HtmlMemoryDom> dom = std::make_shared<HtmlMemoryDom>();
    CHtmlEditor::cHtmlDocument doc;

    explicit Page(const std::string& html = {})
    {
        doc.Attach(dom);
        if (!html.empty()) doc.SetHtml(html);
    }
    CHtmlEditor::cHtmlElement First(const std::string& tag) const
    {
        const HtmlCollection all = dom->GetElementsByTagName(tag);
        return CHtmlEditor::cHtmlElement(all.empty() ? nullptr : all.front());
    }
    CHtmlEditor::cHtmlElement Nth(const std::string& tag, std::size_t n) const
    {
        const HtmlCollection all = dom->GetElementsByTagName(tag);
        return CHtmlEditor::cHtmlElement(n < all.size() ? all[n] : nullptr);
    }
    // The body's HTML as the page writes it (without the escaped form).
    std::string Body() const
    {
        const CHtmlEditor::cHtmlElement body = First("BODY");
        return body.IsValid() ? body.GetNode()->InnerHtml() : std::string("<no body>");
    }
};

// Collects every message box (answered OK) while it lives.
struct Boxes {
    std::vector<plat::ModalRequest> shown;
    Boxes()
    {
        newstest::EnsureApp(); // the boxes are dialogs
        plat::setModalHook([this](const plat::ModalRequest& r) {
            shown.push_back(r);
            return 1;
        });
    }
    ~Boxes() { plat::setModalHook(nullptr); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
};

} // namespace htmledittest
