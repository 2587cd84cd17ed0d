// Dragging formula items: moves between groups, refused drops, hand-over to the main window and
// drops onto another manager tree.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/manager/LibraryState.h"
#include "formula/tree/TreeDropTarget.h"
#include "platform/frame/Sound.h"
#include "platform/ui/TestSupport.h"

#include <functional>

using namespace formula;

namespace formulatest {
namespace {

// The main window: keeps what "Compile Drag Data" brought.
class DragMain : public plat::Window {
public:
    std::vector<plat::WParam> kinds;
    std::vector<plat::LParam> formulas;
    std::vector<std::string> texts;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData)) {
            kinds.push_back(w);
            if (w == kDragItemText)
                texts.push_back(*reinterpret_cast<const std::string*>(l));
            else
                formulas.push_back(l);
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class TreeDrag : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        Library() = LibraryState();
        host->show(plat::SW_SHOW);
        auto sink = std::make_unique<plat::RecordingSoundSink>();
        sound = sink.get();
        plat::setSoundSink(std::move(sink));
        macd = AddFormula("MACD", 1);
        kdj = AddFormula("KDJ", 1);
        tree = MakeTree(kTreeTech, kTreeManager);
        tree->moveWindow(0, 0, 200, 300);
        tree->AddItem(kTreeTech, 1, "常用", macd, 0, 0);
        tree->AddItem(kTreeTech, 1, "常用", kdj, 0, 0);
        tree->AddItem(kTreeTech, 1, "其它", nullptr, 0, 0);
        tree->ExpandAll(0, true);
        common = tree->FindGroup("常用");
        other = tree->FindGroup("其它");
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        Library().mainWindow = main.id();
    }
    void TearDown() override
    {
        plat::test::resetInjectedState();
        plat::setSoundSink(nullptr);
        tree.reset();
        Library() = LibraryState();
        FormulaTreeTest::TearDown();
    }
    plat::TreeItem ItemOf(CExpValue* entry) { return tree->FindRecord(entry->Formula(), 0)->item; }
    // The middle of an item's text, in the tree's client coordinates.
    plat::Point At(plat::TreeItem item)
    {
        plat::Rect r;
        tree->getItemRect(item, &r, true);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Runs the steps from timer ticks while the action (which starts the loop) runs.
    void Script(std::vector<std::function<void()>> steps, const std::function<void()>& action)
    {
        struct Runner : plat::Window {
            std::vector<std::function<void()>> steps;
            size_t at = 0;
            void onTimer(uint32_t) override
            {
                if (at < steps.size())
                    steps[at++]();
                else
                    killTimer(1);
            }
        } runner;
        runner.steps = std::move(steps);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        ASSERT_TRUE(runner.create(p));
        runner.setTimer(1, 1);
        action();
    }
    // Presses on the item, moves through the points and releases on the last.
    void Drag(plat::TreeItem from, std::vector<plat::Point> through)
    {
        std::vector<std::function<void()>> steps;
        for (const plat::Point& p : through)
            steps.push_back([this, p] { plat::test::injectMouse(*host, plat::WM_MOUSEMOVE, p, plat::MK_LBUTTON); });
        const plat::Point last = through.back();
        steps.push_back([this, last] { plat::test::injectMouse(*host, plat::WM_LBUTTONUP, last); });
        Script(std::move(steps), [&] { plat::test::injectMouse(*tree, plat::WM_LBUTTONDOWN, At(from)); });
    }
    size_t Beeps() const
    {
        return std::count_if(sound->calls().begin(), sound->calls().end(), [](const auto& c) {
            return c.kind == plat::RecordingSoundSink::Call::Kind::Beep;
        });
    }

    plat::RecordingSoundSink* sound = nullptr;
    CExpValue* macd = nullptr;
    CExpValue* kdj = nullptr;
    std::unique_ptr<CTreeCtrlFormula> tree;
    plat::TreeItem common = 0, other = 0;
    DragMain main;
};

TEST_F(TreeDrag, RefusedDropsInsideTheTreeBeepAndChangeNothing)
{
    const plat::TreeItem item = ItemOf(macd);
    const struct {
        const char* what;
        std::function<std::vector<plat::Point>()> path;
    } cases[] = {
        {"its own group", [&] { return std::vector<plat::Point>{At(common)}; }},
        {"itself", [&] { return std::vector<plat::Point>{At(ItemOf(kdj)), At(item)}; }},
        {"a formula", [&] { return std::vector<plat::Point>{At(ItemOf(kdj))}; }},
    };
    size_t beeps = 0;
    for (const auto& c : cases) {
        const int count = tree->getCount();
        Drag(ItemOf(macd), c.path());
        EXPECT_EQ(Beeps(), ++beeps) << c.what;
        EXPECT_EQ(tree->getCount(), count) << c.what;
        EXPECT_EQ(tree->getParentItem(ItemOf(macd)), common) << c.what;
    }
    EXPECT_TRUE(main.kinds.empty());
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(TreeDrag, AFormulaDroppedOnAnotherGroupMovesWithItsRecord)
{
    CTreeGroup* record = tree->FindRecord(macd->Formula(), 0);
    const size_t records = tree->recordCount();
    Drag(ItemOf(macd), {At(other)});
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(tree->FindRecord(macd->Formula(), 0), record);
    EXPECT_EQ(tree->getParentItem(record->item), other);
    EXPECT_EQ(tree->getItemText(record->item), "MACD");
    EXPECT_EQ(tree->getSelectedItem(), record->item);
    EXPECT_EQ(tree->recordCount(), records);
}

TEST_F(TreeDrag, ReleasingOutsideHandsTheFormulaOrItsTextToTheMainWindow)
{
    main.show(plat::SW_SHOW);
    Drag(ItemOf(macd), {{250, 50}});
    ASSERT_EQ(main.kinds.size(), 1u);
    EXPECT_EQ(main.kinds[0], kDragFormula);
    EXPECT_EQ(main.formulas[0], reinterpret_cast<plat::LParam>(macd->Formula()));
    EXPECT_EQ(plat::Window::focus(), main.id());

    kdj->Formula()->SetStyle(kStyleDragByText);
    Drag(ItemOf(kdj), {{250, 60}});
    ASSERT_EQ(main.kinds.size(), 2u);
    EXPECT_EQ(main.kinds[1], kDragItemText);
    EXPECT_EQ(main.texts.at(0), tree->getItemText(ItemOf(kdj)));
    EXPECT_EQ(tree->getParentItem(ItemOf(kdj)), common) << "the tree keeps it";
}

TEST_F(TreeDrag, AReleaseWithoutMovingStartsNothing)
{
    const plat::TreeItem item = ItemOf(macd);
    const plat::Point at = At(item);
    Script({[&] { plat::test::injectMouse(*host, plat::WM_LBUTTONUP, at); }},
           [&] { EXPECT_EQ(tree->DragLoop(tree->clientToScreen(at)), 0); });
    // Moving within the item's own text is no move either.
    Script({[&] { plat::test::injectMouse(*host, plat::WM_MOUSEMOVE, {at.x + 1, at.y}, plat::MK_LBUTTON); },
            [&] { plat::test::injectMouse(*host, plat::WM_LBUTTONUP, {at.x + 1, at.y}); }},
           [&] { EXPECT_EQ(tree->DragLoop(tree->clientToScreen(at)), 0); });
    EXPECT_EQ(tree->getParentItem(ItemOf(macd)), common);
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_TRUE(main.kinds.empty());
    // A group cannot be dragged.
    EXPECT_EQ(tree->DragLoop(tree->clientToScreen(At(common))), 0);
}

TEST_F(TreeDrag, AMovedItemTextIsCutTo126Characters)
{
    const plat::TreeItem item = ItemOf(macd);
    tree->setItemText(item, std::string(130, 'M'));
    const plat::TreeItem moved = tree->MoveSubtree(item, other);
    tree->deleteItem(item);
    EXPECT_EQ(tree->getItemText(moved), std::string(kMovedTextMax, 'M'));
    EXPECT_EQ(tree->RecordOf(moved)->item, moved);
    // A group moves with its children.
    const plat::TreeItem group = tree->MoveSubtree(common, other);
    tree->deleteItem(common);
    EXPECT_EQ(tree->getParentItem(ItemOf(kdj)), group);
}

TEST_F(TreeDrag, AnotherManagerTreeTakesADropOnlyFromAKnownSource)
{
    auto second = std::make_unique<CTreeCtrlFormula>(kTreeTech);
    second->setMode(kTreeManager);
    ASSERT_TRUE(second->create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{200, 0, 300, 300}, *host, 1002));
    second->AddItem(kTreeTech, 1, "自选", nullptr, 0, 0);
    second->ExpandAll(0, true);
    const plat::TreeItem mine = second->FindGroup("自选");
    CTreeDropTarget& drop = second->DropTarget();
    EXPECT_EQ(drop.OnDragEnter(kDropShiftKey), kDropEffectMove);
    EXPECT_EQ(drop.OnDragEnter(0), kDropEffectCopy);

    tree->selectItem(ItemOf(macd));
    CTreeDropTarget::SetDragSource(nullptr);
    second->SetDropHighlight(mine);
    EXPECT_FALSE(drop.OnDrop()) << "no known source";

    plat::Rect r;
    second->getItemRect(mine, &r, true);
    drop.OnDragOver(0, second->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_EQ(drop.TargetTree(), second.get());
    EXPECT_EQ(second->DropHighlight(), mine);
    CTreeDropTarget::SetDragSource(tree.get());
    CTreeGroup* record = tree->FindRecord(macd->Formula(), 0);
    ASSERT_TRUE(drop.OnDrop());
    EXPECT_EQ(second->getParentItem(drop.NewItem()), mine);
    EXPECT_EQ(second->RecordOf(drop.NewItem()), record) << "the record goes with the item";
    EXPECT_EQ(tree->FindRecord(macd->Formula(), 0), nullptr);
    EXPECT_EQ(second->DropHighlight(), 0u);
    // A dragged group is refused.
    tree->selectItem(other);
    second->SetDropHighlight(mine);
    EXPECT_FALSE(drop.OnDrop());
    second.reset();
    EXPECT_EQ(CTreeDropTarget::DragSource(), tree.get());
}

} // namespace
} // namespace formulatest
