// The page document: saving and reopening page files, damaged and mismatched files, the
// request switch around a load, failed saves and the page commands.
#include "view/pagefile/KtDoc.h"

#include "view/core/PageInfo.h"
#include "view/pagefile/PageFileView.h"
#include "host/RequestSwitch.h"
#include "view/ViewTestSupport.h"
#include "view/core/KtView.h"

#include "common/TempProgramDir.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/View.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <sys/stat.h>

namespace kt_doc_test {

class TestPage : public plat::View, public CPageFileView {
public:
    std::string GetPageClassName() const override { return "CViewMulti"; }
    void StorePageNode(PageFileNode& node) override
    {
        node.viewKind = m_nKind;
        node.innerClass = "CViewMulti";
        node.multiMode = 1;
    }
    bool LoadPageNode(const PageFileNode& node) override
    {
        m_nKind = node.viewKind;
        m_nSwitchSeen = GetRequestSwitch();
        ++m_nLoads;
        return true;
    }
    std::uint32_t m_nKind = 0;
    int m_nSwitchSeen = -1;
    int m_nLoads = 0;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KtDocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewtest::EnsureApp(); }
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "SelfDir");
        plat::setModalHook([this](const plat::ModalRequest& r) {
            m_messages.push_back(r.text);
            return plat::IDOK;
        });
        m_info.m_strName = "我的";
        m_doc.addView(&m_page);
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        m_doc.removeView(&m_page);
        SetRequestSwitch(1);
    }
    std::string PagePath() const { return m_dir / "SelfDir/我的.qte"; }

    TempProgramDir m_dir;
    std::vector<std::string> m_messages;
    PageInfo m_info;
    TestPage m_page;
    CKtDoc m_doc;
};

TEST_F(KtDocTest, SavedPagesOpenAgainWithTheSwitchHeld)
{
    m_page.m_nKind = 3;
    ASSERT_EQ(m_doc.DoPageCommand(&m_info, kPageCommandSave), 1);
    const std::string bytes = ReadAll(PagePath());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x07\x00", 4));

    for (int before : {1, 0}) {
        TestPage page;
        CKtDoc doc;
        doc.addView(&page);
        SetRequestSwitch(before);
        EXPECT_TRUE(doc.onOpenDocument(PagePath()));
        EXPECT_EQ(page.m_nKind, 3u);
        EXPECT_EQ(page.m_nSwitchSeen, 0);  // no requests while the page rebuilds
        EXPECT_EQ(GetRequestSwitch(), before);
        EXPECT_FALSE(doc.isModified());
        doc.removeView(&page);
    }
}

TEST_F(KtDocTest, AnEmptyFileLoadsNothingAndSucceeds)
{
    std::ofstream(PagePath()).flush();
    EXPECT_TRUE(m_doc.onOpenDocument(PagePath()));
    EXPECT_EQ(m_page.m_nLoads, 0);
    EXPECT_EQ(m_doc.m_bLoadOk, 1);
    EXPECT_FALSE(m_doc.onOpenDocument(m_dir / "SelfDir/没有.qte"));
}

TEST_F(KtDocTest, TwoPagesIntoOneViewFailAndTouchNoPage)
{
    TestPage second;
    CKtDoc two;
    two.addView(&m_page);
    two.addView(&second);
    ASSERT_TRUE(two.onSaveDocument(PagePath()));
    two.removeView(&second);
    two.removeView(&m_page);
    m_doc.addView(&m_page);

    EXPECT_FALSE(m_doc.onOpenDocument(PagePath()));
    EXPECT_EQ(m_doc.m_bLoadOk, 0);
    EXPECT_EQ(m_page.m_nLoads, 0);
    EXPECT_EQ(GetRequestSwitch(), 1);
}

TEST_F(KtDocTest, EveryTruncatedFileFailsAndStaysAsItIs)
{
    ASSERT_EQ(m_doc.DoPageCommand(&m_info, kPageCommandSave), 1);
    const std::string full = ReadAll(PagePath());
    for (std::size_t n = 1; n < full.size(); ++n) {
        const std::string cut = full.substr(0, n);
        std::ofstream(PagePath(), std::ios::binary | std::ios::trunc) << cut;
        TestPage page;
        CKtDoc doc;
        doc.addView(&page);
        EXPECT_FALSE(doc.onOpenDocument(PagePath())) << n;
        EXPECT_EQ(page.m_nLoads, 0) << n;
        EXPECT_EQ(ReadAll(PagePath()), cut) << n;
        doc.removeView(&page);
    }
    EXPECT_TRUE(m_messages.empty());  // a damaged file says nothing
}

