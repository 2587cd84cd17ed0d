// One formula: its texts, kind, style, parameters, variables, output lines and compiled tree.
#pragma once

#include "formula/engine/DoubleValue.h"
#include "formula/engine/NodeElement.h"

#include <cstdint>
#include <string>

namespace formula {

class CMapVariabile;
class CValue;
class CExpValue;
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

class CExpressionBase {
public:
    virtual ~CExpressionBase() = default;
    // Evaluates one node; the evaluator overrides it.
    virtual double EvaluateNode(nodElement* node, ExpCalcContext* frame) { return kNoValue; }
};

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
    BarDataSourceBase** GetDataSourceLink() const { return m_dataSourceLink; }
    void SetDataSourceLink(BarDataSourceBase** link) { m_dataSourceLink = link; }
    BarDataSourceBase* GetDataSource() const { return m_dataSourceLink ? *m_dataSourceLink : nullptr; }

    // Frees the tree and the own variable maps.
    void FreeCompiled();

private:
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
    uint16_t m_disabledPeriods = 0;
    uint16_t m_defaultPeriod = 0x040;
    uint8_t m_kind = 0;
    uint32_t m_style = kStyleDefault;
    BarDataSourceBase** m_dataSourceLink = nullptr;
};

} // namespace formula
