// The text tool: its default text, its box, its 255-byte GBK text and its record.
#include "chart/drawing/DrawLText.h"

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

} // namespace drawltexttest_local
