// The lookup's search and what a chosen line sends.
#include "KeyboardFixture.h"

#include "formula/keyboard/KeyboardSearch.h"

#include <chrono>

namespace formulatest {
namespace {

using namespace formula;

class KeyboardDataListTest : public KeyboardTest {
protected:
    // Choices go to the test's target.
    void AimAtTarget()
    {
        KeyboardPosInfo place;
        place.target = target.id();
        keyboard->ShowLookup(plat::SW_HIDE, nullptr, &place, 0);
    }
    void Enter() { keyboard->List().send(plat::WM_KEYDOWN, plat::VK_RETURN, 0); }
};

TEST_F(KeyboardDataListTest, InstrumentsAndIndicatorsAreFoundAsTheModeSays)
{
    MakeKeyboard();
    const std::string pf = "600000 浦发银行 PFYH", zs = "600036 招商银行 ZSYH", tcl = "000100 TCL科技 TCLK";
    struct Case {
        uint16_t mode;
        const char* text;
        std::vector<std::string> lines;
        int selected;
    };
    const Case cases[] = {
        {0x10, "60", {pf, zs}, 0},
        {0x10, "600036", {zs}, 0},
        {0x10, "TCL", {tcl, tcl}, 0},                 // by initials and by name
        {0x10, "MA", {"  MACD 平滑异同平均"}, 0},     // by name
        {0x10, "PH", {"  MACD 平滑异同平均"}, 0},     // by the initials of the description
        {0x80, "PA", {kNoMatchLine}, 0},              // formulas only
        {0x20, "PA", {"000001 平安银行 PAYH"}, 0},
        {0x10, "TL", {kNoMatchLine}, 0},              // neither TLFX by name nor 套利分析 by description
        {0x10, "HI", {kNoMatchLine}, 0},              // the formula kept out of the lookup
        {0x10, "YC", {kNoMatchLine}, 0},
        {0x10, "ZZZ", {kNoMatchLine}, 0},
        {0x60, "PA", {kNoMatchLine}, 0},              // codes and names only
        {0x60, "平安", {"000001 平安银行 PAYH"}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(c.mode, c.text), c.lines) << c.text;
        EXPECT_EQ(keyboard->List().getCurSel(), c.selected) << c.text;
    }
}

TEST_F(KeyboardDataListTest, AnExactCodeOrNameSelectsItsLineTheLastOneWinning)
{
    KeyboardSnapshot snapshot;
    auto stocks = std::make_shared<std::vector<KeyboardInstrument>>();
    for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
             {"000002", "600036X"}, {"600036", "招商银行"}, {"000003", "600036"}}) {
        KeyboardInstrument s;
        s.code = code;
        s.name = name;
        stocks->push_back(s);
    }
    snapshot.instruments = stocks;
    const auto result = RunKeyboardPass(snapshot, 0x20, "600036", [] { return false; });
    ASSERT_TRUE(result);
    ASSERT_EQ(result->lines.size(), 3u);
    EXPECT_EQ(result->selected, 2);
    EXPECT_FALSE(RunKeyboardPass(snapshot, 0x20, "6", [] { return true; })); // abandoned
}

TEST_F(KeyboardDataListTest, DeletingTheTextKeepsTheLinesAndTheSameTextSearchesNoMore)
{
    MakeKeyboard();
    const std::vector<std::string> lines = Search(0x10, "60");
    CKeyboardDataList& list = keyboard->List();
    EXPECT_EQ(list.StartSearch("60"), 0);
    EXPECT_EQ(list.StartSearch(""), 1); // no pass follows
    plat::App::processEvents(20);
    EXPECT_EQ(Lines(list), lines);
}

