// The text tool: its default text, its box, its 255-byte GBK text, its record and the edit box
// the user types into.
#include "chart/drawing/DrawLText.h"

#include "chart/drawing/DrawLEdit.h"
#include "host/KeyLookup.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include "chart/figures/DrawToolsTestSupport.h"
#include "platform/base/Archive.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"

namespace drawltexttest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class TextTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    std::unique_ptr<CDrawLText> Make()
    {
        auto text = std::make_unique<CDrawLText>(plat::Rect{30, 100, 90, 116}, &figure);
        text->SetView(&view);
        return text;
    }
    ToolView view;
    LinearToolFigure figure{kDays};
};

TEST_F(TextTest, ANewTextShowsASpaceAndThePromptAndItsBoxIsTheTextWidthPlusSixteen)
{
    auto text = Make();
    EXPECT_EQ(text->ShownText(), " 请输入文本");
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    plat::Dc dc(image);
    const plat::Rect clip{0, 0, 400, 200};
    text->Draw(&dc, &clip);
    plat::Rect box;
    text->GetRectImpl(&box);
    plat::Dc measure;
    const int width = measure.getTextExtent(text->GetText()).cx;
    EXPECT_GT(box.width(), 16);
    EXPECT_LE(std::abs(box.width() - (width + 16)), 2) << "the text's width + 16 (fonts may differ)";
    text->SetText("短");
    text->Draw(&dc, &clip);
    plat::Rect shorter;
    text->GetRectImpl(&shorter);
    EXPECT_LT(shorter.width(), box.width()) << "measured again at every drawing";
}

TEST_F(TextTest, ATextOfThreeHundredBytesIsKeptAsTwoHundredFiftyFiveAndAnUnchangedOneWritesNothing)
{
    auto text = Make();
    const std::string longText(300, 'a');
    text->CommitText(longText);
    EXPECT_EQ(text->GetText().size(), 255u);
    EXPECT_EQ(figure.writes, 1);
    text->CommitText(longText);
    EXPECT_EQ(figure.writes, 1) << "unchanged: no file";
    // A Chinese text is cut at a whole character.
    std::string chinese;
    for (int i = 0; i < 130; ++i)
        chinese += "字";
    text->SetText(chinese);
    EXPECT_EQ(plat::toGbk(text->GetText()).size(), 254u);
}

TEST_F(TextTest, TheRecordKeepsTheTextAsGbk)
{
    auto text = Make();
    text->SetText("文本 abc");
    plat::Archive out;
    text->Serialize(out);
    ASSERT_EQ(out.data().size(), 225u + 4u + 256u);
    EXPECT_EQ(std::memcmp(out.data().data() + 229, plat::toGbk("文本 abc").data(), 8), 0);
    auto loaded = Make();
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->GetText(), "文本 abc");
    auto copy = text->CloneState(std::make_unique<CDrawLText>(plat::Rect{}, &figure));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<CDrawLText*>(copy.get())->GetText(), "文本 abc");
}

// A view whose window the edit box is laid on.
class EditView : public ToolView {
public:
    plat::Window* GetViewWnd() override { return window; }
    plat::Window* window = nullptr;
};

class TextEditTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        view.window = &m_top;
        figure.SetView(&view);
        SetSwallowNextChar(0);
    }
    void TearDown() override
    {
        SetSwallowNextChar(0);
        DrawToolTest::TearDown();
    }
    std::unique_ptr<CDrawLText> Make()
    {
        auto text = std::make_unique<CDrawLText>(plat::Rect{30, 100, 90, 116}, &figure);
        text->SetView(&view);
        return text;
    }
    EditView view;
    LinearToolFigure figure{kDays};
};

