// The report list base: list types, check rows, what the owner is told, the drag loop and
// the owner-drawn rows.
#include "controls/OstListCtrlBase.h"

#include "ControlTestHost.h"
#include "ControlsTestApp.h"
#include "common/resources/CommonResources.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An owner that records the two messages of the list, with what their pointers held.
class ListOwner : public plat::Window {
public:
    struct Note {
        plat::MsgId msg;
        plat::WParam w;
        plat::LParam l;
        int item = -1;
        int image = -1;
        std::uintptr_t data = 0;
        std::string text{};
        plat::Point point{};
    };
    std::vector<Note> notes;

    bool Make()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{100, 100, 500, 400};
        return create(p);
    }
    int Count(plat::MsgId m) const
    {
        int n = 0;
        for (const Note& x : notes) n += x.msg == m;
        return n;
    }
    std::vector<Note> Of(plat::MsgId m) const
    {
        std::vector<Note> out;
        for (const Note& x : notes)
            if (x.msg == m) out.push_back(x);
        return out;
    }
    // How the owner reads lParam for a message (set per test).
    std::function<void(Note&)> decode;

protected:
    // Input messages the list sends arrive at their handlers.
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override
    {
        notes.push_back(Note{plat::WM_LBUTTONDBLCLK, flags, plat::makeLParam(p.x, p.y)});
    }
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override
    {
        notes.push_back(Note{plat::WM_KEYDOWN, vk, plat::LParam(plat::makeWParam(repeat, flags))});
    }
    void onRButtonUp(std::uint32_t flags, plat::Point p) override
    {
        notes.push_back(Note{plat::WM_RBUTTONUP, flags, plat::makeLParam(p.x, p.y)});
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != kListOwnerMessage && msg != CompileDragDataMessage() && msg != plat::WM_KEYDOWN &&
            msg != plat::WM_RBUTTONUP && msg != plat::WM_LBUTTONDBLCLK)
            return 0;
        Note n{msg, w, l};
        if (msg == CompileDragDataMessage() && l && w != kListDragOver && w != kListDragDrop) {
            const auto* item = reinterpret_cast<const plat::LvItem*>(l);
            n.item = item->iItem;
            n.image = item->iImage;
            n.data = item->lParam;
        }
        if (msg == CompileDragDataMessage() && l && (w == kListDragOver || w == kListDragDrop))
            n.point = *reinterpret_cast<const plat::Point*>(l);
        if (decode) decode(n);
        notes.push_back(n);
        return 0;
    }
};

class ListFixture : public ctltest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        RegisterCommonResources();
        RegisterControlResources();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::WS_VISIBLE, plat::Rect{10, 10, 390, 290}, owner, 77, 0));
        list.insertColumn(0, "名称", plat::LVCFMT_LEFT, 120);
        list.insertColumn(1, "代码", plat::LVCFMT_LEFT, 80);
        for (int i = 0; i < 4; ++i) {
            plat::LvItem it;
            it.mask = plat::LVIF_TEXT | plat::LVIF_IMAGE | plat::LVIF_PARAM;
            it.iItem = i;
            it.text = "row" + std::to_string(i);
            it.iImage = 0;
            it.lParam = 1000 + i;
            list.insertItem(it);
            list.setItemText(i, 1, "c" + std::to_string(i));
        }
        plat::test::resetInjectedState();
    }
    void TearDown() override
    {
        list.destroy();
        owner.destroy();
        ProgramDirTest::TearDown();
    }
    // Makes item i the selected, focused one (the selection mark) without telling anyone.
    void Mark(int i)
    {
        const int type = list.GetListType();
        list.SetListType(2);
        list.setItemState(i, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        list.SetListType(type);
        owner.notes.clear();
    }
    // A middle window between the owner and a list, for the rows that go to the parent's parent.
    void MakeNested(ListOwner& middle, COstListCtrlBase& inner, std::uint32_t style)
    {
        plat::CreateParams mp;
        mp.style = plat::WS_CHILD | plat::WS_VISIBLE;
        mp.parent = &owner;
        mp.rect = plat::Rect{0, 0, 400, 300};
        if (!middle.create(mp)) return;
        if (!inner.create(style, plat::Rect{10, 10, 390, 290}, middle, 78, 0)) return;
        inner.insertColumn(0, "名称", plat::LVCFMT_LEFT, 120);
    }
    int Image(int i) const
    {
        plat::LvItem it;
        it.mask = plat::LVIF_IMAGE;
        it.iItem = i;
        list.getItem(it);
        return it.iImage;
    }
    ListOwner owner;
    COstListCtrlBase list;
};

} // namespace

