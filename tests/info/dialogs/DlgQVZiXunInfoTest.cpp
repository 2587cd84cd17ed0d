// The service reservation dialog with the stand-in information server: the service list, the
// preselected service, the contact checks and the reservation it sends; and the pushed-prompt
// list read from the user's PrompList.dat.
#include "info/dialogs/DlgQVZiXunInfo.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/settings/KtConfigBase.h"
#include "frame/FrameTestSupport.h"
#include "info/service/InfoServiceUser.h"
#include "frame/session/DataRequest.h"
#include "info/InfoTreePage.h"
#include "info/dialogs/NalPrompList.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/TestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

TEST(ReservationChecks, TelephoneAndEmail)
{
    struct Phone {
        const char* text;
        int min;
        int any;
        bool ok;
    };
    const Phone phones[] = {
        {"0571-8888 66", 7, 1, true},  {"12345678901", 11, 0, false}, {"1381234567a", 11, 0, false},
        {"123456", 7, 1, false},       {"13812345678", 11, 0, true},  {"", 0, 1, false},
    };
    for (const Phone& p : phones) EXPECT_EQ(IsValidPhone(p.text, p.min, p.any), p.ok) << p.text;
    struct Mail {
        const char* text;
        bool ok;
    };
    const Mail mails[] = {{"ab@c.d", true}, {"a@cd.e", false}, {"ab@cde", false}, {"ab@c.d@e", false}, {"ab@.", false}};
    for (const Mail& m : mails) EXPECT_EQ(IsValidEmail(m.text, 0), m.ok) << m.text;
    EXPECT_FALSE(IsValidEmail("ab@c.d", 6));
}

class ReservationTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_NE(Open(), nullptr);
        plat::test::useSimulatedTimers(true);
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t, int) {
            sent.emplace_back(p, p + n);
            return n;
        });
        CDlgQVZiXunInfo::SetConnectionCheckForTests([] { return true; });
    }
    void TearDown() override
    {
        CDlgQVZiXunInfo::SetConnectionCheckForTests({});
        SetDataRequestSenderForTests({});
        plat::test::useSimulatedTimers(false);
        GetInfoServiceUser().ResetUserRecord();
        FrameTest::TearDown();
    }
    void Answer(CDlgQVZiXunInfo& dlg)
    {
        const std::vector<std::uint8_t> bytes = quoteserver::InfoServiceAnswer(sent.back(), {});
        ASSERT_FALSE(bytes.empty());
        CommEventRecord r;
        r.event = kCommEventData;
        r.word4 = 4;
        r.total = r.received = std::int32_t(bytes.size());
        r.data = bytes.data();
        dlg.send(plat::registerMessage(kCommDataMessageName), 0, plat::LParam(&r));
        plat::App::processEvents(0);
    }
    std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(ReservationTest, TheListFillsThePreselectedServiceIsShownAndAReservationIsSent)
{
    GetInfoServiceUser().m_nDepartment = 10000;
    GetInfoServiceUser().m_strDisplayName = "演示";
    CDlgQVZiXunInfo dlg(nullptr);
    dlg.m_nMode = CDlgQVZiXunInfo::kKindReservation;
    dlg.m_nColumnId = 7;
    ASSERT_TRUE(dlg.createModeless(nullptr));
    EXPECT_EQ(dlg.text(), "预约功能申请");
    EXPECT_EQ(dlg.getDlgItemText(CDlgQVZiXunInfo::kNameId), "演示");
    ASSERT_EQ(sent.size(), 1u);
    Answer(dlg);
    plat::TreeView* tree = dlg.GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getCount(), 2);
    const plat::TreeItem selected = tree->getSelectedItem();
    ASSERT_NE(selected, 0u);
    EXPECT_EQ(tree->getItemData(selected), 7u);
    // The edit box keeps its lines with "\n".
    EXPECT_EQ(dlg.GetDescription()->text(), "名称: 电话回访 \n说明: 预约服务");

    // A bad telephone keeps the dialog and sends nothing.
    dlg.setDlgItemText(CDlgQVZiXunInfo::kTelId, "123456");
    dlg.OnSubmit();
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "请填写必要的联系电话,以便我们的工作人员及时与你联系");

    dlg.setDlgItemText(CDlgQVZiXunInfo::kTelId, "0571-8888 66");
    dlg.setDlgItemText(CDlgQVZiXunInfo::kMailId, "ab;x,y@c.d");
    dlg.OnSubmit();
    plat::test::advanceSimulatedTime(kTableRequestSpacingMs);
    ASSERT_EQ(sent.size(), 2u);
    const std::string request = plat::fromGbk(std::string(sent.back().begin(), sent.back().end()));
    EXPECT_NE(request.find("ab x y@c.d"), std::string::npos);
    EXPECT_NE(request.find("0571-8888 66"), std::string::npos);
    Answer(dlg);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "预约成功,我们的工作人员将尽快与您联系");
}

TEST_F(ReservationTest, WithoutAConnectionTheDescriptionSaysSo)
{
    CDlgQVZiXunInfo::SetConnectionCheckForTests([] { return false; });
    CDlgQVZiXunInfo dlg(nullptr);
    dlg.m_nMode = CDlgQVZiXunInfo::kKindReservation;
    ASSERT_TRUE(dlg.createModeless(nullptr));
    EXPECT_EQ(dlg.GetDescription()->text(), "无法连接到服务器...");
    EXPECT_TRUE(sent.empty());
    // Nothing selected: submitting does nothing.
    dlg.OnSubmit();
    EXPECT_TRUE(sent.empty());
}

// --- the pushed-prompt list ---

std::string PromptLetters(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes) {
        out += char('A' + (b & 15));
        out += char('A' + (b >> 4));
    }
    return out;
}

