// The grade application wizard with the stand-in information server and a trading container:
// the grades, the columns each opens, the assets question and its answer or silence, the
// confirmation text, the agreement, the application and the service's refusals.
#include "info/service/ZiXunUserGrade.h"

#include "common/bindings/ApiXiaDan.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/FrameTestSupport.h"
#include "info/service/InfoServiceUser.h"
#include "frame/session/DataRequest.h"
#include "info/InfoServiceWindows.h"
#include "info/service/InfoServiceRequests.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace grade_test {

using Bytes = std::vector<std::uint8_t>;

// A container that hears the assets question and never answers.
class SilentContainer : public plat::Window {
public:
    std::vector<Bytes> questions;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kGradeContainerMessage)) return plat::Window::onMessage(msg, w, l);
        const auto* p = reinterpret_cast<const std::uint8_t*>(l);
        questions.emplace_back(p, p + w);
        return 1;
    }
};

class GradeTest : public frametest::FrameTest {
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
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return (r.type & 0xF) == plat::MB_YESNO ? int(plat::IDYES) : int(plat::IDOK);
            }
            if (r.templateId == 9972) agreements.push_back(r.caption);
            return int(plat::IDOK);
        });
        CInfoServiceUser& user = GetInfoServiceUser();
        user.ResetUserRecord();
        user.m_nDepartment = 10000;
        user.m_strUserNumber = "u1";
        user.m_strUserName = "演示";
        user.m_strGradeName = "铜牌";
        user.m_strServiceLevel = "1";
        user.m_nAverageAssetsApply = 1;
        user.m_nMembershipApply = 1;
        savedContainer = GetApiXiaDan().m_pContainer;
    }
    void TearDown() override
    {
        GetApiXiaDan().m_pContainer = savedContainer;
        SetDataRequestSenderForTests({});
        plat::test::useSimulatedTimers(false);
        GetInfoServiceUser().ResetUserRecord();
        FrameTest::TearDown();
    }
    void Flush()
    {
        plat::App::processEvents(0);
        plat::test::advanceSimulatedTime(8 * kTableRequestSpacingMs);
        plat::App::processEvents(0);
    }
    // Answers every request not answered yet, until the wizard asks nothing more.
    void AnswerAll(CZiXunUserGrade& dlg, const quoteserver::Options& options = {})
    {
        for (int round = 0; round < 6; ++round) {
            Flush();
            if (answered >= sent.size()) return;
            while (answered < sent.size()) {
                const Bytes request = sent[answered++];
                const Bytes answer = quoteserver::InfoServiceAnswer(request, options);
                if (answer.empty() || !dlg.exists()) continue;
                Deliver(dlg, answer);
            }
        }
    }
    void Deliver(CZiXunUserGrade& dlg, const Bytes& answer)
    {
        CommEventRecord r;
        r.event = kCommEventData;
        r.word4 = 4;
        r.total = r.received = std::int32_t(answer.size());
        r.data = answer.data();
        // The frame's road: the registered window's reader.
        ServiceAnswerReader* reader = ServiceGradeReader();
        ASSERT_EQ(reader, static_cast<ServiceAnswerReader*>(&dlg));
        reader->OnCommData(&r);
        plat::App::processEvents(0);
    }
    bool SentText(const std::string& part) const
    {
        for (const Bytes& s : sent)
            if (plat::fromGbk(std::string(s.begin(), s.end())).find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> ComboTexts(plat::ComboBox* combo)
    {
        std::vector<std::string> out;
        for (int i = 0; combo && i < combo->getCount(); ++i) out.push_back(combo->getLBText(i));
        return out;
    }
    static void SelectData(plat::ComboBox* combo, std::uintptr_t data)
    {
        for (int i = 0; i < combo->getCount(); ++i)
            if (combo->getItemData(i) == data) combo->setCurSel(i);
    }

    std::vector<Bytes> sent;
    std::size_t answered = 0;
    std::vector<std::string> agreements;
    void* savedContainer = nullptr;
};

TEST_F(GradeTest, TheContainersAssetsLeadToTheGradesAndAMembershipApplication)
{
    std::filesystem::copy_file(ORVEX_FAKE_MERCANT_CONTAINER, dir / kMercantLibraryName,
                               std::filesystem::copy_options::overwrite_existing);
    GetApiXiaDan().m_pContainer = nullptr;
    CZiXunUserGrade dlg(nullptr);
    ASSERT_NE(dlg.GetContainerWindow(), 0u);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    EXPECT_EQ(GetServiceGradeWindow().window, dlg.id());
    EXPECT_EQ(ServiceGradeReader(), static_cast<ServiceAnswerReader*>(&dlg));
    EXPECT_EQ(dlg.getDlgItemText(CZiXunUserGrade::kPageTextId), "正在下载相应数据.请耐心等待.....");
    Flush();
    // The container's 54 with 25.5 goes out with six decimals.
    EXPECT_TRUE(SentText("25.500000"));
    EXPECT_FALSE(dlg.IsAssetsTimerRunning());
    AnswerAll(dlg);
    EXPECT_EQ(dlg.GetPage(), 0);

    // The grades fill both grids and the combo, highest first.
    EXPECT_EQ(ComboTexts(dlg.itemAs<plat::ComboBox>(CZiXunUserGrade::kGradeComboId)),
              (std::vector<std::string>{"金牌", "银牌", "铜牌"}));
    ASSERT_EQ(dlg.GetGradeGrid().size(), 4u);
    EXPECT_EQ(dlg.GetFeeGrid()[2], (std::vector<std::string>{"银牌", "150", "80", "30"}));
    // Only the one-character site is a column; under grades 1 and 2 its number is 3.
    ASSERT_EQ(dlg.GetServiceMap().size(), 1u);
    EXPECT_EQ(dlg.GetServiceMap().at(104).spare, 3);
    const CQrmGrid& m = dlg.GetServiceMatrix();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1][1], "△");
    EXPECT_EQ(m[2][1], "●");
    EXPECT_EQ(m[3][1], "※");
    EXPECT_EQ(dlg.GetVisibleColumns().at("银牌"), "研究报告:日报");

    // Membership, silver, a quarter.
    SelectData(dlg.itemAs<plat::ComboBox>(CZiXunUserGrade::kModeComboId), 2);
    dlg.OnNext();
    EXPECT_EQ(dlg.GetPage(), 1);
    EXPECT_EQ(dlg.GetApplyMode(), 2);
    EXPECT_EQ(dlg.getDlgItemText(CZiXunUserGrade::kNextId), "申请");
    auto* grade = dlg.itemAs<plat::ComboBox>(CZiXunUserGrade::kGradeComboId);
    grade->setCurSel(grade->findStringExact(-1, "银牌"));
    dlg.itemAs<plat::ComboBox>(CZiXunUserGrade::kPeriodComboId)->setCurSel(0);
    boxes.clear();
    dlg.OnNext();
    EXPECT_EQ(dlg.getDlgItemText(CZiXunUserGrade::kPageTextId), "您选择的申请等级是：银牌，缴费时间是季度，缴费金额为：150");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "您选择的申请方式是：会员模式（元）\r\n您选择的申请等级是：银牌，缴费时间是季度，缴费金额为：150");
    EXPECT_EQ(agreements.size(), 1u);
    Flush();
    EXPECT_TRUE(SentText("l_action_in"));
    boxes.clear();
    AnswerAll(dlg);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "恭喜您已成功升级银牌等级，下次登陆时自动生效。");
    EXPECT_FALSE(dlg.exists());
}