TEST_F(KeyboardDataListTest, EnterOnTheNoMatchLineSendsAnEmptyCode)
{
    MakeKeyboard();
    AimAtTarget();
    Search(0x10, "ZZZ");
    Enter();
    ASSERT_EQ(target.got.size(), 1u);
    EXPECT_EQ(target.got[0].code, 0x1000u);
    const uint8_t zero[8] = {};
    EXPECT_EQ(std::memcmp(target.got[0].record.code, zero, 8), 0);
    EXPECT_EQ(target.got[0].record.request, 0x1000);

    Search(0x10, "600036");
    Enter();
    ASSERT_EQ(target.got.size(), 2u);
    uint8_t code[8];
    CodeInfo(0x1101, "600036").toBytes(code);
    EXPECT_EQ(std::memcmp(target.got[1].record.code, code, 8), 0);
}

TEST_F(KeyboardDataListTest, TheMovingKeysMoveTheHighlightAndEnterSendsTheHighlightedLine)
{
    MakeKeyboard();
    AimAtTarget();
    CKeyboardDataList& list = keyboard->List();
    const std::vector<std::string> lines = Search(0x20, "6");
    ASSERT_GE(lines.size(), 2u);
    const int last = int(lines.size()) - 1;
    // Sent as the edit field hands them over, from the first line.
    const struct {
        uint32_t key;
        int from, to;
    } cases[] = {
        {plat::VK_DOWN, 0, 1}, {plat::VK_UP, 1, 0}, {plat::VK_UP, 0, 0},      {plat::VK_END, 0, last},
        {plat::VK_DOWN, last, last}, {plat::VK_HOME, last, 0}, {plat::VK_NEXT, 0, last}, {plat::VK_PRIOR, last, 0},
    };
    for (const auto& c : cases) {
        list.setCurSel(c.from);
        list.send(plat::WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(list.getCurSel(), c.to) << "key " << c.key << " from " << c.from;
    }
    // Enter takes the line the highlight is on, with its market.
    list.setCurSel(1);
    Enter();
    ASSERT_EQ(target.got.size(), 1u);
    const std::string chosen = lines[1];
    const std::string code = chosen.substr(chosen.find_first_not_of(' '), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.got[0].record.code) + 2, 6), code) << chosen;
}

TEST_F(KeyboardDataListTest, AFormulaLineSendsTheFormulaWhileItStillExists)
{
    MakeKeyboard();
    AimAtTarget();
    Search(0x10, "MA");
    Enter();
    ASSERT_EQ(target.got.size(), 1u);
    EXPECT_EQ(target.got[0].code, 0x1002u);
    CValue* value = nullptr;
    ASSERT_TRUE(formulas->LookupTyped("MACD", 1, value));
    EXPECT_EQ(reinterpret_cast<CExpression*>(target.got[0].raw), dynamic_cast<CExpValue*>(value)->Formula());
    // Gone from the table, it is not sent.
    formulas->RemoveTyped("MACD", 1);
    Enter();
    EXPECT_EQ(target.got.size(), 1u);
    delete value;
}

TEST_F(KeyboardDataListTest, ShortcutsComeFromTheStylesSectionAndSendTheirParameters)
{
    WriteShortcuts({{"81", "日线;130;0;4352"}, {"x1", "a;1"}});
    MakeKeyboard();
    AimAtTarget();
    const auto& table = keyboard->List().Shortcuts();
    ASSERT_EQ(table.size(), 1u); // "x1" has too few fields
    EXPECT_EQ(table[0].code, "81");
    EXPECT_EQ(Search(0x50, "8"), std::vector<std::string>{"    81 日线"});
    Enter();
    ASSERT_EQ(target.got.size(), 1u);
    EXPECT_EQ(target.got[0].code, 0x1013u);
    EXPECT_EQ(target.got[0].record.params.first, 130);
    EXPECT_EQ(target.got[0].record.params.second, 0);
    EXPECT_EQ(target.got[0].record.params.market, 4352);
    // Mode 0x10 (the K-line page's, with its indicators) lists them too, ahead of what else
    // matches; the instruments-only mode does not.
    EXPECT_EQ(Search(0x10, "81"), std::vector<std::string>{"    81 日线"});
    EXPECT_EQ(Search(0x20, "81"), std::vector<std::string>{kNoMatchLine});
}

