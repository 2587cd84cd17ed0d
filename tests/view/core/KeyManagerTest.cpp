// The key manager: key texts, dispatch of a bound key to its action, the settings page's rows
// and the named hot-key files.
#include "common/TempProgramDir.h"
#include "common/WriteAccessTestSupport.h"
#include "platform/base/Archive.h"
#include "platform/controls/ListView.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewTestSupport.h"
#include "view/core/KeyManager.h"
#include "dialogs/settings/KeyTables.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

namespace keymanagertest_local {

TEST(KeyTexts, NamesOfKeysAndModifiers)
{
    const std::pair<std::uint32_t, const char*> names[] = {{plat::VK_F1, "F1"},
        {plat::VK_F12, "F12"}, {plat::VK_NUMPAD0, ""}, {0x6A, ":"}, {0x61, "1"}, {'7', "7"},
        {'A', "A"}, {'Z', "Z"}, {0x5B, ""}, {0x7C, ""}};
    for (const auto& [key, text] : names) EXPECT_EQ(KeyNameText(key), text) << key;
    EXPECT_EQ(KeyText(0x18, plat::VK_F5), "Ctrl+Alt+F5");
    EXPECT_EQ(KeyText(0x0C, 'A'), "Ctrl+Shift+A");
    EXPECT_EQ(KeyText(0x1C, 'B'), "Ctrl+Shift+Alt+B");
    EXPECT_EQ(KeyText(0, 0), "");
}

TEST(KeyTexts, ParsingReadsModifiersAndKeyNamesCaseBlind)
{
    struct Row {
        const char* text;
        std::uint16_t modifiers, key;
    };
    const Row rows[] = {{"ctrl+F12", 0x08, 0x7B}, {"f12", 0, 0x7B}, {"Ctrl+Shift+Alt+a", 0x1C, 'A'},
        {"SHIFT+F1", 0x04, 0x70}, {"F13", 0, 'F'}, {"", 0, 0}, {"Ctrl+", 0x08, 0}, {"7", 0, '7'},
        {"Alt+x", 0x10, 'X'}};
    for (const Row& r : rows) {
        std::uint16_t m = 0xFFFF, k = 0xFFFF;
        ParseKeyText(r.text, &m, &k);
        EXPECT_EQ(m, r.modifiers) << r.text;
        EXPECT_EQ(k, r.key) << r.text;
    }
    // What KeyText writes reads back.
    std::uint16_t m = 0, k = 0;
    ParseKeyText(KeyText(0x18, plat::VK_F5), &m, &k);
    EXPECT_EQ(m, 0x18);
    EXPECT_EQ(k, plat::VK_F5);
}

// A view whose period actions record their arguments.
class RecordingKeys : public CKeyManager {
public:
    struct Call {
        int action;
        plat::Window* target;
        std::uint32_t repeat, flags;
    };
    int OnKeyPrevPeriod(plat::Window* target, std::uint32_t repeat, std::uint32_t flags) override
    {
        calls.push_back({6, target, repeat, flags});
        return 1;
    }
    int OnKeyTradeDetail(plat::Window* target, const formula::FormulaParamInfo* record) override
    {
        calls.push_back({0, target, record ? 1u : 0u, 0});
        return kKeyHandled;
    }
    int OnKeyAction15(plat::Window* target) override
    {
        calls.push_back({15, target, 0, 0});
        return 7;
    }
    std::vector<Call> calls;
};

class KeyDispatch : public viewtest::ProgramDirTest {
protected:
    void TearDown() override
    {
        ClearKeyTables();
        viewtest::ProgramDirTest::TearDown();
    }
};

TEST_F(KeyDispatch, ABoundKeyWithCtrlAndShiftRunsItsAction)
{
    RecordingKeys keys;
    SetHotKey(0x0C, plat::VK_F5, kKeyKindPrevPeriod);
    SetHotKey(0, plat::VK_F5, kKeyKindTradeDetail);
    SetHotKey(0, 'Q', 15);
    SetHotKey(0, 'W', 16);
    m_top.setFocus();
    plat::test::injectKey(m_top, plat::WM_KEYDOWN, plat::VK_SHIFT, plat::MK_SHIFT);
    plat::test::injectKey(
        m_top, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_SHIFT | plat::MK_CONTROL);
    const bool held =
        plat::getKeyState(plat::VK_SHIFT) < 0 && plat::getKeyState(plat::VK_CONTROL) < 0;
    const int held_result = keys.HandleKey(plat::VK_F5, 3, 0x41, &m_top);
    const std::uint32_t heldCode = MakeKeyCode(plat::VK_F5);
    plat::test::injectKey(m_top, plat::WM_KEYUP, plat::VK_CONTROL, plat::MK_SHIFT);
    plat::test::injectKey(m_top, plat::WM_KEYUP, plat::VK_SHIFT, 0);
    if (!held) GTEST_SKIP() << "the key state does not follow injected keys";
    EXPECT_EQ(heldCode, (std::uint32_t(plat::VK_F5) << 16) | 0x0C);
    EXPECT_EQ(held_result, 1);
    ASSERT_EQ(keys.calls.size(), 1u);
    EXPECT_EQ(keys.calls[0].action, 6);
    EXPECT_EQ(keys.calls[0].target, &m_top);
    EXPECT_EQ(keys.calls[0].repeat, 3u);
    EXPECT_EQ(keys.calls[0].flags, 0x41u);

    // Without modifiers the same key is the trade-detail action, with no record.
    EXPECT_EQ(keys.HandleKey(plat::VK_F5, 1, 0, nullptr), kKeyHandled);
    EXPECT_EQ(keys.calls.back().action, 0);
    EXPECT_EQ(keys.calls.back().repeat, 0u);
    EXPECT_EQ(keys.HandleKey('Q', 1, 0, nullptr), 7);
    // Unbound, and bound to a kind outside 0-15: not handled.
    EXPECT_EQ(keys.HandleKey('E', 1, 0, nullptr), kKeyNotHandled);
    EXPECT_EQ(keys.HandleKey('W', 1, 0, nullptr), kKeyNotHandled);
    // The defaults take nothing.
    CKeyManager plain;
    EXPECT_EQ(plain.HandleKey('Q', 1, 0, nullptr), 0);
}

TEST_F(KeyDispatch, BindingsOverwriteAndOnlyALoadClearsThem)
{
    KeyPageInfo entry;
    entry.kind = 3;
    entry.spiritText = "SZ";
    entry.modifiers = kKeyModAlt;
    entry.key = 'S';
    ApplyKeyPageInfo(entry);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(kKeyModAlt, 'S')), 3);
    EXPECT_EQ(FindSpiritKind("SZ"), 3);
    entry.kind = 4;
    entry.key = 'T';
    ApplyKeyPageInfo(entry);
    EXPECT_EQ(FindSpiritKind("SZ"), 4);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(kKeyModAlt, 'S')), 3); // the old key stays bound
    EXPECT_EQ(GetKeyMapSize(), 2u);
    KeyPageInfo none;
    none.kind = 5;
    ApplyKeyPageInfo(none); // no key, no text: nothing bound
    EXPECT_EQ(GetKeyMapSize(), 2u);
    EXPECT_EQ(GetSpiritMapSize(), 1u);
    ClearKeyTables();
    EXPECT_EQ(GetKeyMapSize(), 0u);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(kKeyModAlt, 'S')), -1);
}

