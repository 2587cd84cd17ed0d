// The screen capture on a synthetic snapshot: the picture of a rubber band either way, the title
// and source bands, the BMP bytes and the clipboard, Esc and the right button, and saving.
#include "dialogs/tools/CatchScreenDlg.h"

#include "app/AppTestSupport.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace CatchScreenDlgTest_local {

using D = CCatchScreenDlg;

plat::Bitmap Pattern()
{
    plat::Bitmap b(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) b.setPixel(x, y, plat::rgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)));
    return b;
}

// What the guide box shows of a text (its line breaks as "\n").
std::string GuideShown(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c)
        if (*c != '\r') out += *c;
    return out;
}

bool SamePixels(const plat::Bitmap& a, const plat::Bitmap& b)
{
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

class CatchScreenDlgTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                if ((r.type & plat::MB_TYPEMASK) == plat::MB_YESNO) return int(plat::IDYES);  // replace it
                boxes.push_back(r.text);
                return int(plat::IDOK);
            }
            if (r.className == "FileSaveDialog" && !savePath.empty()) {
                static_cast<plat::FileDialog*>(plat::CommonDialog::running())->setAnswer(savePath);
                return int(plat::IDOK);
            }
            return int(plat::IDCANCEL);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
    static void Mouse(D& d, plat::MsgId msg, int x, int y) { d.send(msg, 0, plat::makeLParam(x, y)); }
    static void Drag(D& d, int x0, int y0, int x1, int y1)
    {
        Mouse(d, plat::WM_LBUTTONDOWN, x0, y0);
        Mouse(d, plat::WM_MOUSEMOVE, x1, y1);
        Mouse(d, plat::WM_LBUTTONUP, x1, y1);
    }
    static void Press(D& d, int id) { d.send(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    static bool Shown(D& d, int id) { return (d.item(id)->style() & plat::WS_VISIBLE) != 0; }
    std::vector<std::string> boxes;
    std::string savePath;
};

// Every line of each guide text shows inside its box: the last character's line ends above the
// box's bottom (the text of a selection was cut after its second line).
TEST_F(CatchScreenDlgTest, TheGuideBoxShowsEveryLineOfItsText)
{
    D d(Pattern());
    ASSERT_TRUE(d.Create(nullptr));
    plat::App::processEvents(20);
    auto lastLineFits = [&](const char* state) {
        plat::Edit& box = d.GuideBox();
        const std::string shown = box.text();
        ASSERT_GT(shown.size(), 4u) << state;
        const int lineHeight = box.posFromChar(1).y - box.posFromChar(0).y;  // the texts start "\n\n"
        ASSERT_GT(lineHeight, 0) << state;
        const plat::Point last = box.posFromChar(box.charCount() - 1);
        EXPECT_LE(last.y + lineHeight, box.clientRect().height()) << state << ": " << shown;
    };
    lastLineFits("before a drag");
    Drag(d, 200, 150, 100, 50);
    ASSERT_TRUE(d.HasSelection());
    plat::App::processEvents(20);
    lastLineFits("with a selection");
}

TEST_F(CatchScreenDlgTest, EitherDragDirectionGivesTheSamePicture)
{
    plat::Bitmap pictures[2];
    const int drags[2][4] = {{200, 150, 100, 50}, {100, 50, 200, 150}};
    for (int i = 0; i < 2; ++i) {
        D d(Pattern());
        ASSERT_TRUE(d.Create(nullptr));
        EXPECT_EQ(d.GuideBox().text(), GuideShown(D::GuideText(false, false)));
        Drag(d, drags[i][0], drags[i][1], drags[i][2], drags[i][3]);
        EXPECT_TRUE(d.HasSelection());
        EXPECT_EQ(d.GuideBox().text(), GuideShown(D::GuideText(false, true)));
        pictures[i] = d.CopyScreenArea(d.Tracker().normalized(), true);
    }
    ASSERT_FALSE(pictures[0].isNull());
    EXPECT_EQ(pictures[0].size(), (plat::Size{100, 25 + 100 + 25}));
    EXPECT_TRUE(SamePixels(pictures[0], pictures[1]));
    EXPECT_EQ(pictures[0].pixel(0, 25), plat::rgb(100, 50, 100 ^ 50)) << "the snapshot under the title band";
    EXPECT_EQ(pictures[0].pixel(99, 0), plat::rgb(255, 255, 255));
    EXPECT_EQ(pictures[0].pixel(99, 149), plat::rgb(255, 255, 255));
    const plat::Bitmap board = plat::getClipboardBitmap();
    EXPECT_TRUE(SamePixels(board, pictures[1])) << "the clipboard holds the picture";
}

TEST_F(CatchScreenDlgTest, BandsGrowWithTheTextsAndTheBmpKeepsItsLayout)
{
    D d(Pattern());
    ASSERT_TRUE(d.Create(nullptr));
    d.SetTexts(std::string(100, 'a'), {});
    const plat::Bitmap picture = d.CopyScreenArea({0, 0, 61, 40}, true);
    EXPECT_EQ(picture.height(), 100 / 61 * 25 + 25 + 40 + 25);
    d.SetTexts(std::string(100, 'a'), std::string(130, 'b'));
    EXPECT_EQ(d.CopyScreenArea({0, 0, 60, 40}, true).height(), 50 + 40 + 75);
    EXPECT_TRUE(d.CopyScreenArea({10, 10, 10, 40}, true).isNull()) << "an empty rectangle";

    const std::string bmp = D::BitmapFileBytes(picture);
    const std::uint32_t row = (24 * 61 + 31) / 32 * 4;
    ASSERT_EQ(bmp.size(), 54 + row * std::uint32_t(picture.height()));
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bmp[at])) | std::uint32_t(std::uint8_t(bmp[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bmp[at + 2])) << 16 | std::uint32_t(std::uint8_t(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 61u);
    EXPECT_EQ(u32(22), std::uint32_t(picture.height()));
    EXPECT_EQ(std::uint8_t(bmp[26]) | std::uint8_t(bmp[27]) << 8, 1) << "one plane";
    EXPECT_EQ(std::uint8_t(bmp[28]), 24);
    EXPECT_EQ(u32(30), 0u) << "no compression";
    EXPECT_EQ(u32(6), 0u) << "reserved words";
    // Bottom-up: the first row is the white source band; the last, the title band's top row.
    EXPECT_EQ(std::uint8_t(bmp[54]), 255);
    EXPECT_EQ(std::uint8_t(bmp[54 + 183]), 0) << "row padding";
}

TEST_F(CatchScreenDlgTest, EscClearsASelectionFirstAndTheRightButtonHidesTheInputs)
{
    D d(Pattern());
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_FALSE(Shown(d, D::kTitleId));
    Drag(d, 50, 50, 150, 120);
    Mouse(d, plat::WM_LBUTTONDBLCLK, 100, 80);
    for (int id : {D::kTitleId, D::kSourceId, D::kPromptId, D::kSaveId}) EXPECT_TRUE(Shown(d, id)) << id;
    EXPECT_EQ(d.item(D::kTitleId)->rectInParent().top, d.Tracker().trueRect().top - 10);

    // Moving the selection by dragging its inside.
    Drag(d, 100, 80, 110, 90);
    EXPECT_EQ(d.Tracker().normalized(), (plat::Rect{60, 60, 160, 130}));

    d.send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    EXPECT_FALSE(d.hasEnded()) << "Enter does nothing";
    EXPECT_TRUE(d.HasSelection());
    d.send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_FALSE(d.HasSelection());
    EXPECT_FALSE(d.hasEnded()) << "the first Esc only clears the selection";
    EXPECT_FALSE(Shown(d, D::kTitleId));
    d.send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(d.result(), int(plat::IDCANCEL));

    D e(Pattern());
    ASSERT_TRUE(e.Create(nullptr));
    for (int id : {D::kTitleId, D::kSaveId}) e.item(id)->show(plat::SW_SHOW);
    Mouse(e, plat::WM_RBUTTONDOWN, 5, 5);
    EXPECT_FALSE(Shown(e, D::kTitleId)) << "hidden without a selection too";
    EXPECT_FALSE(Shown(e, D::kSaveId));
}

TEST_F(CatchScreenDlgTest, SavingWritesTheBmpAndReportsOnlyAWrittenFile)
{
    {
        D d(Pattern());
        ASSERT_TRUE(d.Create(nullptr));
        Drag(d, 10, 10, 70, 50);
        savePath = Path("shot");
        Press(d, D::kSaveId);
        EXPECT_EQ(boxes, std::vector<std::string>{"保存完毕！"});
        EXPECT_TRUE(d.hasEnded());
        std::string bytes;
        ASSERT_TRUE(plat::readFile(Path("shot.bmp"), bytes)) << "a name without extension gets .bmp";
        EXPECT_EQ(bytes.substr(0, 2), "BM");
    }
    boxes.clear();
    D d(Pattern());
    ASSERT_TRUE(d.Create(nullptr));
    Drag(d, 10, 10, 70, 50);
    // A folder in the file's place: the file can't be written.
    std::filesystem::create_directories(Path("taken.bmp"));
    savePath = Path("taken.bmp");
    Press(d, D::kSaveId);
    EXPECT_TRUE(boxes.empty()) << "no completion message for a file not written";
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(d.result(), int(plat::IDOK));
}

TEST(CatchScreenInfoBox, ItFlipsNearTheRightAndTopEdges)
{
    const plat::Size box{80, 60}, screen{400, 300};
    EXPECT_EQ(D::InfoBoxRect({100, 100}, box, screen), (plat::Rect{103, 37, 183, 97}));
    EXPECT_EQ(D::InfoBoxRect({350, 100}, box, screen).left, 350 + 3 - 86);
    EXPECT_EQ(D::InfoBoxRect({100, 30}, box, screen).bottom, 30 - 3 + 66);
}

} // namespace CatchScreenDlgTest_local
