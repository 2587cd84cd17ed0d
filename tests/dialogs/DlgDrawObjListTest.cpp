// The drawn-object list: its rows in the figure's order and pen colours, deleting one and all,
// and the figure's list action reaching the page's dialog through its view.
#include "dialogs/DlgDrawObjList.h"

#include "chart/figures/DrawToolsTestSupport.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <functional>

namespace dlgdrawobjlisttest_local {

using namespace drawtooltest;

// A view that is a window too, as the chart views are.
class WindowToolView : public plat::Window, public ToolView {
public:
    WindowToolView()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 300, 200};
        create(p);
    }
};

class DrawObjList : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        DrawToolTest::TearDown();
    }
    // Runs the dialog on the figure; the script works it before it closes.
    void Run(const std::function<void(CDlgDrawObjList&)>& script)
    {
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (auto* dialog = dynamic_cast<CDlgDrawObjList*>(plat::Window::fromId(r.window)))
                script(*dialog);
            return plat::IDCANCEL;
        });
        CDlgDrawObjList dialog(&figure, &view);
        dialog.DoModal();
        plat::setModalHook(nullptr);
    }
    static std::vector<std::string> Texts(CDlgDrawObjList& d)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < d.List().getCount(); ++i)
            texts.push_back(d.List().GetRecord(i)->strText);
        return texts;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& object : figure.DrawObjects())
            names.push_back(object->GetToolName());
        return names;
    }

    WindowToolView view;
    ToolFigure figure{plat::Rect{0, 0, 400, 200}, "KLINE0"};
};

TEST_F(DrawObjList, RowsFollowTheFiguresDrawingsInTheirPenColoursWithTheFirstSelected)
{
    CDrawLine* golden = figure.Add(30137, {10, 20, 60, 80});
    CDrawLine* rect = figure.Add(30145, {100, 20, 160, 80});
    golden->m_pen.color = 0x00FF00;
    rect->m_pen.color = 0x123456;
    Run([](CDlgDrawObjList& d) {
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"黄金分割线", "矩形"}));
        EXPECT_EQ(d.List().GetRecord(0)->dwValue, 0x00FF00u);
        EXPECT_EQ(d.List().GetRecord(1)->dwValue, 0x123456u);
        EXPECT_EQ(d.List().GetRecord(1)->byType, CKtListBox::kKindDrawObject);
        EXPECT_EQ(d.List().getCurSel(), 0);
    });
}

TEST_F(DrawObjList, DeletingRowZeroRemovesTheFirstDrawingAndKeepsTheOrder)
{
    figure.Add(30137, {10, 20, 60, 80});
    figure.Add(30145, {100, 20, 160, 80});
    figure.Add(30134, {200, 20, 260, 80});
    Run([this](CDlgDrawObjList& d) {
        d.List().setCurSel(0);
        d.pressButton(CDlgDrawObjList::kDeleteId);
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"矩形", "线段"}));
        EXPECT_EQ(Names(), (std::vector<std::string>{"矩形", "线段"}));
        d.List().setCurSel(-1);
        d.pressButton(CDlgDrawObjList::kDeleteId);
        EXPECT_EQ(Names().size(), 2u) << "nothing selected";
    });
}

TEST_F(DrawObjList, DeleteAllRemovesAlertLinesToo)
{
    figure.Add(30157, {10, 100, 110, 100});
    figure.Add(30145, {100, 20, 160, 80});
    Run([](CDlgDrawObjList& d) {
        d.pressButton(CDlgDrawObjList::kDeleteAllId);
        EXPECT_EQ(d.List().getCount(), 0);
    });
    EXPECT_TRUE(figure.DrawObjects().empty());
    EXPECT_EQ(figure.GetCurrentDrawObj(), nullptr);
}

TEST_F(DrawObjList, PropertiesOpenTheSelectedDrawingsSheet)
{
    figure.Add(30137, {10, 20, 60, 80});
    CDrawLine* rect = figure.Add(30145, {100, 20, 160, 80});
    rect->SetView(&view);
    Run([](CDlgDrawObjList& d) {
        d.List().setCurSel(1);
        d.pressButton(CDlgDrawObjList::kPropertiesId);
    });
    EXPECT_EQ(figure.GetCurrentDrawObj(), rect);
    EXPECT_FALSE(view.sheetKinds.empty()) << "the rectangle's sheet";
}

TEST_F(DrawObjList, TheFiguresListActionReachesThePageThroughTheView)
{
    // The base view answers the figure's request with its page's dispatcher.
    class RoutingView : public CKtView {
    public:
        int DispatchPageMessage(int kind, void* record) override
        {
            seen.push_back({kind, record});
            return 0;
        }
        std::vector<std::pair<int, void*>> seen;
    } routing;
    figure.SetView(&routing);
    EXPECT_EQ(figure.OnToolCursor(0, 4, 1), 0) << "no drawings";
    figure.Add(30145, {100, 20, 160, 80});
    EXPECT_EQ(figure.OnToolCursor(0, 4, 1), 1);
    ASSERT_EQ(routing.seen.size(), 1u);
    EXPECT_EQ(routing.seen[0].first, 30159);
    EXPECT_EQ(routing.seen[0].second, static_cast<void*>(&figure));
    figure.SetView(&view);
}

}  // namespace dlgdrawobjlisttest_local
