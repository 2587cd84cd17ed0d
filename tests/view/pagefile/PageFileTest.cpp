// The page file's byte layout: the document record, single and split pages, tabs, page data,
// the version gates, damaged files and the frame placement.
#include "host/pagefile/PageFile.h"

#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace page_file_test {

// Expected bytes, written by hand.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& u8(std::uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& str(const std::string& ascii)
    {
        u8(std::uint8_t(ascii.size()));
        b.insert(b.end(), ascii.begin(), ascii.end());
        return *this;
    }
    // A code record: kind, second value, market, code, 32 name bytes, 60 parameters.
    Bytes& code(std::uint32_t kind, std::uint16_t market, const std::string& text, bool params = true)
    {
        u32(kind).u32(0).u16(market).str(text);
        for (int i = 0; i < 32; ++i) u8(i == 0 ? 'M' : 0);
        if (params)
            for (int i = 0; i < 60; ++i) u16(std::uint16_t(i == 0 ? 5 : 0));
        return *this;
    }
    // Base page data: no chart, no content item, no table (table flag from version 4).
    Bytes& plainData(bool withTable = true)
    {
        u8(0).u32(0xFFFFFFFF);
        if (withTable) u8(0);
        return *this;
    }
};

formula::FormulaParamInfo Code(std::uint32_t kind, std::uint16_t market, const char* text)
{
    formula::FormulaParamInfo c;
    c.first = std::int32_t(kind);
    c.market = market;
    std::memcpy(c.code, text, std::strlen(text));
    c.name[0] = 'M';
    c.params[0] = 5;
    return c;
}