std::vector<std::uint8_t> MakePromptRecord(int date, int time, const std::string& title, const std::string& path, int infoId)
{
    std::vector<std::uint8_t> b(340, 0);
    auto put32 = [&](std::size_t at, int v) { std::memcpy(b.data() + at, &v, 4); };
    put32(16, 5);
    const std::string gbkPath = plat::toGbk(path);
    std::memcpy(b.data() + 20, gbkPath.data(), std::min<std::size_t>(gbkPath.size(), 63));
    put32(87, date);
    put32(91, time);
    const std::string gbkTitle = plat::toGbk(title);
    std::memcpy(b.data() + 95, gbkTitle.data(), std::min<std::size_t>(gbkTitle.size(), 63));
    put32(283, infoId);
    return b;
}

class PromptListTest : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        CDlgAutoInfoPrompt::SetUserNameSourceForTests([] { return std::string("demo"); });
    }
    void TearDown() override
    {
        CDlgAutoInfoPrompt::SetUserNameSourceForTests({});
        ReservationTest::TearDown();
    }
    void WriteList(const std::string& body)
    {
        const std::string path = CDlgAutoInfoPrompt::PromptListPath();
        ASSERT_FALSE(path.empty());
        std::ofstream(path, std::ios::binary) << "[PROMP]\nLISTCOUNT=2\nLIST=3\n" << body;
    }
    std::string InfoTree()
    {
        std::string text;
        plat::readFile((dir / "Setting" / "InfoTree.ini").string(), text);
        return text;
    }
};

TEST_F(PromptListTest, TheListShowsTheStoredPromptsNewestFirstAndOpensAnAllowedOne)
{
    WriteList("0=" + PromptLetters(MakePromptRecord(20240101, 93000, "早", "x/早报.txt", 0)) + "\n2=" +
              PromptLetters(MakePromptRecord(20240102, 80102, "晚", "x/a=b.txt", 0)) + "\n1=AB\n");
    CNalPrompList dlg(nullptr);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    COstListCtrlBase& list = dlg.GetList();
    ASSERT_EQ(list.getItemCount(), 2);
    EXPECT_EQ(list.getItemText(0, 0), "2024年01月02日08:01:02  晚");
    EXPECT_EQ(list.getItemText(1, 0), "2024年01月01日09:30:00  早");
    // A record named "a=b" writes no entry.
    list.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    dlg.OnOpenItem();
    EXPECT_EQ(InfoTree().find("a=b"), std::string::npos);
}

TEST_F(PromptListTest, AnAllowedItemWritesItsEntryAndADeniedOneAsksForTheGrade)
{
    WriteList("0=" + PromptLetters(MakePromptRecord(20240101, 93000, "早", "x/早报.txt", 0)) + "\n2=" +
              PromptLetters(MakePromptRecord(20240102, 80102, "晚", "x/晚报.txt", 55)) + "\n");
    {
        CNalPrompList dlg(nullptr);
        ASSERT_TRUE(dlg.createModeless(nullptr));
        dlg.GetList().setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
        dlg.OnOpenItem();
        EXPECT_NE(InfoTree().find("早报=早报\\早报;早报\\%s"), std::string::npos);
        // The download dialog asks for the column's information list.
        bool listAsked = false;
        for (const auto& packet : sent)
            listAsked = listAsked || (packet.size() >= 2 && (packet[0] | packet[1] << 8) == 0x0502);
        EXPECT_TRUE(listAsked);
    }
    CNalPrompList dlg(nullptr);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    dlg.GetList().setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    plat::setModalHook([this](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return plat::IDNO;
    });
    dlg.OnOpenItem();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "您目前的级别已经不够看该条资讯，是否马上提升你的级别？");
    EXPECT_EQ(InfoTree().find("晚报"), std::string::npos);
    EXPECT_TRUE(dlg.exists());
}

TEST_F(PromptListTest, AnOpenedItemAsksForTheInformationTreePageByItsModeByte)
{
    WriteList("0=" + PromptLetters(MakePromptRecord(20240101, 93000, "早", "x/早报.txt", 0)) + "\n");
    std::vector<int> modes, values;
    SetInfoTreePageHandler([&](const InfoOpenRequest& r) {
        modes.push_back(r.modes[0]);
        values.push_back(r.values[0]);
        return true;
    });
    CNalPrompList dlg(nullptr);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    dlg.GetList().setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    dlg.OnOpenItem();
    SetInfoTreePageHandler(nullptr);
    EXPECT_EQ(modes, std::vector<int> {2});
    EXPECT_EQ(values, std::vector<int> {0});
}

// A child frame that keeps the main requests posted to it.
class MainRequestFrame : public CKtChildFrame {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> requests;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("OST_GET_OSTMAIN")) {
            requests.emplace_back(w, l);
            return 0;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
};

TEST_F(PromptListTest, YesToTheGradeQuestionAsksTheChildFrameForTheGradeApplication)
{
    WriteList("0=" + PromptLetters(MakePromptRecord(20240102, 80102, "晚", "x/晚报.txt", 55)) + "\n");
    MainRequestFrame* frame = Open<MainRequestFrame>("grade");
    ASSERT_NE(frame, nullptr);
    CNalPrompList dlg(nullptr);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    dlg.GetList().setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDYES; });
    dlg.OnOpenItem();
    plat::App::processEvents(0);
    const plat::MsgId m = plat::registerMessage("OST_GET_OSTMAIN");
    ASSERT_EQ(frame->requests.size(), 1u);
    EXPECT_EQ(frame->requests[0], (std::pair<plat::WParam, plat::LParam>(plat::WParam(m) + 108, 38)));
    EXPECT_EQ(InfoTree().find("晚报"), std::string::npos);
    EXPECT_TRUE(dlg.exists());
}

} // namespace
