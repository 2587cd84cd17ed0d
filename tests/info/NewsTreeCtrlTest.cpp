// The information tree in the left bar: filled from a tree file, its items opened (web links,
// information sources, repaired tree values, user lists), screening requests and their block
// files.
#include "info/NewsTreeCtrl.h"

#include "app/bars/DlgToolBarInfoTree.h"
#include "app/bars/InfoTreeFile.h"
#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "frame/InfoItems.h"
#include "frame/commands/MenuCommandTestSupport.h"
#include "frame/session/DataRequest.h"
#include "info/InfoTreePage.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#include "tools/quoteserver/QuoteServer.h"

#include "tests/info/InfoAnswerTestSupport.h"
#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sys/stat.h>

namespace newstreectrltest_local {

namespace fs = std::filesystem;

std::uint32_t U32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// A page whose current instrument is the one given.
class StockPage : public menutest::ProbePage {
public:
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    StockUserInfo* stock = nullptr;
};

class NewsTreeCtrlTest : public menutest::MenuCommandTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        menutest::MenuCommandTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        menutest::MenuCommandTest::SetUp();
        InfoItemMaps().first.clear();
        InfoItemMaps().second.clear();
        ASSERT_TRUE(infotest::LoadShanghaiStock());
        Write("Setting/InfoTree.ini",
              "[A-B]\nx=http://x/?c=%s&d=%20;url\ny=y;z\nz=z;\n菜单分割条1=-;-\n[A-C]\nw=w;v\n[D]\nq=q;url\n");
        SetInfoSectionAccess("D", 0);
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t, int) {
            sent.emplace_back(p, p + n);
            return n;
        });
        SetInfoTreePageHandler([this](const InfoOpenRequest& r) {
            pageModes.push_back(r.modes[0]);
            return true;
        });
        bar = std::make_unique<CDlgToolBarInfoTree>();
        ASSERT_TRUE(bar->Create(main, "", kLeftDockBarStyle, kLeftDockBarType));
        tree = bar->GetInfoTree();
        ASSERT_NE(tree, nullptr);
        const CodeInfo code(0x1101, "600000");
        stockPage.stock = FindStockByCodeInfo(&code, false);
        ASSERT_NE(stockPage.stock, nullptr);
        ASSERT_TRUE(stockPage.createChild(*frame, plat::Rect {0, 0, 400, 300}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
        frame->setActiveView(&stockPage, false);
    }
    void TearDown() override
    {
        bar.reset();
        if (stockPage.exists()) stockPage.destroy();
        SetInfoTreePageHandler(nullptr);
        SetDataRequestSenderForTests(nullptr);
        InfoItemMaps().first.clear();
        menutest::MenuCommandTest::TearDown();
    }
    void Write(const std::string& rel, const std::string& text)
    {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    std::string Read(const std::string& rel)
    {
        std::ifstream in(dir / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    plat::TreeItem At(std::initializer_list<const char*> path)
    {
        plat::TreeItem item = 0;
        for (const char* part : path) item = tree->FindChildItem(part, item);
        return item;
    }
    // The 0x506 answer to a screening request: its header, the text at 420.
    std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& request, const std::string& text)
    {
        std::vector<std::uint8_t> a(420 + text.size(), 0);
        std::memcpy(a.data(), request.data(), 20);
        const std::uint32_t n = std::uint32_t(text.size());
        std::memcpy(a.data() + 416, &n, 4);
        std::memcpy(a.data() + 420, text.data(), text.size());
        return a;
    }
    // The one sub-request of a combined request.
    std::vector<std::uint8_t> SubRequest(const std::vector<std::uint8_t>& combined)
    {
        if (combined.size() < 20 || U16(combined.data()) != 0x8FFE || U16(combined.data() + 16) != 1) return {};
        const std::uint16_t length = U16(combined.data() + 18);
        if (combined.size() < 20u + length) return {};
        return {combined.begin() + 20, combined.begin() + 20 + length};
    }
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<int> pageModes;
    std::unique_ptr<CDlgToolBarInfoTree> bar;
    CNewsTreeCtrl* tree = nullptr;
    StockPage stockPage;
};

TEST_F(NewsTreeCtrlTest, TheTreeFileGivesFoldersAndTheKindsOfItsLeaves)
{
    EXPECT_NE(At({"A", "B"}), 0u);
    EXPECT_NE(At({"A", "C"}), 0u);
    EXPECT_EQ(At({"D"}), 0u);
    EXPECT_EQ(At({"A", "B", "菜单分割条1"}), 0u);
    const struct {
        const char* key;
        std::uint8_t kind;
        const char* value;
    } cases[] = {{"x", kInfoItemWebAddress, "http://x/?c=%s&d=%20"}, {"y", kInfoItemInformation, "y"},
                 {"z", kInfoItemNoKind, "z"}};
    for (const auto& c : cases) {
        const InfoTreeItemData* data = tree->GetItemRecord(At({"A", "B", c.key}));
        ASSERT_NE(data, nullptr) << c.key;
        EXPECT_EQ(data->m_cKind, c.kind) << c.key;
        EXPECT_EQ(data->m_strTarget, c.value) << c.key;
    }
    // Found depth first from the start item on, into the later siblings but not the earlier ones.
    EXPECT_EQ(tree->FindTreeItemByText("w", At({"A", "B"})), At({"A", "C", "w"}));
    EXPECT_EQ(tree->FindTreeItemByText("x", At({"A", "C"})), 0u);
    EXPECT_EQ(tree->FindTreeItemByText("", 0), 0u);
    EXPECT_EQ(tree->AddInfoTreeItem("B", "w", 5, "f.fav", false), 0u);  // w stands under a later sibling
    EXPECT_NE(tree->AddInfoTreeItem("C", "x", 5, "f.fav", false), 0u);  // x stands only under an earlier one
}

TEST_F(NewsTreeCtrlTest, AWebLinkTakesTheCodeForItsFirstPlaceholderOnly)
{
    tree->OpenInfoTreeItem(At({"A", "B", "x"}));
    ASSERT_EQ(frame->dragged.size(), 1u);
    EXPECT_EQ(std::get<0>(frame->dragged[0]), 0x100B);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "http://x/?c=600000&d=%20");
    const struct {
        const char* url;
        const char* code;
        const char* expected;
    } cases[] = {{"http://x/a", "600000", "http://x/a"},
                 {"http://x/?a=%s&b=%s", "600000", "http://x/?a=600000&b=%s"},
                 {"http://x/?a=%s", "", "http://x/?a=%s"},
                 {"http://x/%d%n", "600000", "http://x/%d%n"}};
    for (const auto& c : cases) EXPECT_EQ(FormatInfoTreeUrl(c.url, c.code), c.expected) << c.url;
    // A link that is no web address goes nowhere.
    tree->GetItemRecord(At({"A", "B", "x"}))->m_strTarget = "file:///etc/%s";
    tree->OpenInfoTreeItem(At({"A", "B", "x"}));
    EXPECT_EQ(frame->dragged.size(), 1u);
}

TEST_F(NewsTreeCtrlTest, AnInformationSourceOpensTheTreePageAndPostsItsListRequest)
{
    const std::uint8_t before = NextRequestSerial(0);
    tree->OpenInfoTreeItem(At({"A", "B", "y"}));
    ASSERT_EQ(pageModes.size(), 1u);
    EXPECT_EQ(pageModes[0], 2);
    ASSERT_EQ(frame->posted.size(), 1u);
    const std::vector<std::uint8_t>& r = std::get<0>(frame->posted[0]);
    ASSERT_EQ(r.size(), 420u);
    EXPECT_EQ(U16(r.data()), 0x0502);
    EXPECT_EQ(r[2], NextRequestSerial(0));
    EXPECT_NE(r[2], before);
    // The list of this serial is the one the frame opens, whatever serials others draw after it.
    NextRequestSerial(1);
    EXPECT_TRUE(IsInfoListSerial(r[2]));
    EXPECT_FALSE(IsInfoListSerial(NextRequestSerial(0)));
    EXPECT_EQ(U32(r.data() + 4), std::uint32_t(tree->id()));
    const char* source = reinterpret_cast<const char*>(r.data() + 36);
    EXPECT_EQ(plat::fromGbk(std::string(source, strnlen(source, 128))), "%s特色资讯路径;A-B;y;InfoTree.ini");
    EXPECT_EQ(std::get<1>(frame->posted[0]), 1);
    EXPECT_EQ(std::get<2>(frame->posted[0]), 0);
}

// A press of the mouse on an item's label opens it, as the tree's viewport gets it from the
// screen; one on its image or right of its text only selects.
TEST_F(NewsTreeCtrlTest, APressOnAnItemsLabelOpensIt)
{
    bar->show(plat::SW_SHOW);
    tree->show(plat::SW_SHOW);
    const plat::TreeItem item = At({"A", "B", "x"});
    ASSERT_NE(item, plat::TreeItem(0));
    tree->ensureVisible(item);
    plat::App::processEvents(5);
    plat::Rect label;
    ASSERT_TRUE(tree->getItemRect(item, &label, true));
    QWidget* vp = tree->treeWidget()->viewport();
    auto press = [&](plat::Point at) {
        const QPoint p = vp->mapFrom(tree->treeWidget(), QPoint(at.x, at.y));
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &up);
    };
    const int middle = (label.top + label.bottom) / 2;
    press({label.right + 40, middle});
    EXPECT_TRUE(frame->dragged.empty()) << "a press right of the text opened the item";
    press({(label.left + label.right) / 2, middle});
    ASSERT_EQ(frame->dragged.size(), 1u);
    EXPECT_EQ(std::get<0>(frame->dragged[0]), 0x100B);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "http://x/?c=600000&d=%20");
    EXPECT_EQ(tree->getSelectedItem(), item);
}