bool SameCode(const formula::FormulaParamInfo& a, const formula::FormulaParamInfo& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<std::uint8_t> Store(std::vector<PageFileNode>& pages, FramePlacement* frame)
{
    plat::Archive ar;
    EXPECT_TRUE(StorePageDocument(ar, pages, frame));
    return ar.data();
}

PageFileNode MultiPage()
{
    PageFileNode page;
    page.pageClass = "CViewMulti";
    page.viewKind = 3;
    page.code = Code(0x82, 0x1101, "600000");
    page.innerClass = "CViewMulti";
    page.multiMode = 1;
    return page;
}

TEST(PageFile, OneMultiChartPageWritesTheGoldenBytes)
{
    std::vector<PageFileNode> pages{MultiPage()};
    FramePlacement frame;
    frame.left = 10;
    frame.top = 20;
    frame.right = 610;
    frame.bottom = 420;
    SetPageFileVersion(3);
    const auto bytes = Store(pages, &frame);
    EXPECT_EQ(GetPageFileVersion(), 7);

    Bytes want;
    want.u16(1).u16(7).u32(3).u32(0).code(0x82, 0x1101, "600000").str("CViewMulti").u8(1);
    want.plainData().u16(0xFFFF).u32(1);
    want.u32(44).u32(0).u32(1).u32(0).u32(0).u32(0).u32(0).u32(10).u32(20).u32(610).u32(420);
    EXPECT_EQ(bytes, want.b);

    std::vector<PageFileNode> read(1);
    read[0].pageClass = "CViewMulti";
    std::optional<FramePlacement> placement;
    plat::Archive in(bytes.data(), bytes.size());
    ASSERT_EQ(LoadPageDocument(in, read, &placement, {}), PageDocumentRead::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read[0].viewKind, 3u);
    EXPECT_TRUE(SameCode(read[0].code, pages[0].code));
    EXPECT_EQ(read[0].innerClass, "CViewMulti");
    EXPECT_EQ(read[0].unit, kNoUnitNumber);
    EXPECT_EQ(read[0].multiMode, 1u);
    EXPECT_EQ(read[0].data.contentItem, -1);
    EXPECT_FALSE(read[0].data.table);
    ASSERT_TRUE(placement);
    EXPECT_EQ(*placement, frame);
}

TEST(PageFile, SplitGeometryOrderByMode)
{
    SplitGeometry g;
    g.ratio = 0.25f;
    g.row0 = {300, 50};
    g.row1 = {200, 40};
    g.col0 = {640, 30};
    g.col1 = {380, 20};
    const std::uint32_t ratio = std::bit_cast<std::uint32_t>(0.25f);
    EXPECT_EQ(PackSplitGeometry(1, g), (std::array<std::uint32_t, 4>{ratio, 50u << 16 | 300, 30u << 16 | 640, 40u << 16 | 200}));
    EXPECT_EQ(PackSplitGeometry(2, g), (std::array<std::uint32_t, 4>{30u << 16 | 640, ratio, 20u << 16 | 380, 50u << 16 | 300}));
    for (std::uint32_t mode : {1u, 2u}) {
        const SplitGeometry back = UnpackSplitGeometry(mode, PackSplitGeometry(mode, g));
        EXPECT_EQ(back.ratio, 0.25f);
        EXPECT_EQ(back.row0, g.row0);
        EXPECT_EQ(back.col0, g.col0);
    }
}

std::shared_ptr<PageFileNode> Unit(const char* inner)
{
    auto unit = std::make_shared<PageFileNode>();
    unit->pageClass = "CKtSplitViewBase";
    unit->viewKind = 1;
    unit->innerClass = inner;
    unit->unit = 4;
    if (inner[0] && std::string(inner) != "CKtSplitViewBase") {
        unit->data.innerPage = std::make_shared<PageDataRecord>();
        unit->data.innerPage->pageClass = inner;
        unit->data.innerPage->contentItem = 40531;
    }
    return unit;
}

TEST(PageFile, SplitPagesNestAndReadBackWithTheirSizes)
{
    SplitGeometry g;
    g.ratio = 0.5f;
    g.row0 = {300, 10};
    g.row1 = {200, 10};
    g.col0 = {800, 0};
    // Three levels: rows, the lower row split in columns, whose right pane splits in rows.
    auto inner = Unit("");
    inner->splitMode = 1;
    inner->geometry = PackSplitGeometry(1, g);
    inner->panes = {Unit("CViewQuote"), Unit("CViewReport")};
    auto middle = Unit("");
    middle->splitMode = 2;
    middle->geometry = PackSplitGeometry(2, g);
    middle->panes = {Unit("CViewQuote"), inner};
    PageFileNode top;
    top.pageClass = "CKtSplitViewBase";
    top.splitMode = 1;
    top.geometry = PackSplitGeometry(1, g);
    top.panes = {Unit("CViewInfo"), middle};
    top.panes[0]->data.innerPage->pageClass = "CViewInfo";

    std::vector<PageFileNode> pages{top};
    const auto bytes = Store(pages, nullptr);
    // The split form: geometry, unit, then the first pane flagged 1 and the second 2.
    const std::size_t afterCode = 4 + 8 + (4 + 4 + 2 + 1 + 32 + 120);
    ASSERT_GT(bytes.size(), afterCode + 19);
    EXPECT_EQ(std::memcmp(&bytes[afterCode], &top.geometry[0], 4), 0);
    EXPECT_EQ(bytes[afterCode + 16], 0xFF);
    EXPECT_EQ(bytes[afterCode + 18], 1);

    std::vector<PageFileNode> read(1);
    read[0].pageClass = "CKtSplitViewBase";
    plat::Archive in(bytes.data(), bytes.size());
    ASSERT_EQ(LoadPageDocument(in, read, nullptr, {}), PageDocumentRead::Ok);
    EXPECT_TRUE(in.atEnd());
    ASSERT_TRUE(read[0].panes[1] && read[0].panes[1]->panes[1]);
    const PageFileNode& deepest = *read[0].panes[1]->panes[1];
    EXPECT_EQ(deepest.splitMode, 1u);
    const SplitGeometry back = UnpackSplitGeometry(1, deepest.geometry);
    EXPECT_EQ(back.row0, g.row0);
    EXPECT_EQ(back.row1, g.row1);
    EXPECT_EQ(back.ratio, 0.5f);
    ASSERT_TRUE(deepest.panes[1]);
    EXPECT_EQ(deepest.panes[1]->innerClass, "CViewReport");
    ASSERT_TRUE(deepest.panes[1]->data.innerPage);
    EXPECT_EQ(deepest.panes[1]->data.innerPage->contentItem, 40531);
    EXPECT_EQ(read[0].panes[1]->panes[0]->unit, 4);
}

TEST(PageFile, TabsStoreAllButTheSelectedOne)
{
    PageFileNode page;
    page.pageClass = "CKtTabManagerView";
    page.innerClass = "CViewQuote";  // the selected tab's page
    page.data.hasTabStrip = true;
    for (int i = 1; i <= 5; ++i) {
        PageTabRecord tab;
        tab.title = "T" + std::to_string(i);
        tab.page = std::make_shared<PageLayoutRecord>();
        tab.page->className = "CViewQuote";
        tab.page->code = Code(0x82, 0x1101, "000001");
        tab.page->unit = std::uint16_t(i);
        page.data.tabs.push_back(tab);
    }
    page.data.selectedTab = 2;
    std::vector<PageFileNode> pages{page};
    const auto bytes = Store(pages, nullptr);

    std::vector<PageFileNode> read(1);
    read[0].pageClass = "CKtTabManagerView";
    plat::Archive in(bytes.data(), bytes.size());
    ASSERT_EQ(LoadPageDocument(in, read, nullptr, {}), PageDocumentRead::Ok);
    EXPECT_TRUE(in.atEnd());
    std::vector<std::string> titles;
    for (const PageTabRecord& tab : read[0].data.tabs) titles.push_back(tab.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"T1", "T2", "T4", "T5"}));
    ASSERT_TRUE(read[0].data.tabs[2].page);
    EXPECT_EQ(read[0].data.tabs[2].page->unit, 4);
    EXPECT_EQ(read[0].data.tabs[2].page->className, "CViewQuote");

    // One tab stores BYTE 0 and no count.
    page.data.tabs.resize(1);
    std::vector<PageFileNode> one{page};
    const auto small = Store(one, nullptr);
    Bytes tail;
    tail.u8(0).u32(0xFFFFFFFF).u8(0).u32(0).u8(1).u8(0).u16(0xFFFF);
    ASSERT_GE(small.size(), tail.b.size());
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), small.end() - tail.b.size()));
}

