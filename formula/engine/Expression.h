// One formula: its texts, kind, style, parameters, variables, output lines and compiled tree.
#pragma once

#include "formula/engine/DoubleValue.h"
#include "formula/engine/NodeElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

namespace formula {

class CMapVariabile;
class CValue;
class CExpValue;
class CKtDataSource;
struct ExpCalcContext;

// Style bits the parser uses.
inline constexpr uint32_t kStyleInWhileBody = 0x100;
inline constexpr uint32_t kStyleEndRead = 0x200;
inline constexpr uint32_t kStyleReferencePart = 0x4000000;
inline constexpr uint32_t kStyleDefault = 16;

// Where a resolved name was found.
enum NameKind : int {
    kNameNowhere = 0,
    kNameFormula = 1,
    kNameOutside = 2,
    kNameFunction = 3,
    kNameOwn = 4,
    kNameParam = 6,
};

// The engine's shared maps: every formula under its typed key, the host's outside variables and
// the system functions.
void SetSharedMaps(CMapVariabile* formulas, CMapVariabile* variables, CMapVariabile* functions);
CMapVariabile* SharedFormulaMap();
CMapVariabile* SharedVariableMap();
CMapVariabile* SharedFunctionMap();
// While one lives on a thread, the thread's expressions resolve names in their own variables
// and parameters only, never in the shared maps, which the user-interface thread may set or
// change meanwhile: for copies whose names were all found there (a screening's workers).
class OwnNamesOnly {
public:
    OwnNamesOnly();
    ~OwnNamesOnly();
    OwnNamesOnly(const OwnNamesOnly&) = delete;
    OwnNamesOnly& operator=(const OwnNamesOnly&) = delete;

private:
    bool m_was;
};

struct CLineProperty;
struct SeriesCache;
struct CFormulaDrawParam;
struct FormulaImportRecord;

inline constexpr uint32_t kStyleNotStored = 0x8000; // a formula value with it stores no formula

// The find scopes: name, description, notes, parameter wizard, source.
inline constexpr uint32_t kMatchName = 0x200;
inline constexpr uint32_t kMatchDescription = 0x400;
inline constexpr uint32_t kMatchNotes = 0x800;
inline constexpr uint32_t kMatchWizard = 0x1000;
inline constexpr uint32_t kMatchSource = 0x2000;

class CExpressionBase {
public:
    virtual ~CExpressionBase() = default;
    // Evaluates one node; the evaluator overrides it.
    virtual double EvaluateNode(nodElement* node, ExpCalcContext* frame) { return kNoValue; }
};

// The data source used when neither the frame nor the formula gives one, with its companion word.
void SetDefaultDataSource(CKtDataSource* source, uint32_t word);
CKtDataSource* GetDefaultDataSource();
// The number the last root evaluation of CalcLine gave.
double EngineScalar();
// The question a WHILE loop asks after too many iterations; true to go on. Without one the loop
// stops as on Cancel.
using WhileQuestionFn = bool (*)(const std::string& text);
void SetWhileQuestion(WhileQuestionFn ask);
// The question's text.
inline constexpr const char* kWhileQuestionText = "循环次数过多是否继续计算?";

class CExpression : public CExpressionBase {
public:
    CExpression() = default;
    // The shared maps given here are not used: names always resolve through the engine's.
    CExpression(CMapVariabile*, CMapVariabile*, CMapVariabile*) {}
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;
    ~CExpression() override;

    // Compiling: UTF-8 text (stored as GBK with two NULs), returns the error count.
    int Compile(const std::string& text);
    int Recompile();
    int Parse();
    bool IsCompiled() const { return m_tree || m_pos == -1; }

    // Resolves a name (UTF-8) by kind wanted (-1: every map but the formula map).
    CValue* ResolveName(const std::string& name, int& kind, int wanted);

    // Builds this formula from a reference to another with actual arguments (null: no list).
    void BuildFromReference(CExpression* parser, CExpression* referenced, NodeList* arguments);
    void AddParam(const std::string& name, CValue* value);

    uint32_t HasStyle(uint32_t bits) const { return m_style & bits; }
    void SetStyle(uint32_t bits) { m_style |= bits; }
    void ClearStyle(uint32_t bits) { m_style &= ~bits; }
    uint32_t GetStyle() const { return m_style; }
    int GetIconIndex() const { return (m_style & 1) ? 3 : 4; }