TEST_F(ListFixture, CtrlAChecksEveryRowShiftAUnchecksThemAndAAloneDoesNothing)
{
    list.SetListType(18);
    list.setFocus();
    plat::test::injectKeyStroke(list, 'A', plat::MK_CONTROL);
    ASSERT_EQ(owner.Count(CompileDragDataMessage()), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Image(i), 1) << i;
        EXPECT_EQ(owner.notes[i].item, i);
        EXPECT_EQ(owner.notes[i].image, 1);
        EXPECT_EQ(owner.notes[i].data, std::uintptr_t(1000 + i));
        EXPECT_EQ(owner.notes[i].w, reinterpret_cast<plat::WParam>(&owner));
    }
    owner.notes.clear();
    plat::test::injectKeyStroke(list, 'A', plat::MK_SHIFT);
    EXPECT_EQ(owner.Count(CompileDragDataMessage()), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Image(i), 0) << i;
    owner.notes.clear();
    plat::test::injectKeyStroke(list, 'A', 0, "a");
    EXPECT_EQ(owner.Count(CompileDragDataMessage()), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Image(i), 0) << i;
}

TEST_F(ListFixture, SpaceTogglesTheMarkedRowOfACheckList)
{
    list.SetListType(19);
    Mark(2);
    list.setFocus();
    plat::test::injectKeyStroke(list, plat::VK_SPACE, 0, " ");
    EXPECT_EQ(Image(2), 1);
    ASSERT_EQ(owner.Count(CompileDragDataMessage()), 1);
    EXPECT_EQ(owner.Of(CompileDragDataMessage())[0].item, 2);
}

TEST_F(ListFixture, InType19OnlyAPressOnTheIconToggles)
{
    list.SetListType(19);
    plat::Rect icon, label;
    ASSERT_TRUE(list.getItemRect(1, &icon, plat::LVIR_ICON));
    ASSERT_TRUE(list.getItemRect(1, &label, plat::LVIR_LABEL));
    const plat::Point onText{label.left + 20, (label.top + label.bottom) / 2};
    const plat::Point onIcon{icon.left + 4, (icon.top + icon.bottom) / 2};
    plat::test::injectMouse(list, plat::WM_LBUTTONDOWN, onText);
    plat::test::injectMouse(list, plat::WM_LBUTTONUP, onText);
    EXPECT_EQ(Image(1), 0);
    EXPECT_EQ(owner.Count(CompileDragDataMessage()), 0);
    ASSERT_GE(owner.Count(kListOwnerMessage), 1);  // every press: wParam 24 first
    EXPECT_EQ(owner.Of(kListOwnerMessage)[0].w, kListPressCode);
    plat::test::injectMouse(list, plat::WM_LBUTTONDOWN, onIcon);
    plat::test::injectMouse(list, plat::WM_LBUTTONUP, onIcon);
    EXPECT_EQ(Image(1), 1);
    ASSERT_EQ(owner.Count(CompileDragDataMessage()), 1);
    // Type 18 toggles wherever the row is pressed.
    list.SetListType(18);
    plat::test::injectMouse(list, plat::WM_LBUTTONDOWN, onText);
    plat::test::injectMouse(list, plat::WM_LBUTTONUP, onText);
    EXPECT_EQ(Image(1), 0);
}