// A split unit filled by a quote page, as written by an older version: the inner page's data,
// then the unit's own with its tab style and no tab strip.
std::vector<std::uint8_t> OldFile(int version)
{
    Bytes f;
    f.u16(1).u16(std::uint16_t(version)).u32(2).u32(0).code(0x82, 0x1101, "600000", version >= 1);
    f.str("CViewQuote");
    if (version >= 6) f.u8(1);
    f.plainData(version >= 4).plainData(version >= 4).u32(0).u8(0).u16(7);
    return f.b;
}

TEST(PageFile, OlderVersionsReadWithoutTheirLaterFields)
{
    for (int version : {7, 6, 5, 3, 0}) {
        const auto bytes = OldFile(version);
        std::vector<PageFileNode> read(1);
        read[0].pageClass = "CKtSplitViewBase";
        plat::Archive in(bytes.data(), bytes.size());
        ASSERT_EQ(LoadPageDocument(in, read, nullptr, {}), PageDocumentRead::Ok) << version;
        EXPECT_TRUE(in.atEnd()) << version;
        EXPECT_EQ(GetPageFileVersion(), version);
        EXPECT_EQ(read[0].unit, 7) << version;
        EXPECT_EQ(read[0].code.params[0], version >= 1 ? 5 : 0) << version;
        EXPECT_EQ(std::string(read[0].code.code, 6), "600000");
    }
}

TEST(PageFile, ACountThatDiffersReadsNothingMore)
{
    auto bytes = OldFile(7);
    bytes[0] = 2;
    std::vector<PageFileNode> read(1);
    std::optional<FramePlacement> placement;
    plat::Archive in(bytes.data(), bytes.size());
    EXPECT_EQ(LoadPageDocument(in, read, &placement, {}), PageDocumentRead::CountMismatch);
    EXPECT_EQ(in.position(), 4u);
    EXPECT_FALSE(placement);
}

