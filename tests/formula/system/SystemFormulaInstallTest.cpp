// Installing the shipped formulas into the formula files: a fresh settings folder gets the four
// trees filled; a later start or an update keeps what the user edited or deleted, takes the new
// version of what the user left alone and adds what is new; an unreadable file is left as it is.
#include "formula/system/SystemFormulaInstall.h"

#include "common/settings/IniFile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/system/SystemFormulaSet.h"
#include "tests/formula/tree/FormulaTreeFixture.h"
#include "tests/platform/base/RenamesInto.h"
#include "tests/platform/system/TempDir.h"
#include "platform/base/DamagedFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <cstdio>
#include <fstream>

using namespace formula;

namespace systemformulainstalltest {

using formulatest::FormulaTreeTest;

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

class SystemFormulaInstallTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        CMapVariabile* table = &functions;
        BuildSystemFunctions(table);
    }
    std::string Profile() const { return (dir / "Setting" / "Quillon.INI").string(); }
    SystemInstallResult Install() { return InstallSystemFormulas(Indicators(), Profile()); }

    // A tree read from its files, as the formula manager reads it.
    std::unique_ptr<CTreeCtrlFormula> Load(const std::string& caption)
    {
        auto tree = MakeTree(caption, kTreeManager);
        tree->setName(caption);
        EXPECT_EQ(tree->LoadOrSave(1, std::string(), nullptr, 0), 1) << caption;
        return tree;
    }

    // Empties the shared map, as a new start of the program has it.
    void Restart()
    {
        formula::SetSharedMaps(nullptr, nullptr, nullptr);
        formula::FreeVariableMap(formulas, true);
        formulas = new formula::CMapVariabile;
        formula::SetSharedMaps(formulas, &variables, &functions);
    }

    CExpression* Find(const std::string& name, int kind)
    {
        CValue* found = nullptr;
        if (!formulas->LookupTyped(name, kind, found))
            return nullptr;
        auto* value = dynamic_cast<CExpValue*>(found);
        return value ? value->Formula() : nullptr;
    }

    // The item of the formula in the tree, and the text of the group it is under.
    plat::TreeItem ItemOf(const CTreeCtrlFormula& tree, const std::string& name, std::string* group = nullptr,
                          plat::TreeItem parent = plat::TVI_ROOT)
    {
        for (plat::TreeItem c = tree.getChildItem(parent); c; c = tree.getNextSiblingItem(c)) {
            if (const CExpression* f = tree.FormulaOf(c); f && f->GetName() == name) {
                if (group)
                    *group = tree.getItemText(tree.getParentItem(c));
                return c;
            }
            if (plat::TreeItem inner = ItemOf(tree, name, group, c))
                return inner;
        }
        return 0;
    }

    std::string ShippedText(const std::string& name) { return FindSystemFormula(name, 1)->text; }
};

TEST_F(SystemFormulaInstallTest, AFreshSettingsFolderGetsTheFourTreesFilled)
{
    SystemInstallResult result;
    // The digests of every formula recorded in one write of the profile.
    EXPECT_EQ(plattest::renamesInto((dir / "Setting").string(), "Quillon.INI", [&] { result = Install(); }), 1);
    EXPECT_EQ(result.filesWritten, 4);
    EXPECT_EQ(result.formulasAdded, int(SystemFormulaSet().size()));
    for (const SystemFormula& f : SystemFormulaSet())
        EXPECT_EQ(IniReadString(kShippedSection, std::to_string(f.kind) + ":" + plat::toUpperAscii(f.name), "", Profile()).size(),
                  8u)
            << f.name;
    for (const SystemFormula& f : SystemFormulaSet()) {
        const std::string tree = SystemTreeName(f.kind);
        SCOPED_TRACE(std::string(f.name) + " in " + tree);
        auto loaded = Load(tree);
        std::string group;
        ASSERT_NE(ItemOf(*loaded, f.name, &group), 0u);
        EXPECT_EQ(group, f.group);
        CExpression* e = Find(f.name, f.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetSource(), f.text);
        EXPECT_EQ(e->GetDescription(), f.description);
        EXPECT_EQ(e->GetParamCount(), int(f.params.size()));
        EXPECT_EQ(e->HasStyle(1) != 0, f.common);
        Restart();
    }
}

TEST_F(SystemFormulaInstallTest, ASecondStartChangesNothing)
{
    Install();
    const std::string before = plat_test::readFileText(Indicators() + "技术指标.exp");
    SystemInstallResult again;
    EXPECT_EQ(plattest::renamesInto((dir / "Setting").string(), "Quillon.INI", [&] { again = Install(); }), 0);
    EXPECT_EQ(again.filesWritten, 0);
    EXPECT_EQ(again.formulasAdded + again.formulasUpdated, 0);
    EXPECT_EQ(plat_test::readFileText(Indicators() + "技术指标.exp"), before);
}