// Keys typed while the tree has the keyboard: a code or letters go to the frame's keyboard lookup,
// the space bar and Enter stay the tree's.
TEST_F(NewsTreeCtrlTest, ACodeTypedInTheTreeGoesToTheKeyboardLookup)
{
    bar->show(plat::SW_SHOW);
    tree->show(plat::SW_SHOW);
    const plat::TreeItem item = At({"A", "B", "x"});
    ASSERT_NE(item, plat::TreeItem(0));
    tree->selectItem(item);
    auto type = [&](Qt::Key key, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(tree->treeWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(tree->treeWidget(), &up);
    };
    type(Qt::Key_6, "6");
    type(Qt::Key_0, "0");
    type(Qt::Key_G, "g");
    type(Qt::Key_Space, " ");
    EXPECT_EQ(frame->chars, (std::vector<std::uint32_t>{'6', '0', 'g'}));
    EXPECT_TRUE(frame->dragged.empty()) << "a typed key opened the item";
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(frame->dragged.size(), 1u) << "Enter no longer opens the item";
}

// Esc while a tree of the bar has the keyboard goes back on the frame's page, as Esc on the page
// does, and the page takes the keyboard back; before, the tree kept the keyboard and Esc did
// nothing. The formula tree hands the key up to the bar.
TEST_F(NewsTreeCtrlTest, EscInTheBarsTreesGoesToThePageWhichTakesTheKeyboardBack)
{
    bar->show(plat::SW_SHOW);
    tree->show(plat::SW_SHOW);
    tree->selectItem(At({"A", "B", "x"}));
    const struct {
        const char* from;
        std::function<void()> press;
    } cases[] = {
        {"the information tree",
         [&] {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(tree->treeWidget(), &down);
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(tree->treeWidget(), &up);
         }},
        {"the formula tree, by the bar", [&] { bar->send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0); }},
    };
    for (const auto& c : cases) {
        tree->setFocus();
        ASSERT_EQ(plat::Window::focus(), tree->id()) << c.from;
        stockPage.received.clear();
        c.press();
        int escapes = 0;
        for (const menutest::Received& r : stockPage.received)
            escapes += r.msg == plat::WM_KEYDOWN && r.w == plat::VK_ESCAPE;
        EXPECT_EQ(escapes, 1) << c.from;
        EXPECT_EQ(plat::Window::focus(), stockPage.id()) << c.from;
    }
    EXPECT_TRUE(frame->dragged.empty()) << "Esc opened the item";
}