TEST_F(ListFixture, DoubleClicksTellTheOwnerByType)
{
    struct Case {
        int type;
        bool toParentsParent;
        plat::MsgId msg;
        plat::WParam w;
        plat::LParam l;  // -1: the row's text object, -2: the item data
    };
    const Case cases[] = {
        {1, false, kListOwnerMessage, 0x0203, 10},
        {8, false, kListOwnerMessage, 0x0203, 10},
        {2, false, kListOwnerMessage, 2, -2},
        {17, true, kListOwnerMessage, 0x0203, -2},
        {4, false, kListOwnerMessage, 0x0203, -1},
        {16, false, kListOwnerMessage, 0x0203, -1},
        {21, false, kListOwnerMessage, 0x0203, -2},
        {22, false, kListOwnerMessage, 22, -2},
        {23, false, kListOwnerMessage, 23, 0},
    };
    ListOwner middle;
    COstListCtrlBase inner;
    MakeNested(middle, inner, plat::LVS_REPORT | plat::WS_VISIBLE);
    ASSERT_TRUE(inner.exists());
    plat::LvItem it;
    it.mask = plat::LVIF_TEXT | plat::LVIF_PARAM;
    it.text = "第一行";
    it.lParam = 4242;
    inner.insertItem(it);
    inner.SetListType(2);
    inner.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    plat::Rect r;
    ASSERT_TRUE(inner.getItemRect(0, &r));
    const plat::Point at{r.left + 30, (r.top + r.bottom) / 2};
    std::string seenText;
    auto decodeText = [&](ListOwner::Note& n) {
        if (n.msg == kListOwnerMessage && n.w == 0x0203 && n.l > 10000) n.text = *reinterpret_cast<const std::string*>(n.l);
    };
    middle.decode = decodeText;
    owner.decode = decodeText;
    for (const Case& c : cases) {
        inner.SetListType(c.type);
        middle.notes.clear();
        owner.notes.clear();
        plat::test::injectMouse(inner, plat::WM_LBUTTONDBLCLK, at);
        plat::test::injectMouse(inner, plat::WM_LBUTTONUP, at);
        ListOwner& target = c.toParentsParent ? owner : middle;
        const auto got = target.Of(c.msg);
        ASSERT_FALSE(got.empty()) << "type " << c.type;
        EXPECT_EQ(got.back().w, c.w) << "type " << c.type;
        if (c.l == -1) EXPECT_EQ(got.back().text, "第一行") << "type " << c.type;
        else if (c.l == -2) EXPECT_EQ(got.back().l, 4242) << "type " << c.type;
        else EXPECT_EQ(got.back().l, c.l) << "type " << c.type;
        if (c.type == 21) {
            // Then the click itself, with the point.
            ASSERT_EQ(middle.Count(plat::WM_LBUTTONDBLCLK), 1);
            const auto dbl = middle.Of(plat::WM_LBUTTONDBLCLK)[0];
            EXPECT_EQ(plat::xFromLParam(dbl.l), at.x);
            EXPECT_EQ(plat::yFromLParam(dbl.l), at.y);
        }
    }
    // Types without a double-click row: nothing.
    inner.SetListType(20);
    middle.notes.clear();
    plat::test::injectMouse(inner, plat::WM_LBUTTONDBLCLK, at);
    EXPECT_EQ(middle.Count(kListOwnerMessage), 0);
    inner.destroy();
}