TEST_F(SystemFormulaInstallTest, TheUsersEditsAndDeletionsSurviveAndUntouchedOnesTakeTheNewVersion)
{
    Install();
    const std::string edited = "MA1:MA(CLOSE,M1)*1.01;";
    const std::string older = "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);";
    {
        auto tree = Load(kTreeTech);
        // The user edits MA and deletes KDJ for good.
        ASSERT_EQ(Find("MA", 1)->Compile(edited), 0);
        tree->deleteItem(ItemOf(*tree, "KDJ"));
        // MACD stands as an older program shipped it, and EMV is new in this version.
        CExpression* macd = Find("MACD", 1);
        ASSERT_EQ(macd->Compile(older), 0);
        IniWriteString(kShippedSection, "1:MACD", Hex(FormulaDigest(*macd)), Profile());
        tree->deleteItem(ItemOf(*tree, "EMV"));
        IniWriteString(kShippedSection, "1:EMV", "", Profile());
        ASSERT_EQ(tree->Save(), 1);
    }
    Restart();
    const SystemInstallResult update = Install();
    EXPECT_EQ(update.formulasUpdated, 1);
    EXPECT_EQ(update.formulasAdded, 1);
    auto tree = Load(kTreeTech);
    ASSERT_NE(Find("MA", 1), nullptr);
    EXPECT_EQ(Find("MA", 1)->GetSource(), edited);
    EXPECT_EQ(Find("KDJ", 1), nullptr);
    ASSERT_NE(Find("MACD", 1), nullptr);
    EXPECT_EQ(Find("MACD", 1)->GetSource(), ShippedText("MACD"));
    std::string group;
    EXPECT_NE(ItemOf(*tree, "EMV", &group), 0u);
    EXPECT_EQ(group, FindSystemFormula("EMV", 1)->group);

    // And the next start keeps all of it.
    tree.reset();
    Restart();
    const SystemInstallResult next = Install();
    EXPECT_EQ(next.formulasAdded + next.formulasUpdated, 0);
    tree = Load(kTreeTech);
    EXPECT_EQ(Find("MA", 1)->GetSource(), edited);
    EXPECT_EQ(Find("KDJ", 1), nullptr);
}

// A damaged tree file is kept whole beside itself and named once; the tree starts again from the
// shipped formulas, so no partial read of it is ever saved over it.
TEST_F(SystemFormulaInstallTest, AnUnreadableFileIsSetAsideAndTheShippedFormulasStartAfresh)
{
    std::filesystem::create_directories(Indicators());
    const std::string path = Indicators() + "技术指标.exp";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not an archive", "old formulas"},
        {"a compressed block cut short", std::string("!@#$%^&*()QWAZXSDDCFVGH-1971") + std::string(40, '\x01')},
        {"zero-filled", std::string(256, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::resetDamagedFilesForTests();
        std::filesystem::remove(path + ".bad");
        std::ofstream(path, std::ios::binary) << c.bytes;
        const SystemInstallResult result = Install();
        EXPECT_EQ(result.filesRefused, 1);
        EXPECT_EQ(plat_test::readFileText(path + ".bad"), c.bytes);
        ASSERT_EQ(plat::damagedFiles().size(), 1u);
        EXPECT_EQ(plat::damagedFiles()[0].path, path);
        Restart();
        auto tree = Load(kTreeTech);
        EXPECT_NE(Find("MA", 1), nullptr);
        // The other trees are written all the same.
        EXPECT_TRUE(std::filesystem::exists(Indicators() + "交易系统.exp"));
    }
    plat::resetDamagedFilesForTests();
}

TEST_F(SystemFormulaInstallTest, AFreshSettingsFolderGetsReadyMadeScreeningGroupsAndAUsersFileStays)
{
    const std::string setting = (dir / "Setting").string();
    const std::string file = setting + "/IntelligentGroup.ini";
    ASSERT_TRUE(InstallScreeningGroups(setting));
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const std::string& group : plat::profile::sectionNames(file))
        groups.emplace_back(group, plat::profile::keyNames(group, file));
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, std::vector<std::string>>>{
                          {"指标条件", {"MACDJC", "KDJJC"}}, {"价格条件", {"ABOVEMA"}}}));
    // Every screening is a shipped condition formula, in the group its tree shows it under.
    for (const auto& [group, names] : groups)
        for (const std::string& name : names) {
            const SystemFormula* shipped = FindSystemFormula(name, kSystemKindCondition);
            ASSERT_NE(shipped, nullptr) << name;
            EXPECT_EQ(group, shipped->group) << name;
        }
    const std::string shipped = plat_test::readFileText(file);
    // A file with a group, even an empty one, is the user's and stays; one without any section (as
    // an earlier dialog made it) gets the ready-made groups.
    const struct {
        const char* bytes;
        bool installed;
    } cases[] = {{"[mine]\r\nX=\r\n", false}, {"[mine]\r\n", false}, {"; notes\r\n[a]", false},
                 {"", true}, {"\r\n\r\n", true}, {"; notes\r\n", true}};
    for (const auto& c : cases) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        EXPECT_TRUE(InstallScreeningGroups(setting));
        EXPECT_EQ(plat_test::readFileText(file), c.installed ? shipped : std::string(c.bytes)) << c.bytes;
    }
}

// Every start installs the groups before the screening dialog reads them: a user's file is read
// from the disk once for both.
TEST_F(SystemFormulaInstallTest, TheScreeningGroupsAreReadOnceForTheInstallAndTheDialog)
{
    const std::string setting = (dir / "Setting").string();
    const std::string file = setting + "/IntelligentGroup.ini";
    ASSERT_TRUE(plat::makeDirs(setting));
    ASSERT_TRUE(plat::profile::writeString("mine", std::string_view("X"), std::string_view(""), file));
    const std::string bytes = plat_test::readFileText(file);
    int reads = 0;
    plat::setReadFileHookForTests([&](std::string_view path) { reads += plat::fileName(std::string(path)) == "IntelligentGroup.ini"; });
    EXPECT_TRUE(InstallScreeningGroups(setting));
    EXPECT_EQ(plat::profile::sectionNames(file), std::vector<std::string>{"mine"});
    plat::setReadFileHookForTests(nullptr);
    EXPECT_EQ(reads, 0);  // the text the profile wrote is kept
    EXPECT_EQ(plat_test::readFileText(file), bytes);
}

} // namespace systemformulainstalltest