TEST_F(NewsTreeCtrlTest, AValueChangedOutsideIsWrittenBackOrWarnsWhenTheFileIsReadOnly)
{
    Write("Setting/baseinfotree.ini", "[S]\nk=a;b\n");
    LoadInfoTreeFile(tree, "baseinfotree.ini", nullptr);
    tree->m_strTreeFile = "baseinfotree.ini";
    const plat::TreeItem k = tree->FindTreeItemByText("k", 0);
    ASSERT_NE(k, 0u);
    Write("Setting/baseinfotree.ini", "[S]\nk=changed;b\n");
    tree->OpenInfoTreeItem(k);
    EXPECT_NE(Read("Setting/baseinfotree.ini").find("k=a;b"), std::string::npos);
    EXPECT_EQ(frame->posted.size(), 1u);

    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    Write("Setting/baseinfotree.ini", "[S]\nk=changed;b\n");
    fs::permissions(dir / "Setting" / "baseinfotree.ini", fs::perms::owner_read);
    fs::permissions(dir / "Setting", fs::perms::owner_read | fs::perms::owner_exec);
    boxes.clear();
    tree->OpenInfoTreeItem(k);
    fs::permissions(dir / "Setting", fs::perms::owner_all);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTreeFileDamagedText);
    EXPECT_EQ(frame->posted.size(), 1u);
}