TEST(PageFile, EveryTruncationFailsCleanly)
{
    std::vector<PageFileNode> pages{MultiPage()};
    FramePlacement frame;
    const auto full = Store(pages, &frame);
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::vector<PageFileNode> read(1);
        read[0].pageClass = "CViewMulti";
        std::optional<FramePlacement> placement;
        plat::Archive in(full.data(), n);
        EXPECT_EQ(LoadPageDocument(in, read, &placement, {}), PageDocumentRead::Failed) << n;
        EXPECT_FALSE(placement) << n;
    }
}

TEST(PageFile, DataThatCantBeSkippedRefusesTheFile)
{
    // An inner view of a class the map doesn't know, flagged as followed by its data.
    Bytes unknown;
    unknown.u16(1).u16(7).u32(2).u32(0).code(0x82, 0x1101, "600000").str("CViewNobody").u8(1);
    unknown.plainData().u16(0xFFFF);
    std::vector<PageFileNode> read(1);
    plat::Archive a(unknown.b.data(), unknown.b.size());
    EXPECT_EQ(LoadPageDocument(a, read, nullptr, {}), PageDocumentRead::Failed);

    // The same class without the flag is only no inner view.
    Bytes unflagged;
    unflagged.u16(1).u16(7).u32(2).u32(0).code(0x82, 0x1101, "600000").str("CViewNobody").u8(0);
    unflagged.plainData().u16(0xFFFF);
    plat::Archive b(unflagged.b.data(), unflagged.b.size());
    EXPECT_EQ(LoadPageDocument(b, read, nullptr, {}), PageDocumentRead::Ok);

    // A pane container record with no container to read it.
    Bytes chart;
    chart.u16(1).u16(7).u32(2).u32(0).code(0x82, 0x1101, "600000").str("").u8(0);
    chart.u8(1).u32(0).u8(0).u16(0xFFFF);
    plat::Archive c(chart.b.data(), chart.b.size());
    EXPECT_EQ(LoadPageDocument(c, read, nullptr, {}), PageDocumentRead::Failed);

    // A tab page whose class can't be made.
    PageFileNode tabs;
    tabs.pageClass = "CKtTabManagerView";
    tabs.data.hasTabStrip = true;
    for (const char* cls : {"CViewQuote", "CViewFinanceAnalysis"}) {
        PageTabRecord tab;
        tab.title = cls;
        tab.page = std::make_shared<PageLayoutRecord>();
        tab.page->className = cls;
        tabs.data.tabs.push_back(tab);
    }
    std::vector<PageFileNode> pages{tabs};
    const auto bytes = Store(pages, nullptr);
    std::vector<PageFileNode> back(1);
    back[0].pageClass = "CKtTabManagerView";
    plat::Archive d(bytes.data(), bytes.size());
    EXPECT_EQ(LoadPageDocument(d, back, nullptr, {}), PageDocumentRead::Failed);
}

// A pane container's record: one DWORD.
struct ChartBlob : CPageFileBlob {
    std::uint32_t value = 0;
    bool Serialize(plat::Archive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeU32(value);
            return ar.ok();
        }
        return ar.readU32(value);
    }
};