TEST_F(KeyboardDataListTest, WithoutTheFileOnlyTheMinutePeriodsAreThere)
{
    MakeKeyboard();
    const auto& table = keyboard->List().Shortcuts();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].code, ".M");
    EXPECT_EQ(table[0].name, "多分钟线(可带参数)");
    EXPECT_EQ(table[0].kind, kLineMinutes);
    AimAtTarget();
    EXPECT_EQ(Search(0x40, ".M"), std::vector<std::string>{"    .M 多分钟线(可带参数)"});
    Enter();
    EXPECT_TRUE(target.got.empty()); // the entry itself sends nothing
}

TEST_F(KeyboardDataListTest, APagesHotKeyIsAddedSentAndRemoved)
{
    MakeKeyboard();
    AimAtTarget();
    PageHotKeyItem item;
    item.m_strKey = " y ";
    item.m_strPage = "x";
    formula::ExpressRequest request(0x500);
    request.data = &item;
    keyboard->List().OnExpressRequest(5, request);
    keyboard->List().OnExpressRequest(5, request); // once only
    EXPECT_EQ(keyboard->List().Shortcuts().size(), 2u);
    EXPECT_EQ(Search(0x50, "Y"), std::vector<std::string>{"     Y $X"});
    Enter();
    ASSERT_EQ(target.got.size(), 1u);
    EXPECT_EQ(target.got[0].code, 0x100Au);
    EXPECT_EQ(target.got[0].record.GetText(), "X");
    request.value = 1; // remove
    keyboard->List().OnExpressRequest(5, request);
    EXPECT_EQ(keyboard->List().FindShortcut("Y", "$X"), -1);
}

TEST_F(KeyboardDataListTest, ACommittedMinutePeriodIsSentWhateverLineIsSelected)
{
    MakeKeyboard();
    AimAtTarget();
    Search(0x10, "60");
    CInPlaceEdit* edit = keyboard->Edit();
    ASSERT_NE(edit, nullptr);
    edit->setText(".M5");
    keyboard->OnKeyMessage(plat::VK_RETURN, edit);
    ASSERT_EQ(target.got.size(), 1u);
    EXPECT_EQ(target.got[0].code, 0x1014u);
    EXPECT_EQ(target.got[0].record.GetText(), ".M5");
    EXPECT_EQ(edit->text(), "");
    // ".M0" is no period: the selected line goes.
    Search(0x10, "60");
    edit->setText(".M0");
    keyboard->OnKeyMessage(plat::VK_RETURN, edit);
    ASSERT_EQ(target.got.size(), 2u);
    EXPECT_EQ(target.got[1].code, 0x1000u);
}

// A number typed into the lookup is the page's command (quick numbers such as 71 or 80, the
// function-key numbers): Enter sends the number as text, not an instrument that matches it.
TEST_F(KeyboardDataListTest, ATypedNumberIsSentAsItsTextAndACodeAsItsInstrument)
{
    MakeKeyboard();
    AimAtTarget();
    CInPlaceEdit* edit = keyboard->Edit();
    ASSERT_NE(edit, nullptr);
    const struct {
        const char* typed;
        const char* text;  // the record's text
        const char* code;  // the record's code, "" for none
    } cases[] = {
        {"60", "60", ""},           {"6", "6", ""},       {"71", "71", ""},
        {"8105", "8105", ""},       {"600", "", "600000"}, {"600036", "", "600036"},
        {"浦发银行", "", "600000"}, {"60003", "", "600036"},
    };
    for (const auto& c : cases) {
        const std::size_t before = target.got.size();
        Search(0x10, c.typed);
        edit->setText(c.typed);
        keyboard->OnKeyMessage(plat::VK_RETURN, edit);
        ASSERT_EQ(target.got.size(), before + 1) << c.typed;
        const auto& got = target.got.back();
        EXPECT_EQ(got.code, 0x1000u) << c.typed;
        EXPECT_EQ(got.record.GetText(), c.text) << c.typed;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.record.code) + 2, strnlen(reinterpret_cast<const char*>(got.record.code) + 2, 6)), c.code) << c.typed;
    }
}

} // namespace
} // namespace formulatest