TEST_F(NewsTreeCtrlTest, AScreeningAnswerBecomesABlockAndIsShown)
{
    Write("Setting/SelectStockTree.ini", "[条件]\n放量=cond1;c\n");
    Write("Setting/SelectStockType.ini", "[交易所代码]\nSH=1100\n[类型代号]\n1=突破\n");
    LoadInfoTreeFile(tree, "SelectStockTree.ini", nullptr);
    tree->m_strTreeFile = "SelectStockTree.ini";
    const plat::TreeItem item = tree->FindTreeItemByText("放量", 0);
    ASSERT_NE(item, 0u);
    tree->GetItemRecord(item)->m_nValue2 = 9;
    tree->OpenInfoTreeItem(item);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::uint8_t> request = SubRequest(sent[0]);
    ASSERT_GE(request.size(), 28u + 5);
    EXPECT_EQ(U16(request.data()), 0x0506);
    EXPECT_EQ(request.size() % 8, 0u);
    EXPECT_EQ(U16(request.data() + 16), request.size() / 8);
    EXPECT_EQ(U32(request.data() + 20), 9u);
    EXPECT_EQ(U32(request.data() + 24), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 28), 5), "cond1");

    // Lines: type, exchange, code and a note; unknown instruments and short lines are skipped.
    std::vector<std::uint8_t> answer = Answer(request, "1,SH,600000\r\n1,SZ,000001\r\nbad\r\n");
    EXPECT_EQ(tree->OnCommData(answer.data(), int(answer.size())), 1);
    EXPECT_EQ(Read("Block/放量.blk"), "SELF\r\n1100.600000=浦发银行 [突破]\r\n");
    ASSERT_EQ(frame->dragged.size(), 1u);
    EXPECT_EQ(std::get<0>(frame->dragged[0]), 0x1007);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "放量");

    // An older serial, a length past the packet, and an item no longer in the tree: ignored.
    std::vector<std::uint8_t> old = answer;
    old[2] = std::uint8_t(old[2] - 1);
    EXPECT_EQ(tree->OnCommData(old.data(), int(old.size())), 0);
    std::vector<std::uint8_t> longer = answer;
    longer[416] = 0xFF;
    EXPECT_EQ(tree->OnCommData(longer.data(), int(longer.size())), 0);
    tree->ReleaseSubtreeData(item);
    EXPECT_EQ(tree->OnCommData(answer.data(), int(answer.size())), 0);
    EXPECT_EQ(frame->dragged.size(), 1u);
}