TEST_F(KtDocTest, AFailedSaveReportsAndKeepsTheOldFile)
{
    // A folder where the page file should be can't be replaced.
    std::filesystem::create_directories(PagePath());
    EXPECT_EQ(m_doc.DoPageCommand(&m_info, kPageCommandSaveAllowed), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "文件名不正确。");
    EXPECT_TRUE(std::filesystem::is_directory(PagePath()));
    std::filesystem::remove(PagePath());

    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder is writable for root";
    std::ofstream(PagePath()) << "old page";
    chmod((m_dir / "SelfDir").c_str(), 0555);
    EXPECT_EQ(m_doc.DoPageCommand(&m_info, kPageCommandSaveAllowed), 0);
    chmod((m_dir / "SelfDir").c_str(), 0755);
    EXPECT_EQ(m_messages.back(), "文件名不正确。");
    EXPECT_EQ(ReadAll(PagePath()), "old page");
}

TEST_F(KtDocTest, PageCommands)
{
    m_info.m_bNoOverwrite = 1;
    EXPECT_EQ(m_doc.DoPageCommand(&m_info, kPageCommandSaveAllowed), 0);
    EXPECT_FALSE(std::filesystem::exists(PagePath()));
    EXPECT_EQ(m_doc.DoPageCommand(&m_info, kPageCommandSave), 1);
    EXPECT_TRUE(std::filesystem::exists(PagePath()));
    EXPECT_EQ(m_doc.DoPageCommand(nullptr, kPageCommandSaveAllowed), 0);
    EXPECT_EQ(m_doc.DoPageCommand(nullptr, kPageCommandSave), 0);
    EXPECT_EQ(m_doc.DoPageCommand(&m_info, 3), 0);
    PageInfo unsafe;
    unsafe.m_strName = "../外面";
    EXPECT_EQ(m_doc.DoPageCommand(&unsafe, kPageCommandSave), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "外面.qte"));
}

} // namespace kt_doc_test

namespace kt_doc_test {

// A page view without a record of its own keeps its view kind and current code.
class PlainPage : public plat::View, public CKtView {};

TEST_F(KtDocTest, PlainPagesKeepTheirKindAndCode)
{
    PlainPage page;
    page.SetViewKind(5);
    formula::FormulaParamInfo code;
    code.first = 0x82;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    page.SetCurrentCode(&code);
    CKtDoc doc;
    doc.addView(&page);
    ASSERT_TRUE(doc.onSaveDocument(PagePath()));
    doc.removeView(&page);

    PlainPage back;
    CKtDoc again;
    again.addView(&back);
    ASSERT_TRUE(again.onOpenDocument(PagePath()));
    EXPECT_EQ(back.GetViewKind(), 5);
    EXPECT_EQ(std::memcmp(back.GetCurrentCode(), &code, sizeof code), 0);
    again.removeView(&back);
}

// A quote page counts the chart builds its page file asks for.
class ChartPage : public plat::View, public CKtView {
public:
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                          int forceIntraday) override
    {
        builds.push_back(*record);
        return 0;
    }
    std::vector<formula::FormulaParamInfo> builds;
};

// The template gives its documents the view class the page file names.
class QuoteTemplate : public plat::DocTemplate {
public:
    QuoteTemplate() : plat::DocTemplate(1, "KtDocTestDoc", "", "CViewQuote") {}
    using plat::DocTemplate::createDocument;
};

// A page of a template saves its view class as the view that fills it; read back, the page
// builds the charts of its record again. A file without the class only sets kind and code.
TEST_F(KtDocTest, AQuotePageBuildsItsChartsAgainFromItsFile)
{
    plat::ClassRegistry::add<plat::Document, CKtDoc>("KtDocTestDoc");
    QuoteTemplate quotes;
    auto* doc = dynamic_cast<CKtDoc*>(quotes.createDocument());
    ASSERT_NE(doc, nullptr);
    ChartPage page;
    page.SetViewKind(4);
    formula::FormulaParamInfo code;
    code.first = 105;
    code.second = 0x30006;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    page.SetCurrentCode(&code);
    doc->addView(&page);
    ASSERT_TRUE(doc->onSaveDocument(PagePath()));
    doc->removeView(&page);
    EXPECT_NE(ReadAll(PagePath()).find("CViewQuote"), std::string::npos);

    ChartPage back;
    CKtDoc again;
    again.addView(&back);
    ASSERT_TRUE(again.onOpenDocument(PagePath()));
    EXPECT_EQ(back.GetViewKind(), 4);
    ASSERT_EQ(back.builds.size(), 1u);
    EXPECT_EQ(std::memcmp(&back.builds[0], &code, sizeof code), 0);
    again.removeView(&back);

    // Saved without a template: no class, so no build on reading.
    CKtDoc plain;
    plain.addView(&page);
    ASSERT_TRUE(plain.onSaveDocument(PagePath()));
    plain.removeView(&page);
    ChartPage bare;
    CKtDoc third;
    third.addView(&bare);
    ASSERT_TRUE(third.onOpenDocument(PagePath()));
    EXPECT_TRUE(bare.builds.empty());
    EXPECT_EQ(bare.GetViewKind(), 4);
    third.removeView(&bare);
    plat::ClassRegistry::remove("KtDocTestDoc");
}

} // namespace kt_doc_test
