// The formula record: its archive bytes, round trips, old files, passwords, copy, import,
// prompts, drawing parameters, the finder's line and cutting a text.
#include "SeriesFixture.h"

#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/FormulaFileHead.h"
#include "formula/engine/FormulaImportRecord.h"
#include "formula/engine/GbkText.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/system/PasswordHash.h"

namespace formula::test {
namespace {

// Little-endian bytes written by hand, apart from the archive class.
struct Bytes {
    std::string b;
    Bytes& u8(uint8_t v) { b.push_back(char(v)); return *this; }
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& f64(double v) { uint64_t u; std::memcpy(&u, &v, 8); return u32(uint32_t(u)).u32(uint32_t(u >> 32)); }
    Bytes& text(const std::string& gbk) { u8(uint8_t(gbk.size())); b += gbk; return *this; }
};

// The layout of a formula record with the given password and source field and one parameter N.
std::string RecordBytes(const std::string& password, const std::string& source, bool withParam = true)
{
    Bytes r;
    r.u32(1).u8(kKindTech).text("MA").text(password).text(source);
    r.text(ToGbk("描述")).text("").text("").text("");
    r.u16(0x002).u16(0x040).u32(16);
    r.u32(withParam ? 1 : 0);
    if (withParam)
        r.text("N").f64(5).f64(2).f64(60).text("").f64(1);
    return r.b;
}

std::vector<uint8_t> Store(CExpression& e)
{
    plat::Archive out;
    e.Serialize(out);
    EXPECT_TRUE(out.ok());
    return out.data();
}

std::unique_ptr<CExpression> LoadRecord(const std::string& bytes, bool* ok = nullptr)
{
    plat::Archive in(bytes);
    auto e = std::make_unique<CExpression>();
    e->Serialize(in);
    if (ok)
        *ok = in.ok();
    return e;
}

std::string AsText(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class ExpressionRecordTest : public SeriesTest {
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        FreeVariableMap(&variables, false); // X is the formula's own line here
    }

    // MA of kind TECH with source X:MA(C,5) and the parameter N (5, from 2 to 60, step 1).
    std::unique_ptr<CExpression> MaFormula()
    {
        auto e = std::make_unique<CExpression>();
        e->SetName("MA");
        e->SetKind(kKindTech);
        e->SetDescription("描述");
        e->SetDisabledPeriods(0x002);
        auto n = std::make_unique<CNumericValue>(5.0);
        n->SetMin(2);
        n->SetMax(60);
        n->SetStep(1);
        e->AddParam("N", n.release());
        EXPECT_EQ(e->Compile("X:MA(C,5)"), 0);
        return e;
    }
};

TEST_F(ExpressionRecordTest, StoredAsTheLayoutSaysAndReloadedEqual)
{
    auto e = MaFormula();
    EXPECT_EQ(AsText(Store(*e)), RecordBytes("", "X:MA(C,5);"));
    bool ok = false;
    auto back = LoadRecord(RecordBytes("", "X:MA(C,5);"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->GetName(), "MA");
    EXPECT_EQ(back->GetKind(), kKindTech);
    EXPECT_EQ(back->GetDescription(), "描述");
    EXPECT_EQ(back->GetDisabledPeriods(), 0x002);
    EXPECT_EQ(back->GetDefaultPeriod(), 0x040);
    EXPECT_EQ(back->GetStyle(), 16u);
    EXPECT_EQ(back->SourceBytes(), std::string("X:MA(C,5);\0\0", 12));
    EXPECT_EQ(back->GetTree(), nullptr); // compiled on first use
    ASSERT_EQ(back->GetParamCount(), 1);
    auto* n = static_cast<CNumericValue*>(back->GetParamMap()->GetAt(0));
    EXPECT_EQ(n->GetName(), "N");
    EXPECT_EQ(n->GetValue(nullptr), 5);
    EXPECT_EQ(n->GetMin(), 2);
    EXPECT_EQ(n->GetMax(), 60);
    EXPECT_EQ(n->GetStep(), 1);
    EXPECT_EQ(AsText(Store(*back)), RecordBytes("", "X:MA(C,5);"));
    EXPECT_EQ(back->Recompile(), 0);
}

TEST_F(ExpressionRecordTest, SavingAndLoadingNeverGrowsTheSource)
{
    std::string bytes = RecordBytes("", "X:MA(C,5);");
    for (int cycle = 0; cycle < 10; ++cycle) {
        auto e = LoadRecord(bytes);
        bytes = AsText(Store(*e));
    }
    EXPECT_EQ(bytes, RecordBytes("", "X:MA(C,5);"));
    // Files of the old form keep ";" after the end mark: they read the same.
    auto old = LoadRecord(RecordBytes("", std::string("X:MA(C,5)\0\0;", 12)));
    EXPECT_EQ(old->SourceBytes(), std::string("X:MA(C,5)\0\0", 11));
    EXPECT_EQ(AsText(Store(*old)), RecordBytes("", "X:MA(C,5);"));
}

TEST_F(ExpressionRecordTest, SemicolonRuleOfTheStoredSource)
{
    struct Case { std::string source, stored; };
    const Case cases[] = {{"X:MA(C,5)", "X:MA(C,5);"}, {"C;", "C;"}, {"C；", "C；"}, {"C", "C"}, {"", ""}};
    for (const Case& c : cases) {
        CExpression e;
        e.SetName("S");
        e.SetSourceBytes(ToGbk(c.source));
        plat::Archive out;
        e.Serialize(out);
        plat::Archive in(out.data());
        CExpression back;
        back.Serialize(in);
        EXPECT_EQ(back.GetSource(), c.stored) << c.source;
        EXPECT_EQ(back.GetParamMap(), nullptr) << c.source; // a count of 0 reads back as no map
    }
    const std::vector<uint8_t> none = Store(*std::make_unique<CExpression>());
    EXPECT_EQ(AsText(none).substr(none.size() - 4), std::string(4, '\0'));
}

TEST_F(ExpressionRecordTest, ShortOrBadArchivesFailWithoutCrashing)
{
    const std::string whole = RecordBytes("", "X:MA(C,5);");
    for (size_t cut : {size_t(0), size_t(3), size_t(10), whole.size() - 9, whole.size() - 1}) {
        bool ok = true;
        LoadRecord(whole.substr(0, cut), &ok);
        EXPECT_FALSE(ok) << cut;
    }
    std::string huge = RecordBytes("", "C;", false);
    huge.replace(huge.size() - 4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    bool ok = true;
    auto e = LoadRecord(huge, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(e->GetParamMap(), nullptr);
    std::string negative = RecordBytes("", "C;", false);
    negative.replace(negative.size() - 4, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    LoadRecord(negative, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(ExpressionRecordTest, AStoredDigestPassesToAnotherFormulaAndPlainTextIsRefused)
{
    CExpression old;
    old.SetPassword("secret");
    CExpression renewed;
    EXPECT_TRUE(renewed.SetPasswordDigest(old.GetPasswordDigest()));
    EXPECT_TRUE(renewed.CheckPassword("secret"));
    EXPECT_FALSE(renewed.SetPasswordDigest("secret")); // plain text is never kept
    EXPECT_TRUE(renewed.CheckPassword("secret"));
    EXPECT_TRUE(renewed.SetPasswordDigest(std::string()));
    EXPECT_FALSE(renewed.HasPassword());
}

TEST_F(ExpressionRecordTest, APlainPasswordFromAnOldFileBecomesItsDigest)
{
    bool ok = false;
    auto e = LoadRecord(RecordBytes("abc123", "X:MA(C,5);"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(plat::isPasswordHash(e->GetPasswordDigest()));
    EXPECT_TRUE(e->CheckPassword("abc123"));
    EXPECT_FALSE(e->CheckPassword("abc124"));
    EXPECT_FALSE(e->CheckPassword(""));
    const std::string stored = AsText(Store(*e));
    EXPECT_EQ(stored.find("abc123"), std::string::npos);
    EXPECT_NE(stored.find(std::string(plat::kPasswordHashMarker)), std::string::npos);
    // A digest reads back as it is.
    auto again = LoadRecord(stored);
    EXPECT_EQ(again->GetPasswordDigest(), e->GetPasswordDigest());
    EXPECT_TRUE(again->CheckPassword("abc123"));
    // No password: nothing to check.
    CExpression open;
    EXPECT_FALSE(open.HasPassword());
    EXPECT_TRUE(open.CheckPassword("anything"));
    open.SetPassword("pw");
    EXPECT_TRUE(open.CheckPassword("pw"));
    EXPECT_FALSE(open.CheckPassword("PW"));
}

TEST_F(ExpressionRecordTest, FileHeadIsValidByItsVersionAlone)
{
    FormulaFileHead head;
    EXPECT_EQ(head.count, 0);
    EXPECT_EQ(head.signature, "HowAreYou!");
    EXPECT_TRUE(head.IsValid());
    plat::Archive out;
    head.count = 7;
    head.Serialize(out);
    EXPECT_EQ(AsText(out.data()), Bytes().u32(7).u32(100001001).text("HowAreYou!").b);
    struct Case { int32_t count; uint32_t version; std::string signature; bool valid; };
    const Case cases[] = {{0, 100001001, "HowAreYou!", true}, {-5, 100001001, "", true},
                          {99, 100001001, "Other", true}, {1, 100001000, "HowAreYou!", false}};
    for (const Case& c : cases) {
        const std::string bytes = Bytes().u32(uint32_t(c.count)).u32(c.version).text(c.signature).b;
        plat::Archive in(bytes);
        FormulaFileHead read;
        read.Serialize(in);
        EXPECT_TRUE(in.ok());
        EXPECT_EQ(read.count, c.count);
        EXPECT_EQ(read.IsValid(), c.valid) << c.version << " " << c.signature;
    }
}

TEST_F(ExpressionRecordTest, FreshRecordsAndTheClassRegistry)
{
    std::unique_ptr<CExpressionBase> made = plat::ClassRegistry::create<CExpressionBase>("CExpression");
    auto* e = dynamic_cast<CExpression*>(made.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDefaultPeriod(), 0x040);
    EXPECT_EQ(e->GetStyle(), 16u);
    std::unique_ptr<CExpression> created(CExpression_CreateObject());
    EXPECT_EQ(created->GetKind(), 0);
}

TEST_F(ExpressionRecordTest, FormulaValuesStoreAMarkerAndLoadWithoutOne)
{
    CExpValue value;
    value.SetFormula(MaFormula().release());
    plat::Archive out;
    value.Serialize(out);
    const std::string bytes = AsText(out.data());
    EXPECT_EQ(bytes, std::string(1, '\1') + RecordBytes("", "X:MA(C,5);"));
    plat::Archive in(bytes);
    uint8_t marker = 0;
    in.readU8(marker); // the file reader's part
    CExpValue back;
    back.Serialize(in);
    ASSERT_TRUE(in.ok());
    ASSERT_NE(back.Formula(), nullptr);
    EXPECT_EQ(back.Formula()->GetName(), "MA");
    value.Formula()->SetStyle(kStyleNotStored);
    plat::Archive skipped;
    value.Serialize(skipped);
    EXPECT_EQ(AsText(skipped.data()), std::string(1, '\0'));
    CExpValue empty;
    plat::Archive nothing;
    empty.Serialize(nothing);
    EXPECT_EQ(AsText(nothing.data()), std::string(1, '\0'));
}

TEST_F(ExpressionRecordTest, CopyAndImport)
{
    auto source = MaFormula();
    source->SetPassword("pw");
    source->SetExtraText("extra");
    CExpValue value;
    value.CopyFormula(source.get());
    CExpression* copy = value.Formula();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "MA");
    EXPECT_EQ(copy->GetPasswordDigest(), source->GetPasswordDigest());
    EXPECT_EQ(copy->GetExtraText(), "extra");
    EXPECT_EQ(copy->SourceBytes(), std::string("X:MA(C,5)\0\0", 11));
    EXPECT_EQ(copy->GetTree(), nullptr);
    ASSERT_EQ(copy->GetParamCount(), 1);
    EXPECT_EQ(copy->GetParamMap()->GetAt(0)->GetValue(nullptr), 5);
    // A named record keeps its name; an unnamed source changes nothing.
    CExpression named;
    named.SetName("KEEP");
    named.CopyFrom(source.get());
    EXPECT_EQ(named.GetName(), "KEEP");
    CExpression unnamed;
    named.CopyFrom(&unnamed);
    EXPECT_EQ(named.GetKind(), kKindTech);

    struct Case { int code; int kind; uint32_t style; };
    const Case cases[] = {{1, kKindSystem, 0}, {3, kKindTech, 8}, {4, kKindTech, 16}, {5, kKindKColor, 0},
                          {0, kKindExplorer, 0}, {2, kKindNone, 0}, {9, kKindNone, 0}};
    for (const Case& c : cases) {
        FormulaImportRecord record;
        record.kind = c.code;
        record.source = "C>O";
        record.notes = "注释";
        record.params = {{"M", 3, 1, 9}, {"", 1, 1, 1}};
        CExpValue imported;
        imported.ImportFormula(&record);
        CExpression* f = imported.Formula();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetKind(), c.kind) << c.code;
        EXPECT_EQ(f->GetStyle(), c.style) << c.code;
        EXPECT_EQ(f->GetNotes(), "注释");
        EXPECT_EQ(f->GetDefaultPeriod(), 0);
        EXPECT_EQ(f->SourceBytes(), std::string("C>O\0\0", 5));
        EXPECT_EQ(f->GetParamCount(), 1); // the unnamed parameter is left out
    }
    FormulaImportRecord noKind;
    CExpression untouched;
    untouched.ImportRecord(&noKind);
    EXPECT_EQ(untouched.GetStyle(), 16u);
}

TEST_F(ExpressionRecordTest, PromptsDrawParamsAndTheFindersLine)
{
    auto e = MaFormula();
    const std::vector<std::string> prompts = e->GetParamPrompts();
    EXPECT_EQ(prompts, (std::vector<std::string>{" 请设置计算参数：", "N:Param#1(60-2)"}));
    CExpression none;
    EXPECT_TRUE(none.GetParamPrompts().empty());

    Load({1, 2, 3, 4, 5, 6});
    SetDefaultDataSource(&source, 0);
    CExpression lines;
    ASSERT_EQ(lines.Compile("MA5:MA(C,5),COLORRED;MA(C,3),COLORBLUE,DASH;"), 0);
    std::string paramText;
    std::vector<std::unique_ptr<CFormulaDrawParam>> params;
    ASSERT_EQ(lines.GetDrawParams(paramText, params), 2);
    EXPECT_STREQ(params[0]->name, "MA5");
    EXPECT_EQ(uint32_t(params[0]->flags), 0x2000FFu);
    EXPECT_STREQ(params[1]->name, "");
    EXPECT_EQ(uint32_t(params[1]->flags), 0x200000u | 0xFF0000u);
    EXPECT_EQ(params[1]->attribute2, 1);
    SetDefaultDataSource(nullptr, 0);
    CExpression uncompiled;
    EXPECT_EQ(uncompiled.GetDrawParams(paramText, params), 0);

    std::string line;
    EXPECT_TRUE(e->MatchText("MA", kMatchName, line));
    EXPECT_EQ(line.rfind("1MA公式全名描述公式描述", 0), 0u);
    EXPECT_NE(line.find("参数精灵X:MA(C,5)公式表达式"), std::string::npos);
    EXPECT_FALSE(e->MatchText("MA", kMatchNotes, line));
    EXPECT_TRUE(e->MatchText("C,5", kMatchNotes | kMatchSource, line));
    CExpValue value;
    value.SetFormula(e.release());
    FindRequest request{"描述", {}, kMatchDescription};
    EXPECT_EQ(value.Find(request), 1);
    EXPECT_EQ(request.result.rfind("1MA公式全名", 0), 0u);
}

TEST_F(ExpressionRecordTest, LineAttributesReportTheKindOfTheirKeyword)
{
    Load({1, 2, 3, 4, 5, 6});
    SetDefaultDataSource(&source, 0);
    CExpression lines;
    ASSERT_EQ(lines.Compile("MA5:MA(C,5),COLORRED,DOT,STICK,3;"), 0);
    auto* line = static_cast<CExpValue*>(lines.GetVariables()->GetAt(0));
    ASSERT_NE(line, nullptr);
    CMapVariabile* attributes = line->GetAttributes();
    ASSERT_NE(attributes, nullptr);
    ASSERT_EQ(attributes->GetOrderCount(), 4);
    struct Case { double value; int kind; } expected[] = {
        {0x0000FF, 1}, // a colour
        {2, 2},        // a line style
        {1, -1},       // a drawing style carries no kind
        {3, -1},       // nor does a plain number
    };
    for (int j = 0; j < 4; ++j) {
        int kind = 99;
        EXPECT_DOUBLE_EQ(EvaluateLineAttribute(attributes->GetAt(j), &source, &kind), expected[j].value) << j;
        EXPECT_EQ(kind, expected[j].kind) << j;
    }
    int kind = 99;
    EXPECT_EQ(EvaluateLineAttribute(nullptr, &source, &kind), kNoValue);
    EXPECT_EQ(kind, -1);
    SetDefaultDataSource(nullptr, 0);
}

TEST_F(ExpressionRecordTest, SplitAtAPositionOverVisibleCharacters)
{
    struct Case { std::string text; int position; std::string head, rest; int reached; };
    const Case cases[] = {
        {"MA(C,\r\nN)", 4, "MA(C", ",N)", 4},
        {"中A", 1, "中", "A", 2}, // a double-byte character ends one byte beyond
        {"AB", 9, "AB", "", 2},
        {"A\tB", 1, "A", "B", 1},
    };
    for (const Case& c : cases) {
        int position = c.position;
        std::string rest;
        EXPECT_EQ(SplitAtPosition(c.text, position, &rest), c.head) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
        EXPECT_EQ(position, c.reached) << c.text;
    }
}

} // namespace
} // namespace formula::test