// Other requests (a page's bars, the index strip) draw serials before a screening answer comes:
// the answer to the item's own request still gives its block, and one of a serial the item never
// asked, the newest included, does not. Two items asked one after the other both get theirs.
TEST_F(NewsTreeCtrlTest, AScreeningAnswerIsTakenAfterOtherRequestsDrewSerials)
{
    Write("Setting/SelectStockTree.ini", "[条件]\n放量=cond1;c\n缩量=cond2;c\n");
    Write("Setting/SelectStockType.ini", "[交易所代码]\nSH=1100\n");
    LoadInfoTreeFile(tree, "SelectStockTree.ini", nullptr);
    tree->m_strTreeFile = "SelectStockTree.ini";
    std::vector<std::vector<std::uint8_t>> answers;
    for (const char* label : {"放量", "缩量"}) {
        sent.clear();
        tree->OpenInfoTreeItem(tree->FindTreeItemByText(label, 0));
        ASSERT_EQ(sent.size(), 1u) << label;
        answers.push_back(Answer(SubRequest(sent[0]), "1,SH,600000\r\n"));
    }
    NextRequestSerial(1);
    NextRequestSerial(1);

    std::vector<std::uint8_t> newest = answers[0];
    newest[2] = NextRequestSerial(0);
    EXPECT_EQ(tree->OnCommData(newest.data(), int(newest.size())), 0) << "a serial the item never asked";
    EXPECT_TRUE(frame->dragged.empty());
    EXPECT_EQ(tree->OnCommData(answers[0].data(), int(answers[0].size())), 1);
    EXPECT_EQ(tree->OnCommData(answers[1].data(), int(answers[1].size())), 1);
    ASSERT_EQ(frame->dragged.size(), 2u);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "放量");
    EXPECT_EQ(std::get<2>(frame->dragged[1]), "缩量");
    EXPECT_EQ(Read("Block/缩量.blk"), "SELF\r\n1100.600000=浦发银行\r\n");
}

TEST_F(NewsTreeCtrlTest, TheStandInsScreeningAnswerGivesTheBlock)
{
    Write("Setting/SelectStockTree.ini", "[条件]\n突破=cond2;c\n无=none;c\n");
    Write("Setting/SelectStockType.ini", "[交易所代码]\nSH=1100\n[类型代号]\n1=突破\n");
    LoadInfoTreeFile(tree, "SelectStockTree.ini", nullptr);
    tree->m_strTreeFile = "SelectStockTree.ini";
    for (const char* label : {"突破", "无"}) {
        sent.clear();
        tree->OpenInfoTreeItem(tree->FindTreeItemByText(label, 0));
        ASSERT_EQ(sent.size(), 1u) << label;
        const std::vector<std::uint8_t> answer = quoteserver::ScreeningAnswer(SubRequest(sent[0]));
        ASSERT_FALSE(answer.empty()) << label;
        tree->OnCommData(answer.data(), int(answer.size()));
    }
    EXPECT_EQ(Read("Block/突破.blk"), "SELF\r\n1100.600000=浦发银行 [突破]\r\n");
    // No lines: an empty block file and nothing shown.
    ASSERT_TRUE(fs::exists(dir / "Block" / "无.blk"));
    EXPECT_EQ(fs::file_size(dir / "Block" / "无.blk"), 0u);
    ASSERT_EQ(frame->dragged.size(), 1u);
    EXPECT_EQ(std::get<2>(frame->dragged[0]), "突破");
}

TEST_F(NewsTreeCtrlTest, BlockLabelsAndEmptyAnswers)
{
    EXPECT_EQ(tree->ExportScreeningBlock("../a", "1,SH,600000\r\n"), "");
    EXPECT_FALSE(fs::exists(dir / "a.blk"));
    EXPECT_EQ(tree->ExportScreeningBlock("空", ""), "");
    ASSERT_TRUE(fs::exists(dir / "Block" / "空.blk"));
    EXPECT_EQ(fs::file_size(dir / "Block" / "空.blk"), 0u);
    // An exchange missing from the type file gives market 0, which the table finds by the code
    // alone; a code it doesn't know is skipped.
    EXPECT_EQ(tree->ExportScreeningBlock("无", "1,XX,600000,注\r\n1,XX,999999\r\n"), "无");
    EXPECT_EQ(Read("Block/无.blk"), "SELF\r\n0.600000=浦发银行 [注]\r\n");
}

TEST_F(NewsTreeCtrlTest, TheTreeOpensNothingOutsideTheLeftBar)
{
    CNewsTreeCtrl loose;
    ASSERT_TRUE(loose.Create(plat::WS_CHILD, plat::Rect {0, 0, 100, 100}, main, 7));
    LoadInfoTreeFile(&loose, "InfoTree.ini", nullptr);
    loose.OpenInfoTreeItem(loose.FindTreeItemByText("x", 0));
    EXPECT_TRUE(frame->dragged.empty());
}

}  // namespace newstreectrltest_local