TEST_F(KeyDispatch, AnEmptyListShowsTheNineDefaultRowsAndApplyingBindsTheRows)
{
    plat::ListView list;
    FillKeyList(&list); // no window: nothing
    EXPECT_TRUE(GetHotKeyList().empty());
    ASSERT_TRUE(list.create(plat::WS_CHILD | plat::WS_VISIBLE, {0, 0, 300, 200}, m_top, 100));
    list.insertColumn(0, "页面名称");
    list.insertColumn(1, "快键");
    list.insertColumn(2, "键盘精灵");
    FillKeyList(&list);
    const char* names[] = {"成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换",
        "自选板块", "日线周期-操作", "日线周期+操作", "个股资料"};
    ASSERT_EQ(list.getItemCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(list.getItemText(i, 0), names[i]) << i;
        EXPECT_EQ(list.getItemText(i, 1), "") << i;
        EXPECT_EQ(list.getItemText(i, 2), "") << i;
        const auto* entry = reinterpret_cast<const KeyPageInfo*>(list.getItemData(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, i);
    }
    EXPECT_EQ(GetKeyMapSize(), 0u);

    // The settings page edits an entry; applying the rows binds it.
    auto* entry = reinterpret_cast<KeyPageInfo*>(list.getItemData(6));
    entry->modifiers = kKeyModCtrl;
    entry->key = plat::VK_F11;
    entry->spiritText = "PP";
    ApplyKeyList(&list);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(kKeyModCtrl, plat::VK_F11)), 6);
    EXPECT_EQ(FindSpiritKind("PP"), 6);
    list.deleteAllItems();
    FillKeyList(&list);
    EXPECT_EQ(list.getItemText(6, 1), "Ctrl+F11");
    EXPECT_EQ(list.getItemText(6, 2), "PP");
    EXPECT_EQ(GetHotKeyList().size(), 9u); // not filled twice
}