    CMapVariabile* GetParamMap() const;
    int GetParamCount() const;
    CMapVariabile* GetVariables() const { return m_variables; }
    CMapVariabile* GetOrderedOutputs() const { return m_orderedOutputs; }
    CExpression* GetParent() const { return m_parent; }
    void SetParent(CExpression* parent);

    nodElement* GetTree() const { return m_tree; }
    // -1 after a successful parse, else where parsing stopped.
    int GetErrorPos() const { return m_pos; }
    // The stored source: GBK bytes with the two NULs; and as UTF-8 without them.
    const std::string& SourceBytes() const { return m_source; }
    std::string GetSource() const;
    void SetSourceBytes(const std::string& gbk) { m_source = gbk; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    CKtDataSource** GetDataSourceLink() const { return m_dataSourceLink; }
    void SetDataSourceLink(CKtDataSource** link) { m_dataSourceLink = link; }
    // The code switch's source during its call, else the linked one; 0 without.
    CKtDataSource* GetDataSource() const
    {
        return m_callDataSource ? m_callDataSource : m_dataSourceLink ? *m_dataSourceLink : nullptr;
    }

    // Frees the tree and the own variable maps.
    void FreeCompiled();

    // The record in the class library's archive. Loading expects a fresh record and leaves it
    // uncompiled; a short or bad archive is left failed for the caller to check.
    void Serialize(plat::Archive& ar);
    // Copies another formula (nothing when it has no name); the name only into an unnamed one.
    void CopyFrom(const CExpression* other);
    // Fills the record from an imported formula (nothing without record or kind).
    void ImportRecord(const FormulaImportRecord* record);

    // Passwords are kept as salted one-way digests; an empty one means none.
    void SetPassword(const std::string& password);
    bool CheckPassword(const std::string& password) const;
    bool HasPassword() const { return !m_password.empty(); }
    // Takes another formula's stored digest as it is (a recompiled formula keeps its password);
    // anything that is no digest is refused.
    bool SetPasswordDigest(const std::string& digest);
    const std::string& GetPasswordDigest() const { return m_password; }

    // The prompt lines of the parameter dialog, in one array shared by every formula.
    const std::vector<std::string>& GetParamPrompts() const;
    // The values of the parameters of the formula the first variable refers to, as integers
    // joined by ","; the second form keeps the text in one library-wide string.
    void GetParamValuesText(std::string& out) const;
    const std::string& GetParamValuesText() const;
    // Appends one entry per output line; returns the array's count (0 without variables).
    int GetDrawParams(std::string& paramText, std::vector<std::unique_ptr<CFormulaDrawParam>>& params);
    // Searches the scopes in order until one matches and rebuilds the finder's line.
    bool MatchText(const std::string& search, uint32_t scope, std::string& line) const;

    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }
    const std::string& GetNotes() const { return m_notes; }
    void SetNotes(const std::string& text) { m_notes = text; }
    const std::string& GetWizard() const { return m_wizard; }
    void SetWizard(const std::string& text) { m_wizard = text; }
    const std::string& GetExtraText() const { return m_extra; }
    void SetExtraText(const std::string& text) { m_extra = text; }
    uint16_t GetDisabledPeriods() const { return m_disabledPeriods; }
    void SetDisabledPeriods(uint16_t bits) { m_disabledPeriods = bits; }
    uint16_t GetDefaultPeriod() const { return m_defaultPeriod; }
    void SetDefaultPeriod(uint16_t bit) { m_defaultPeriod = bit; }
    void SetStyleWord(uint32_t style) { m_style = style; }