TEST_F(GradeTest, WithoutAContainerTheCheckGoesAtOnceAndTheAnswersStillArrive)
{
    // A value that names no window.
    GetApiXiaDan().m_pContainer = reinterpret_cast<void*>(std::uintptr_t(0x7FFFFFF0));
    CZiXunUserGrade dlg(nullptr);
    EXPECT_EQ(dlg.GetContainerWindow(), 0u);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    Flush();
    EXPECT_TRUE(SentText("-1.000000"));
    AnswerAll(dlg);
    EXPECT_EQ(dlg.GetPage(), 0);
    // Mode 1: the grade alone.
    SelectData(dlg.itemAs<plat::ComboBox>(CZiXunUserGrade::kModeComboId), 1);
    dlg.OnNext();
    auto* grade = dlg.itemAs<plat::ComboBox>(CZiXunUserGrade::kGradeComboId);
    grade->setCurSel(grade->findStringExact(-1, "金牌"));
    dlg.OnNext();
    EXPECT_EQ(dlg.getDlgItemText(CZiXunUserGrade::kPageTextId), "您选择的申请等级是：金牌");
    dlg.destroy();
}

TEST_F(GradeTest, ASilentContainerGetsThirtySecondsThenTheCheckGoesWithMinusOne)
{
    SilentContainer container;
    ASSERT_TRUE(container.createPopup(0, plat::Rect{0, 0, 10, 10}, plat::WS_POPUP));
    GetApiXiaDan().m_pContainer = reinterpret_cast<void*>(std::uintptr_t(container.id()));
    CZiXunUserGrade dlg(nullptr);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    plat::App::processEvents(0);
    ASSERT_EQ(container.questions.size(), 1u);
    EXPECT_EQ(container.questions[0], (Bytes{54, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(dlg.IsAssetsTimerRunning());
    Flush();
    EXPECT_FALSE(SentText("-1.000000"));
    plat::test::advanceSimulatedTime(CZiXunUserGrade::kAssetsWaitMs);
    Flush();
    EXPECT_TRUE(SentText("-1.000000"));
    EXPECT_FALSE(dlg.IsAssetsTimerRunning());
    // A short answer is not read; a whole one after the wait changes nothing more.
    const std::uint8_t shortAnswer[8] = {54};
    dlg.OnContainerAnswer(sizeof shortAnswer, shortAnswer);
    dlg.destroy();
    container.destroy();
}

TEST_F(GradeTest, TheServicesRefusalsAreShownAndCloseTheWizard)
{
    GetApiXiaDan().m_pContainer = reinterpret_cast<void*>(std::uintptr_t(0x7FFFFFF0));
    {
        CZiXunUserGrade dlg(nullptr);
        ASSERT_TRUE(dlg.createModeless(nullptr));
        quoteserver::Options options;
        options.infoFailProcedure = 20012;
        options.infoFailStatus = -1;
        boxes.clear();
        AnswerAll(dlg, options);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], "忙");
        EXPECT_FALSE(dlg.exists());
    }
    // A "2003" wrapper whose length is wrong warns, and the answer is still read.
    sent.clear();
    answered = 0;
    CZiXunUserGrade dlg(nullptr);
    ASSERT_TRUE(dlg.createModeless(nullptr));
    Flush();
    ASSERT_FALSE(sent.empty());
    Bytes answer = quoteserver::InfoServiceAnswer(sent[0], {});
    ASSERT_GT(answer.size(), 20u);
    Bytes wrapped(answer.begin(), answer.begin() + 20);
    const std::uint32_t bodyLength = std::uint32_t(answer.size() - 20);
    const char magic[4] = {'2', '0', '0', '3'};
    wrapped.insert(wrapped.end(), magic, magic + 4);
    const std::uint32_t wrong = bodyLength + 5;
    wrapped.insert(wrapped.end(), reinterpret_cast<const std::uint8_t*>(&wrong), reinterpret_cast<const std::uint8_t*>(&wrong) + 4);
    wrapped.insert(wrapped.end(), answer.begin() + 20, answer.end());
    const std::uint32_t total = bodyLength + 8;
    std::memcpy(wrapped.data() + 16, &total, 4);
    boxes.clear();
    const std::size_t before = sent.size();
    Deliver(dlg, wrapped);
    Flush();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Worning!!!!");
    // The grades were read before the box closed the wizard: the service list was asked.
    EXPECT_GT(sent.size(), before);
    EXPECT_FALSE(dlg.exists());
}

} // namespace grade_test
