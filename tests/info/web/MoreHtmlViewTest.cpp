// Rewriting between markers: the first start marker as written (letter case aside), the ">"
// that closes it, and the next end marker.
#include "info/web/MoreHtmlView.h"

#include <gtest/gtest.h>

namespace {

TEST(MoreHtmlView, ReplaceBetweenMarkers)
{
    const CMoreHtmlView view;
    const struct {
        const char* html;
        const char* start;
        const char* end;
        const char* result;
    } cases[] = {
        {"A<TD ID=kt class=x>old</td>B", "<td id=kt>", "</td>", ""},
        {"A<TD ID=kt class=x>old</td>B", "<td id=kt", "</td>", "A<TD ID=kt class=x>new</td>B"},
        {"<td id=kt>1</td><td id=kt>2</td>", "<td id=kt", "</td>", "<td id=kt>new</td><td id=kt>2</td>"},
        {"<td id=kt>open", "<td id=kt", "</td>", ""},
        {"<td id=kt", "<td id=kt", "</td>", ""},
        {"x<MARQUEE a=1>上证</marquee>y", "<MARQUEE", "</MARQUEE>", "x<MARQUEE a=1>new</marquee>y"},
        {"", "<b", "</b>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(view.ReplaceBetween(c.html, c.start, c.end, "new"), c.result) << c.html;
}

TEST(MoreHtmlView, WithoutADocumentNothingIsAsked)
{
    CMoreHtmlView view;
    int result = -1;
    EXPECT_EQ(view.ReplaceInBody("a", "b", [&](int r) { result = r; }), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(view.SetInnerHtmlBetween("x", "<a", "</a>"), 0);
    EXPECT_FALSE(view.HasDocument());
}

} // namespace

namespace {

TEST(MoreHtmlView, MarkersAlsoMatchTheQuotedFormTheEngineGivesBack)
{
    const struct {
        const char* marker;
        const char* quoted;
    } cases[] = {{"<td id=kt>", "<td id=\"kt\">"}, {"<td id=kt", "<td id=\"kt\""}, {"<MARQUEE", "<MARQUEE"},
                 {"<a b=\"c\" d=e f>", "<a b=\"c\" d=\"e\" f>"}, {"x=", "x="}};
    for (const auto& c : cases) EXPECT_EQ(QuotedAttributeMarker(c.marker), c.quoted) << c.marker;
}

} // namespace