// --- hot-key files ---

class KeyFiles : public ::testing::Test {
protected:
    void SetUp() override { ClearKeyTables(); }
    void TearDown() override { ClearKeyTables(); }
    std::string Keyboard() const { return m_dir / "Keyboard/"; }
    TempProgramDir m_dir;
};

void AddTwoEntries()
{
    KeyPageInfo a;
    a.kind = 0;
    a.pageName = "成交明细";
    a.spiritText = "CJ";
    a.modifiers = kKeyModCtrl;
    a.key = plat::VK_F1;
    KeyPageInfo b;
    b.kind = 7;
    b.pageName = "日线周期+操作";
    AddHotKeyEntry(a);
    AddHotKeyEntry(b);
    ApplyKeyPageInfo(a);
    SetHotKey(kKeyModShift, 'N', 7);
}

TEST_F(KeyFiles, ASavedTemplateStartsWithTheHeaderAndReadsBackEqual)
{
    AddTwoEntries();
    ASSERT_TRUE(LoadOrSaveKeyTemplate("mine", kKeyTableSave));
    const std::string bytes = ReadTestFile(Keyboard() + "mine");
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 16), std::string("\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(bytes.substr(16, 4), std::string("\2\0\0\0", 4)); // two entries follow

    ClearKeyTables();
    ASSERT_TRUE(LoadOrSaveKeyTemplate("mine", kKeyTableLoad));
    const auto& list = GetHotKeyList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->kind, 0);
    EXPECT_EQ(list[0]->pageName, "成交明细");
    EXPECT_EQ(list[0]->spiritText, "CJ");
    EXPECT_EQ(list[0]->modifiers, kKeyModCtrl);
    EXPECT_EQ(list[0]->key, plat::VK_F1);
    EXPECT_EQ(list[1]->pageName, "日线周期+操作");
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(kKeyModCtrl, plat::VK_F1)), 0);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(kKeyModShift, 'N')), 7);
    EXPECT_EQ(FindSpiritKind("CJ"), 0);
    // Saving what was loaded gives the same bytes.
    ASSERT_TRUE(LoadOrSaveKeyTemplate("again", kKeyTableSave));
    EXPECT_EQ(ReadTestFile(Keyboard() + "again"), bytes);
}

