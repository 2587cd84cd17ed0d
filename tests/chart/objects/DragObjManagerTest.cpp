// Overlay groups: members by id through the parent, the group's rectangle, the scale rule and
// the operations passed to the members.
#include "chart/objects/DragObjManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "formula/engine/Expression.h"

namespace dragobjmanagertest_local {

// A K-line figure that records the view commands it gets.
class RecordingKLine : public CDrawTechKLine {
public:
    explicit RecordingKLine(const plat::Rect& rect) : CDrawTechKLine(rect, plat::Rect{}) {}
    int OnViewCommand(int a, int b, const std::uint8_t* command) override
    {
        commands.push_back(command ? command[0] : -1);
        return 0;
    }
    std::vector<int> commands;
};

class Groups : public ::testing::Test {
protected:
    void SetUp() override { charttest::EnsureApp(); }
    RecordingKLine* AddFigure(const plat::Rect& rect, const char* name = "")
    {
        figures.push_back(std::make_unique<RecordingKLine>(rect));
        RecordingKLine* f = figures.back().get();
        f->SetView(&view);
        f->SetParent(&page);
        f->SetFigureName(name);
        page.AddSubObject(f);
        return f;
    }
    static plat::Rect RectOf(CKtBase* object)
    {
        plat::Rect r;
        object->GetRect(&r);
        return r;
    }