TEST_F(ListFixture, SelectionChangesTellTheOwnerByType)
{
    struct Case {
        int type;
        bool toParentsParent;
        bool reported;
        plat::WParam w;  // ~0: type in the low word, item data in the high word
        int l;           // -1: the text object, -2: the item data
    };
    const Case cases[] = {
        {1, false, true, 1, -1},     {2, false, false, 0, 0},   {4, false, true, ~plat::WParam(0), -1},
        {8, false, true, ~plat::WParam(0), -1}, {16, false, true, 16, -1}, {17, true, true, 17, -2},
        {21, false, true, 21, -2},   {22, false, false, 0, 0},  {23, false, true, 23, -1},
    };
    ListOwner middle;
    COstListCtrlBase inner;
    MakeNested(middle, inner, plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::WS_VISIBLE);
    ASSERT_TRUE(inner.exists());
    for (int i = 0; i < 2; ++i) {
        plat::LvItem it;
        it.mask = plat::LVIF_TEXT | plat::LVIF_PARAM;
        it.iItem = i;
        it.text = i ? "乙" : "甲";
        it.lParam = 0x50000 + i;
        inner.insertItem(it);
    }
    auto decodeText = [&](ListOwner::Note& n) {
        if (n.msg == kListOwnerMessage && n.l > 0x100000) n.text = *reinterpret_cast<const std::string*>(n.l);
    };
    middle.decode = decodeText;
    int next = 0;
    for (const Case& c : cases) {
        inner.SetListType(c.type);
        inner.setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        middle.notes.clear();
        owner.notes.clear();
        const int i = next++ % 2;
        // Selected but not focused: not reported.
        inner.setItemState(i, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
        EXPECT_EQ(middle.Count(kListOwnerMessage) + owner.Count(kListOwnerMessage), 0) << "type " << c.type;
        inner.setItemState(i, plat::LVIS_FOCUSED, plat::LVIS_FOCUSED);
        ListOwner& target = c.toParentsParent ? owner : middle;
        const auto got = target.Of(kListOwnerMessage);
        if (!c.reported) {
            EXPECT_TRUE(got.empty()) << "type " << c.type;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << "type " << c.type;
        const std::uintptr_t data = 0x50000 + i;
        const plat::WParam w = c.w == ~plat::WParam(0) ? plat::makeWParam(std::uint32_t(c.type), std::uint32_t(data)) : c.w;
        EXPECT_EQ(got[0].w, w) << "type " << c.type;
        if (c.l == -2) EXPECT_EQ(got[0].l, plat::LParam(data)) << "type " << c.type;
        else EXPECT_EQ(got[0].text, i ? "乙" : "甲") << "type " << c.type;
    }
    inner.destroy();
}

TEST_F(ListFixture, ListTypeSetsTheImagesAndReplacesTheExtendedStyle)
{
    list.setExtendedStyle(plat::LVS_EX_GRIDLINES | plat::LVS_EX_HEADERDRAGDROP);
    list.SetListType(20);
    EXPECT_EQ(list.getExtendedStyle(), plat::LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(list.getExtendedStyle() & plat::LVS_EX_HEADERDRAGDROP);
    EXPECT_GT(list.GetImages().count(), 4);  // the shared strip
    list.SetListType(18);
    EXPECT_EQ(list.getExtendedStyle(), plat::LVS_EX_FULLROWSELECT);  // unchanged
    EXPECT_EQ(list.GetImages().count(), kCheckStripCells);
    list.SetListType(1);
    EXPECT_EQ(list.getExtendedStyle(), plat::LVS_EX_HEADERDRAGDROP);
    list.SetOwnStripId(kIdbCheckStrip);
    list.SetListType(21);
    EXPECT_EQ(list.GetImages().count(), kCheckStripCells);
    EXPECT_EQ(list.getExtendedStyle(), plat::LVS_EX_FULLROWSELECT);
}

TEST_F(ListFixture, CheckedItemsAreCopiedForTheCaller)
{
    list.SetListType(18);
    list.setItemImage(1, 1);
    list.setItemImage(3, 1);
    list.setItemText(3, 0, std::string(300, 'x'));
    std::vector<std::unique_ptr<CheckedListItem>> out;
    out.push_back(std::make_unique<CheckedListItem>());
    EXPECT_EQ(list.GetCheckedItems(out), 3);
    EXPECT_EQ(out[1]->text, "row1");
    EXPECT_EQ(out[1]->data, 1001u);
    EXPECT_EQ(out[2]->text.size(), kCheckedTextChars);
}

TEST_F(ListFixture, AttachedRecordsGoWithTheWindow)
{
    struct Counted : ListItemData {
        explicit Counted(int* n) : n(n) {}
        ~Counted() override { ++*n; }
        int* n;
    };
    int freed = 0;
    list.setItemData(0, list.AttachItemData(std::make_unique<Counted>(&freed)));
    list.AttachItemData(std::make_unique<Counted>(&freed));
    EXPECT_EQ(list.GetItemDataCount(), 2u);
    list.destroy();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(list.GetItemDataCount(), 0u);
}

namespace {

// Draws a text with the list's own shortening into a scratch bitmap.
std::string Shortened(const std::string& text, int width)
{
    plat::Bitmap b(400, 40);
    plat::Dc dc;
    dc.selectBitmap(b);
    return COstListCtrlBase::ShortenToWidth(dc, text, width);
}

int WidthOf(const std::string& text)
{
    plat::Bitmap b(400, 40);
    plat::Dc dc;
    dc.selectBitmap(b);
    return dc.getTextExtent(text).cx;
}

} // namespace

TEST(ListShortening, ColumnsShortenByCharacters)
{
    ctltest::EnsureApp();
    const std::string text = "ABCDEFGHIJ";
    struct Case {
        int fit;  // characters that fit
        std::string shown;
    };
    const Case cases[] = {
        {10, "ABCDEFGHIJ"}, {8, "ABCD..."}, {5, "A..."}, {4, "..."}, {3, "..."}, {2, "A..."}, {1, "A..."},
    };
    for (const Case& c : cases) {
        const int width = c.fit == 10 ? WidthOf(text) : WidthOf(text.substr(0, std::size_t(c.fit))) + 1;
        EXPECT_EQ(Shortened(text, width), c.shown) << c.fit;
    }
    EXPECT_EQ(Shortened(text, 0), text);  // not a character fits: drawn as it is
    // Chinese texts count characters, not bytes.
    const std::string han = "上海浦东发展银行";
    EXPECT_EQ(Shortened(han, WidthOf("上海浦东发展") + 1), "上海...");
}

TEST_F(ListFixture, RowsAreDrawnByTheListAndStopAtAnEmptyColumn)
{
    COstListCtrlBase drawn;
    ASSERT_TRUE(drawn.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                             plat::Rect{10, 10, 390, 290}, owner, 79, 0));
    drawn.SetListType(1);
    drawn.setBkColor(plat::rgb(255, 255, 255));
    drawn.setTextColor(plat::rgb(0, 0, 0));
    drawn.insertColumn(0, "a", plat::LVCFMT_LEFT, 100);
    drawn.insertColumn(1, "b", plat::LVCFMT_LEFT, 100);
    drawn.insertColumn(2, "c", plat::LVCFMT_LEFT, 100);
    drawn.insertItem(0, "MMMM", -1);
    drawn.setItemText(0, 2, "MMMM");  // column 1 is empty: column 2 is not drawn
    drawn.insertItem(1, "MMMM", -1);
    drawn.setItemText(1, 1, "MMMM");
    drawn.setItemText(1, 2, "MMMM");
    QImage img = plat::test::renderWindow(owner);
    plat::Rect r0, r1;
    ASSERT_TRUE(drawn.getItemRect(0, &r0));
    ASSERT_TRUE(drawn.getItemRect(1, &r1));
    auto inkIn = [&](const plat::Rect& row, int x0, int x1) {
        const plat::Point o = drawn.clientToScreen(plat::Point{0, 0});
        const plat::Point ho = owner.clientToScreen(plat::Point{0, 0});
        int dark = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = x0; x < x1; ++x) {
                const QColor c = img.pixelColor(o.x - ho.x + x, o.y - ho.y + y);
                dark += c.lightness() < 100;
            }
        return dark;
    };
    EXPECT_GT(inkIn(r0, 0, 100), 0);    // the first column
    EXPECT_EQ(inkIn(r0, 200, 300), 0);  // after the empty column nothing
    EXPECT_GT(inkIn(r1, 200, 300), 0);  // a full row draws its third column
    drawn.destroy();
}

TEST_F(ListFixture, AType8DragReleasedOutsideReportsTheDropAndEscReportsNothing)
{
    list.SetListType(8);
    Mark(1);
    plat::Rect r;
    ASSERT_TRUE(list.getItemRect(1, &r));
    const plat::Point grip{r.left + 30, (r.top + r.bottom) / 2};
    const plat::Point outside{grip.x, 330};  // below the list, still inside the owner
    auto drag = [&](bool esc, plat::Point end) {
        bool ended = false;
        QTimer::singleShot(0, [&] {
            plat::test::injectMouse(list, plat::WM_MOUSEMOVE, plat::Point{grip.x, 200}, plat::MK_LBUTTON);
            plat::test::injectMouse(list, plat::WM_MOUSEMOVE, end, plat::MK_LBUTTON);
            if (esc) plat::test::injectKey(list, plat::WM_KEYDOWN, plat::VK_ESCAPE);
            else plat::test::injectMouse(list, plat::WM_LBUTTONUP, end);
            ended = true;
        });
        plat::test::injectMouse(list, plat::WM_LBUTTONDOWN, grip);
        plat::test::injectMouse(list, plat::WM_MOUSEMOVE, plat::Point{grip.x, grip.y + 3}, plat::MK_LBUTTON);
        ctltest::EnsureApp();
        for (int i = 0; i < 100 && !ended; ++i) plat::App::processEvents(10);
        plat::test::resetInjectedState();
        if (plat::Window::capture()) plat::Window::releaseCapture();
    };
    owner.notes.clear();
    drag(false, outside);
    const auto drops = owner.Of(CompileDragDataMessage());
    int overs = 0, dropped = 0;
    plat::Point dropAt;
    for (const auto& n : drops) {
        overs += n.w == kListDragOver;
        if (n.w == kListDragDrop) {
            ++dropped;
            dropAt = n.point;
        }
    }
    EXPECT_GE(overs, 2);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(dropAt, list.clientToScreen(outside));
    owner.notes.clear();
    Mark(1);
    drag(true, outside);
    dropped = 0;
    for (const auto& n : owner.Of(CompileDragDataMessage())) dropped += n.w == kListDragDrop;
    EXPECT_EQ(dropped, 0);
    // Released where it was pressed: no drop either.
    Mark(1);
    drag(false, grip);
    dropped = 0;
    for (const auto& n : owner.Of(CompileDragDataMessage())) dropped += n.w == kListDragDrop;
    EXPECT_EQ(dropped, 0);
}