// Header, no entries, one spirit pair, then key pairs as given.
std::string KeyFileWith(const std::vector<std::pair<std::uint32_t, std::int32_t>>& keys)
{
    plat::Archive ar;
    for (std::int32_t w : {0, 1, 0, 0}) ar.writeI32(w);
    ar.writeI32(0);
    ar.writeI32(1);
    ar.writeString("AB");
    ar.writeI32(2);
    ar.writeI32(std::int32_t(keys.size()));
    for (const auto& [code, kind] : keys) {
        ar.writeU32(code);
        ar.writeI32(kind);
    }
    const auto& d = ar.data();
    return std::string(d.begin(), d.end());
}

TEST_F(KeyFiles, AKeyMapHoldingOneCodeTwiceKeepsTheFirstKind)
{
    WriteTestFile(Keyboard() + "twice", KeyFileWith({{0x700008, 4}, {0x700008, 9}, {0x410000, 1}}));
    ASSERT_TRUE(LoadOrSaveKeyTemplate("twice", kKeyTableLoad));
    EXPECT_EQ(FindHotKeyKind(0x700008), 4);
    EXPECT_EQ(FindHotKeyKind(0x410000), 1);
    EXPECT_EQ(GetKeyMapSize(), 2u);
    EXPECT_EQ(FindSpiritKind("AB"), 2);
}

TEST_F(KeyFiles, AFileCutInMidRecordLoadsNothingAndIsKeptAside)
{
    const std::string whole = KeyFileWith({{0x700008, 4}, {0x710000, 5}});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut", whole.substr(0, whole.size() - 3)},
        {"header", whole.substr(0, 10)},
        {"count", whole.substr(0, 16) + std::string("\xFF\xFF\xFF\x7F", 4)},
        {"negative", whole.substr(0, 16) + std::string("\xFF\xFF\xFF\xFF", 4)},
    };
    for (const auto& c : cases) {
        AddTwoEntries();
        WriteTestFile(Keyboard() + c.name, c.bytes);
        EXPECT_FALSE(LoadOrSaveKeyTemplate(c.name, kKeyTableLoad)) << c.name;
        EXPECT_TRUE(GetHotKeyList().empty()) << c.name;
        EXPECT_EQ(GetKeyMapSize(), 0u) << c.name;
        EXPECT_EQ(GetSpiritMapSize(), 0u) << c.name;
        EXPECT_FALSE(std::filesystem::exists(Keyboard() + c.name)) << c.name;
        EXPECT_EQ(ReadTestFile(Keyboard() + c.name + ".bad"), c.bytes) << c.name;
    }
}

TEST_F(KeyFiles, AMissingFileOrARefusedNameLoadsNothing)
{
    AddTwoEntries();
    EXPECT_FALSE(LoadOrSaveKeyTemplate("absent", kKeyTableLoad));
    EXPECT_TRUE(GetHotKeyList().empty()); // a load empties the tables first
    AddTwoEntries();
    for (const char* name : {"", "..", "../escape", "a/b"}) {
        EXPECT_FALSE(LoadOrSaveKeyTemplate(name, kKeyTableLoad)) << name;
        EXPECT_FALSE(LoadOrSaveKeyTemplate(name, kKeyTableSave)) << name;
    }
    EXPECT_EQ(GetHotKeyList().size(), 2u); // a refused name touches nothing
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escape"));
    EXPECT_FALSE(LoadOrSaveKeyTable(Keyboard() + "x", 2));
}

TEST_F(KeyFiles, ASaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    AddTwoEntries();
    ASSERT_TRUE(LoadOrSaveKeyTemplate("kept", kKeyTableSave));
    const std::string before = ReadTestFile(Keyboard() + "kept");
    SetHotKey(0, 'Z', 3);
    const std::string path = Keyboard() + "kept";
    const int result = testsupport::RunWithoutWriteAccess(
        Keyboard(), [&] { return LoadOrSaveKeyTable(path, kKeyTableSave) ? 1 : 0; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadTestFile(path), before);
}

} // namespace keymanagertest_local