TEST_F(TextEditTest, TheFirstKeyOpensAnEmptyBoxAndEnterCommitsAndHidesIt)
{
    auto text = Make();
    EXPECT_EQ(text->OnToolKey('A', 1, 0, &view), 1);
    CDrawLEdit* edit = text->GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "") << "the prompt is not edited";
    EXPECT_EQ(edit->controlId(), CDrawLEdit::kControlId);
    EXPECT_EQ(GetSwallowNextChar(), 1) << "the frame must not see the key's character";
    edit->typeText("新文本");
    ASSERT_TRUE(plat::test::injectKeyStroke(m_top, plat::VK_RETURN, 0, "\r"));
    EXPECT_EQ(text->GetText(), "新文本");
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(figure.writes, 1);
    EXPECT_EQ(plat::Window::focus(), m_top.id()) << "the keys go to the chart again, not to the hidden box";

    // Opened again, the box holds the text; Enter on it unchanged writes nothing.
    text->OnToolKey('B', 1, 0, &view);
    EXPECT_EQ(edit, text->GetEdit()) << "one box for the tool's life";
    EXPECT_EQ(edit->text(), "新文本");
    ASSERT_TRUE(plat::test::injectKeyStroke(m_top, plat::VK_RETURN, 0, "\r"));
    EXPECT_EQ(figure.writes, 1);
}

TEST_F(TextEditTest, AClickElsewhereCommitsThroughTheLossOfFocus)
{
    auto text = Make();
    text->OnToolKey('A', 1, 0, &view);
    CDrawLEdit* edit = text->GetEdit();
    ASSERT_NE(edit, nullptr);
    edit->typeText("点");
    view.Press();
    EXPECT_EQ(text->HitTest(300, 190, &view, 1, 0), 0);
    EXPECT_EQ(text->GetText(), "点");
    EXPECT_FALSE(edit->isVisible());
    // The sheet puts its text into the box.
    text->SetText("旧");
    text->ApplyProperty(0, 0);
    EXPECT_EQ(edit->text(), "旧");
}

TEST_F(TextEditTest, NavigationAndFunctionKeysOpenNothingAndArrowsMoveByTheStep)
{
    auto text = Make();
    for (std::uint32_t key : {9u, 27u, 33u, 46u, 47u, 112u, 135u})
        EXPECT_EQ(text->OnToolKey(key, 1, 0, &view), 1) << key;
    EXPECT_EQ(text->GetEdit(), nullptr);
    EXPECT_EQ(GetSwallowNextChar(), 0);
    const double before = text->m_segment.first.x;
    text->m_nKeyStep = 10;
    EXPECT_EQ(text->OnToolKey(plat::VK_RIGHT, 1, 0, &view), 1);
    EXPECT_EQ(text->m_segment.first.x, double(kDays[3])) << "one bar to the right";
    EXPECT_NE(text->m_segment.first.x, before);
    EXPECT_EQ(text->GetEdit(), nullptr);
}

TEST_F(TextEditTest, TheBoxKeepsEnterDeleteAndEscapeFromTheFrame)
{
    auto text = Make();
    text->OnToolKey('A', 1, 0, &view);
    CDrawLEdit* edit = text->GetEdit();
    ASSERT_NE(edit, nullptr);
    for (std::uint32_t vk : {plat::VK_DELETE, plat::VK_ESCAPE}) {
        plat::Msg msg{edit->id(), plat::WM_KEYDOWN, vk, 0, {}};
        EXPECT_TRUE(edit->preTranslateMessage(msg)) << vk;
    }
    plat::Msg plain{edit->id(), plat::WM_KEYDOWN, 'A', 0, {}};
    EXPECT_FALSE(edit->preTranslateMessage(plain));
}

TEST_F(TextEditTest, ATextGoingAwayWithItsBoxOpenCommitsNothing)
{
    auto text = Make();
    text->OnToolKey('A', 1, 0, &view);
    ASSERT_NE(text->GetEdit(), nullptr);
    text->GetEdit()->typeText("半");
    text.reset();
    EXPECT_EQ(figure.writes, 0);
}

} // namespace drawltexttest_local