    charttest::RecordingView view;
    CKtBase page;
    std::vector<std::unique_ptr<RecordingKLine>> figures;
    CDragObjManager group{plat::Rect{}, &view, &page};
};

TEST_F(Groups, UnionAddsTakeTheMembersRectanglesAndMovesPutEveryMemberAtTheGroupRectangle)
{
    RecordingKLine* a = AddFigure({10, 10, 50, 40});
    RecordingKLine* b = AddFigure({30, 20, 90, 80});
    group.AddObject(a->GetObjectId(), true);
    EXPECT_EQ(RectOf(&group), (plat::Rect{10, 10, 50, 40}));
    group.AddObject(b->GetObjectId(), true);
    EXPECT_EQ(RectOf(&group), (plat::Rect{10, 10, 90, 80}));
    EXPECT_EQ(RectOf(a), (plat::Rect{10, 10, 90, 80}));
    EXPECT_EQ(RectOf(b), (plat::Rect{10, 10, 90, 80}));
    // Not moved by the same offset: both land on the one rectangle.
    group.MoveTo({100, 100, 200, 150});
    EXPECT_EQ(RectOf(a), (plat::Rect{100, 100, 200, 150}));
    EXPECT_EQ(RectOf(b), (plat::Rect{100, 100, 200, 150}));
    // An add without union keeps the group's rectangle.
    RecordingKLine* c = AddFigure({0, 0, 5, 5});
    group.AddObject(c->GetObjectId(), false);
    EXPECT_EQ(RectOf(c), (plat::Rect{100, 100, 200, 150}));
    EXPECT_TRUE(group.TestAttr(kKtAttrSkipHitTest));
}

TEST_F(Groups, RemovingAnIdPresentTwiceLeavesNoneAndMissingMembersAreSkipped)
{
    RecordingKLine* a = AddFigure({0, 0, 10, 10});
    RecordingKLine* b = AddFigure({0, 0, 10, 10});
    group.AddObject(a->GetObjectId(), false);
    group.AddObject(b->GetObjectId(), false);
    group.AddObject(a->GetObjectId(), false);
    group.AddObject(0x7FFF0000, false);  // no such object
    int index = -1;
    ASSERT_TRUE(group.IndexOf(b->GetObjectId(), &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(group.GetObjectAt(3), nullptr);
    EXPECT_EQ(group.GetObjectAt(0x8000), nullptr);
    EXPECT_EQ(group.GetLast(), nullptr);
    group.RemoveObject(a->GetObjectId(), true);
    EXPECT_FALSE(group.Contains(a->GetObjectId()));
    EXPECT_EQ(group.GetObjCount(), 2);
    EXPECT_EQ(group.GetFirst(), b);
    // Without a parent the group finds nothing.
    CDragObjManager orphan;
    orphan.AddObject(b->GetObjectId(), true);
    EXPECT_EQ(orphan.GetObjCount(), 0);
    CDragObjManager copy;
    copy.CopyFrom(&group);
    EXPECT_EQ(copy.GetFirst(), b);
}

TEST_F(Groups, ScaleRuleKeepsVolumeFiguresUnflipped)
{
    RecordingKLine* volume = AddFigure({0, 0, 10, 10}, "VOL");  // "VOL0" with tag 0
    RecordingKLine* other = AddFigure({0, 0, 10, 10}, "MACD");
    ASSERT_EQ(volume->GetFigureName(), "VOL0");
    group.AddObject(volume->GetObjectId(), false);
    group.AddObject(other->GetObjectId(), false);
    // No member has the style: nothing changes.
    EXPECT_FALSE(group.ApplyMemberScales(false));
    EXPECT_FALSE(other->TestDrawStyle(0x8));
    volume->GetLinear()->AddState(0x8);
    group.ToggleMemberScales(0);
    EXPECT_FALSE(volume->TestDrawStyle(0x8));
    EXPECT_TRUE(other->TestDrawStyle(0x8));
    group.ToggleMemberScales(other->GetObjectId());
    EXPECT_FALSE(other->TestDrawStyle(0x8));
    EXPECT_TRUE(group.ApplyMemberScales(true));
    EXPECT_FALSE(volume->TestDrawStyle(0x8));
    EXPECT_TRUE(other->TestDrawStyle(0x8));
    EXPECT_TRUE(CDragObjManager::IsVolumeFigureName("VSTD0"));
    EXPECT_FALSE(CDragObjManager::IsVolumeFigureName("VOL1"));
}

TEST_F(Groups, ScrollCommandsReachTheMembersTheirKindChooses)
{
    RecordingKLine* base = AddFigure({0, 0, 10, 10});
    RecordingKLine* overlaid = AddFigure({0, 0, 10, 10});
    overlaid->SetOverlaid(true);
    group.AddObject(base->GetObjectId(), false);
    group.AddObject(overlaid->GetObjectId(), false);
    const std::uint8_t all[] = {7}, baseOnly[] = {11}, none[] = {6};
    group.Scroll(0, 0, all);
    group.Scroll(0, 0, nullptr);
    group.Scroll(0, 0, baseOnly);
    group.Scroll(0, 0, none);
    EXPECT_EQ(base->commands, (std::vector<int>{7, -1, 11}));
    EXPECT_EQ(overlaid->commands, (std::vector<int>{7, -1}));
}

TEST_F(Groups, MovingTheObjectsScrollsTheMembersTheHitCodeChooses)
{
    RecordingKLine* base = AddFigure({0, 0, 10, 10});
    RecordingKLine* overlaid = AddFigure({0, 0, 10, 10});
    overlaid->SetOverlaid(true);
    for (RecordingKLine* f : {base, overlaid}) {
        f->SetDataCount(50);
        group.AddObject(f->GetObjectId(), false);
    }
    group.MoveObjects(&view, 20, nullptr);
    EXPECT_EQ(base->GetStartIndex(), 20) << "no hit code: a plain scroll of every member";
    EXPECT_EQ(overlaid->GetStartIndex(), 20);
    const std::uint8_t pan[] = {17};
    group.MoveObjects(&view, 30, pan);
    EXPECT_EQ(base->GetStartIndex(), 20) << "a code of no pane move reaches nobody";
    EXPECT_EQ(overlaid->GetStartIndex(), 20);
    EXPECT_TRUE(base->commands.empty()) << "the figures scroll; no view command";
}

TEST_F(Groups, PainterStatesOptionsAndIndicatorLookups)
{
    RecordingKLine* a = AddFigure({0, 0, 10, 10});
    RecordingKLine* b = AddFigure({0, 0, 10, 10});
    group.AddObject(a->GetObjectId(), false);
    group.AddObject(b->GetObjectId(), false);
    group.AddPainterState(0x2000000);
    EXPECT_TRUE(b->GetLinear()->TestState(0x2000000));
    group.SetPainterOption(-1, 0x2000000);
    EXPECT_FALSE(a->GetLinear()->TestState(0x2000000));
    group.SetPainterOption(2, 4);
    EXPECT_TRUE(b->GetLinear()->IsScaleKind(4));

    formula::CExpression ma, macd, other;
    other.SetStyle(0x8);
    b->EnsureTechAnalysisObj()->SetExpression(&macd);
    a->EnsureTechAnalysisObj()->SetExpression(&ma);
    EXPECT_EQ(group.FindByExpression(&macd, true), b->GetObjectId());
    EXPECT_EQ(group.FindByExpression(&other, true), -1);
    // Without exact: the last member of the same family bit.
    formula::CExpression plain;
    EXPECT_EQ(group.FindByExpression(&plain, false), b->GetObjectId());
    EXPECT_EQ(group.FindByExpression(nullptr, false), -1);
    b->GetTechAnalysisObj()->AddStyle(0x20000000);
    EXPECT_EQ(group.FindByIndicatorStyle(0xE0000000), b->GetObjectId());
    EXPECT_EQ(group.FindByIndicatorStyle(0x4), -1);

    view.invalidations.clear();
    group.InvalidateWith(b);
    ASSERT_EQ(view.invalidations.size(), 2u);
    EXPECT_EQ(view.invalidations[0].object, a);
    EXPECT_EQ(view.invalidations[1].object, b);
}

} // namespace dragobjmanagertest_local
