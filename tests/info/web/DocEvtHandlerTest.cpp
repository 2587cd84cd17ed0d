// The page events a browser reports reach the document sink's handlers; data that does not
// read reaches none.
#include "info/web/DocEvtHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docevthandlertest_local {

class RecordingSink : public CDocEvtHandler {
public:
    std::vector<std::string> heard;
    void OnClick(const std::string& tag, const std::string& href, const std::string& name) override
    {
        heard.push_back("click " + tag + "|" + href + "|" + name);
    }
    void OnMouseMove() override { heard.push_back("move"); }
    void OnMouseDown(int button) override { heard.push_back("down " + std::to_string(button)); }
    void OnMouseUp(int button) override { heard.push_back("up " + std::to_string(button)); }
    void OnErrorUpdate() override { heard.push_back("error"); }
    void OnHtmlScroll(int top, int height) override
    {
        heard.push_back("scroll " + std::to_string(top) + " " + std::to_string(height));
    }
};

} // namespace docevthandlertest_local
using namespace docevthandlertest_local;

TEST(DocEvtHandlerEvents, EachPageEventReachesItsHandler)
{
    const struct {
        const char* name;
        const char* data;
        bool taken;
        const char* heard;  // empty: no handler ran
    } cases[] = {
        {"click", "A\thttp://x/a.htm\tlink1", true, "click A|http://x/a.htm|link1"},
        {"click", "TD\t\t", true, "click TD||"},
        {"click", "BODY", true, "click BODY||"},
        {"click", "", true, "click ||"},
        {"mousedown", "1", true, "down 1"},
        {"mousedown", "2", true, "down 2"},
        {"mouseup", "4", true, "up 4"},
        {"mouseup", "3", false, ""},
        {"mousedown", "", false, ""},
        {"mousedown", "1x", false, ""},
        {"mousemove", "", true, "move"},
        {"errorupdate", "", true, "error"},
        {"scroll", "120 900", true, "scroll 120 900"},
        {"scroll", "120", false, ""},
        {"input", "", false, ""},
        {"", "", false, ""},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(DeliverPageEvent(sink, c.name, c.data), c.taken) << c.name << " " << c.data;
        const std::vector<std::string> expected =
            *c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{};
        EXPECT_EQ(sink.heard, expected) << c.name << " " << c.data;
    }
    // The base sink takes the events without doing anything, and offers no context menu.
    CDocEvtHandler base;
    EXPECT_TRUE(DeliverPageEvent(base, "click", "A\thref\tname"));
    EXPECT_FALSE(base.OnContextMenu());
}