TEST(PageFile, PaneContainersTablesAndClassAdditions)
{
    PageFileNode page;
    page.pageClass = "CViewInfo";
    page.innerClass = "CViewInfo";
    auto chart = std::make_shared<ChartBlob>();
    chart->value = 0x12345678;
    page.data.chart = chart;
    page.data.contentItem = 40540;
    page.data.table = PageTableRecord{PageGridRecord{"代码,名称", "默认"}};
    page.data.infoState = 0x0101;
    page.data.infoSubPage = std::make_shared<PageDataRecord>();
    page.data.infoSubPage->contentItem = 9;
    std::vector<PageFileNode> pages{page};
    const auto bytes = Store(pages, nullptr);

    PageFileHooks hooks;
    hooks.makeChart = [](const PageFileNode&) { return std::make_shared<ChartBlob>(); };
    std::vector<PageFileNode> read(1);
    read[0].pageClass = "CViewInfo";
    plat::Archive in(bytes.data(), bytes.size());
    ASSERT_EQ(LoadPageDocument(in, read, nullptr, hooks), PageDocumentRead::Ok);
    EXPECT_TRUE(in.atEnd());
    auto* blob = dynamic_cast<ChartBlob*>(read[0].data.chart.get());
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->value, 0x12345678u);
    EXPECT_EQ(read[0].data.contentItem, 40540);
    EXPECT_EQ(read[0].data.table, page.data.table);
    ASSERT_TRUE(read[0].data.infoSubPage);
    EXPECT_EQ(read[0].data.infoSubPage->contentItem, 9);

    // The right-hand panel adds its mode; the browser manager its tab data and three strings.
    for (const char* cls : {"CViewRight", "CKtHtmlManView"}) {
        PageFileNode other;
        other.pageClass = cls;
        other.data.rightMode = 2;
        other.data.htmlStrings = {"http://127.0.0.1/", "b", "c"};
        std::vector<PageFileNode> list{other};
        const auto stored = Store(list, nullptr);
        std::vector<PageFileNode> back(1);
        back[0].pageClass = cls;
        plat::Archive again(stored.data(), stored.size());
        ASSERT_EQ(LoadPageDocument(again, back, nullptr, {}), PageDocumentRead::Ok) << cls;
        EXPECT_TRUE(again.atEnd()) << cls;
        if (std::string(cls) == "CViewRight") EXPECT_EQ(back[0].data.rightMode, 2u);
        else EXPECT_EQ(back[0].data.htmlStrings, other.data.htmlStrings);
    }
}

TEST(PageFile, PlacementOffTheScreenMovesToTheEdge)
{
    struct Case {
        int screen;
        int left, top;
        FramePlacement want;
    };
    FramePlacement p;
    p.left = -5;
    p.top = 10;
    p.right = 500;
    p.bottom = 400;
    CorrectFramePlacement(p, 1280);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.right, 984);
    EXPECT_EQ(p.top, 10);
    EXPECT_EQ(p.bottom, 400);

    FramePlacement q;
    q.left = 900;
    q.top = 700;
    CorrectFramePlacement(q, 800);  // taken as 800 x 600
    EXPECT_EQ(q.left, 0);
    EXPECT_EQ(q.right, 760);
    EXPECT_EQ(q.top, 0);
    EXPECT_EQ(q.bottom, 470);

    FramePlacement inside;
    inside.left = 100;
    inside.right = 300;
    CorrectFramePlacement(inside, 1920);
    EXPECT_EQ(inside.left, 100);
    EXPECT_EQ(inside.right, 300);
}

TEST(PageFile, CodeRecordSerialForm)
{
    formula::FormulaParamInfo c = Code(0x82, 0x1101, "600000");
    c.second = 77;
    plat::Archive out;
    ASSERT_TRUE(c.Serialize(out, 7));
    EXPECT_EQ(out.data().size(), 4u + 4 + 2 + 7 + 32 + 120);
    formula::FormulaParamInfo back;
    plat::Archive in(out.data().data(), out.data().size());
    ASSERT_TRUE(back.Serialize(in, 7));
    EXPECT_TRUE(SameCode(back, c));

    // A longer code is cut to the six-character field; a short read leaves the record alone.
    Bytes longer;
    longer.code(1, 0x1200, "ABCDEFGH");
    formula::FormulaParamInfo cut;
    plat::Archive l(longer.b.data(), longer.b.size());
    ASSERT_TRUE(cut.Serialize(l, 7));
    EXPECT_EQ(std::string(cut.code, 6), "ABCDEF");
    formula::FormulaParamInfo kept = c;
    plat::Archive s(longer.b.data(), 20);
    EXPECT_FALSE(kept.Serialize(s, 7));
    EXPECT_TRUE(SameCode(kept, c));
}

} // namespace page_file_test