    // Evaluation. A null frame asks for error reports.
    double EvaluateNode(nodElement* node, ExpCalcContext* frame) override { return Evaluate(node, frame); }
    double Evaluate(nodElement* node, ExpCalcContext* frame);
    // 0 with the root's value in out; -1 without tree.
    int CalcScalar(double& out, ExpCalcContext* frame);
    // Computes the formula into the line record (first bar, bar count as the caller gives them;
    // 0 and 0 size the record by the result). 1 on success, 0 otherwise.
    int CalcLine(CLineProperty* line, int firstBar, int barCount, ExpCalcContext* target, SeriesCache* cache);
    nodElement* GetRoot() const { return m_tree; }
    // Takes the tree as this formula's compiled one (the old tree is freed).
    void AdoptTree(nodElement* tree);
    // The index-th own variable (-1 the last), or null.
    CValue* GetVariableAt(int index) const;
    // The own variable under the upper-cased name, or null.
    CValue* FindVariable(const std::string& name) const;
    // What a code switch lends to the calls beneath it (null clears it).
    void SetCallDataSource(CKtDataSource* source) { m_callDataSource = source; }
    // Whether a line of this formula (the parent of its lines) was computed as a price shifted
    // (FieldShift): only then do the chains look for such lines among the names they read.
    bool HasShiftedLines() const { return m_shiftedLines; }
    void NoteShiftedLine() { m_shiftedLines = true; }

private:
    // Back to the state loading, copying and import start from: nothing compiled, no parameters.
    void ClearCompiledState();

    // Recursive descent, lowest precedence first.
    nodElement* ParseStatements();
    nodElement* ParseList();
    nodElement* ParseAssign();
    nodElement* ParseOr();
    nodElement* ParseAnd();
    nodElement* ParseComparison();
    nodElement* ParseSum();
    nodElement* ParseTerm();
    nodElement* ParsePower();
    nodElement* ParseNot();
    nodElement* ParseSigned();
    nodElement* ParsePrimary();
    nodElement* ParseNumber();
    nodElement* ParseName();
    nodElement* ParseQuotedReference();
    nodElement* ParseTextConstant();
    nodElement* ParseBeginBlock();
    nodElement* ResolveToNode(const std::string& written, int nameStart, int nameEnd, int wanted,
                              const std::string& lineName, const std::string& code, const std::string& period,
                              bool formulaFallback);
    nodElement* MakeFormulaReference(CExpValue* found, const std::string& lineName, const std::string& code,
                                     const std::string& period);
    nodElement* MakeFunctionCall(CValue* found, const std::string& written, const std::string& code);
    nodElement* ParseCallArguments();
    // One left-associative binary level: operands from next, joined by the operators of the table.
    struct BinaryOperator;
    nodElement* ParseBinaryLevel(nodElement* (CExpression::*next)(), const BinaryOperator* operators, int count);

    bool Failed() const;
    nodElement* NewNode(uint8_t code);
    bool IsOpenDefinition(const nodElement* node) const;
    nodElement* Binary(uint8_t code, nodElement* left, nodElement* right);
    void Skip();
    int TextLength() const;
    void RecordError(int code, int start, int end, const std::string& name = {}, const std::string& detail = {});
    void Define(nodElement* node);
    void MarkDefaultLine(nodElement* statement);
    // Takes ownership of the value, deleting it when it cannot be registered.
    void RegisterValue(const std::string& name, CValue* value);
    CExpression* MakeSubFormula(nodElement* tree);

    CMapVariabile* m_orderedOutputs = nullptr;
    CMapVariabile* m_variables = nullptr;
    CMapVariabile* m_params = nullptr;
    CMapVariabile* m_parentVariables = nullptr;
    CMapVariabile* m_parentParams = nullptr;
    CExpression* m_parent = nullptr;
    std::string m_source;
    int m_pos = 0;
    bool m_parsing = false; // guards against a formula that references itself
    int m_depth = 0;
    int m_nodeCount = 0;
    nodElement* m_tree = nullptr;
    std::string m_name;
    std::string m_description;
    std::string m_notes;
    std::string m_wizard;
    std::string m_password; // a digest, never the text
    std::string m_extra;
    uint16_t m_disabledPeriods = 0;
    uint16_t m_defaultPeriod = 0x040;
    uint8_t m_kind = 0;
    uint32_t m_style = kStyleDefault;
    CKtDataSource** m_dataSourceLink = nullptr;
    CKtDataSource* m_callDataSource = nullptr;
    bool m_shiftedLines = false;
};

// Makes an empty record; "CExpression" is registered with the class registry to call it.
CExpression* CExpression_CreateObject();

// Cuts a formula text at a position counted in its code-page bytes over the visible characters
// (double-byte characters, letters, digits and the usual punctuation; control bytes are dropped).
// Returns the part before it; position becomes the length reached, rest gets what follows.
std::string SplitAtPosition(const std::string& text, int& position, std::string* rest = nullptr);

} // namespace formula
