// The recursive-descent parser of CExpression: formula text in place into an expression tree.
#include "formula/engine/Expression.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/EngineErrors.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/GbkText.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/MapVariabile.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

namespace formula {

namespace {

// Nesting and size limits keep a hostile text from exhausting the stack of the recursive
// parser and of the tree walks after it.
inline constexpr int kMaxDepth = 200;
inline constexpr int kMaxNodes = 20000;

struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

std::string LookupKeyGbk(const std::string& gbk) { return UpperAscii(FoldNameText(gbk)); }

// Moves past blanks only (no comments), for a look at the next character.
int PeekPastBlanks(const std::string& s, int pos)
{
    while (const int blank = BlankLength(s, pos))
        pos += blank;
    return pos;
}

int MathCode(const std::string& upper)
{
    static const struct { const char* name; int code; } kMath[] = {
        {"SIN", kNodeSin}, {"COS", kNodeCos}, {"EXP", kNodeExp}, {"SQRT", kNodeSqrt},
        {"LOGX", kNodeLogx}, {"TG", kNodeTg}, {"CTG", kNodeCtg}, {"ASIN", kNodeAsin},
        {"ACOS", kNodeAcos}, {"ATG", kNodeAtg}, {"ATAN", kNodeAtg},
    };
    for (const auto& m : kMath)
        if (upper == m.name)
            return m.code;
    return 0;
}

// Operator matchers of the binary levels: the bytes of the operator at pos, 0 where there is none.
template <int (*Test)(const std::string&, int&)>
int Token(const std::string& s, int pos, uint8_t&)
{
    return Test(s, pos);
}

int CaretOperator(const std::string& s, int pos, uint8_t&) { return ByteAt(s, pos) == '^' ? 1 : 0; }

// "||" (either bar full-width), or the word.
int OrOperator(const std::string& s, int pos, uint8_t&)
{
    int p = pos;
    const int match = ScanOr(s, p);
    if (!match)
        return 0;
    if (match == 1) {
        int q = p;
        const int len = IsBar(s, q);
        p += len ? len : 1;
    }
    return p - pos;
}

// "&&", or the word.
int AndOperator(const std::string& s, int pos, uint8_t&)
{
    int p = pos;
    const int match = ScanAnd(s, p);
    if (!match)
        return 0;
    return (match == 1 ? p + 1 : p) - pos;
}

// The relations and the node each makes: "<>" and "!=" are not equal, "==" and "=>" are equal,
// ">>" is greater and a lone "!" is a bad operator.
int RelationOperator(const std::string& s, int pos, uint8_t& code)
{
    int p = pos;
    auto second = [&](int (*test)(const std::string&, int&)) {
        int q = p;
        const int len = test(s, q);
        if (len)
            p += len;
        return len != 0;
    };
    if (const int len = IsLess(s, p)) {
        p = pos + len;
        code = second(IsEqual) ? kNodeLessEqual : second(IsGreater) ? kNodeNotEqual : kNodeLess;
    } else if (const int len = IsGreater(s, p)) {
        p = pos + len;
        code = second(IsEqual) ? kNodeGreaterEqual : (second(IsGreater), kNodeGreater);
    } else if (const int len = IsEqual(s, p)) {
        p = pos + len;
        if (!second(IsEqual))
            second(IsGreater);
        code = kNodeEqual;
    } else if (const int len = IsBang(s, p)) {
        p = pos + len;
        code = second(IsEqual) ? kNodeNotEqual : kNodeBadOperator;
    } else {
        return 0;
    }
    return p - pos;
}

// Position of the first closing quote from pos on (closeLen: its bytes), or of the end of the text
// (closeLen 0); a double-byte character is stepped over whole.
int ScanToQuote(const std::string& s, int pos, int (*quote)(const std::string&, int&), int& closeLen)
{
    closeLen = 0;
    while (!AtEnd(s, pos)) {
        int q = pos;
        if ((closeLen = quote(s, q)))
            return pos;
        pos += ByteAt(s, pos) >= 0x80 ? 2 : 1;
    }
    return pos;
}

std::string Format2(const char* fmt, const std::string& a, const std::string& b)
{
    std::string out;
    int n = 0;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += n++ == 0 ? a : b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

DataSourceCodeBlock CodeBlockFor(const std::string& code, uint16_t firstWord)
{
    DataSourceCodeBlock block{};
    block[0] = static_cast<uint8_t>(firstWord & 0xFF);
    block[1] = static_cast<uint8_t>(firstWord >> 8);
    for (size_t i = 0; i < 6 && i < code.size(); ++i)
        block[22 + i] = static_cast<uint8_t>(code[i]);
    return block;
}

nodElement* MakeDataSourceNode(const std::string& codeText, uint16_t firstWord)
{
    auto* node = new nodElement;
    node->code = kNodeDataSource;
    node->SetNameText(codeText);
    auto* holder = new DataSourceHolder;
    const DataSourceCodeBlock block = CodeBlockFor(ToGbk(codeText), firstWord);
    holder->source = std::make_unique<CKtDataSource>(&block, kDataSourceReferenceFlags);
    node->data = holder;
    node->flags |= kNodeOwnsDataSource;
    return node;
}

} // namespace

// ---- small helpers ----

bool CExpression::Failed() const { return GetErrorCount() > 0; }

void CExpression::Skip() { SkipBlanks(m_source, m_pos); }

int CExpression::TextLength() const
{
    int n = static_cast<int>(m_source.size());
    while (n > 0 && m_source[n - 1] == '\0')
        --n;
    return n;
}

void CExpression::RecordError(int code, int start, int end, const std::string& name, const std::string& detail)
{
    AddCompileError(new nodErrorInfo(code, start, end, name, detail));
}

nodElement* CExpression::NewNode(uint8_t code)
{
    auto* node = new nodElement;
    node->code = code;
    ++m_nodeCount;
    return node;
}

nodElement* CExpression::Binary(uint8_t code, nodElement* left, nodElement* right)
{
    nodElement* node = NewNode(code);
    node->left = left;
    node->right = right;
    return node;
}

bool CExpression::IsOpenDefinition(const nodElement* node) const
{
    return node && (node->code == kNodeAssign || node->code == kNodeDefineLine) && !node->right;
}

// ---- compiling ----

int CExpression::Compile(const std::string& text)
{
    ClearErrors();
    m_source = ToGbk(text);
    m_source.push_back('\0');
    m_source.push_back('\0');
    Parse();
    return GetErrorCount();
}

int CExpression::Recompile()
{
    ClearErrors();
    Parse();
    return GetErrorCount();
}

int CExpression::Parse()
{
    if (m_source.empty())
        return 0;
    if (m_parsing)
        return m_pos;
    m_parsing = true;
    FreeCompiled();
    ClearStyle(kStyleEndRead | kStyleInWhileBody);
    m_pos = 0;
    m_depth = 0;
    m_nodeCount = 0;
    m_tree = ParseStatements();
    if (!Failed())
        Skip();
    m_parsing = false;
    if (Failed()) {
        FreeCompiled();
        return m_pos;
    }
    const int length = TextLength();
    if (!AtEnd(m_source, m_pos)) {
        RecordError(kErrUnknownCharacter, m_pos, length, FromGbk(m_source.substr(m_pos, length - m_pos)));
        FreeCompiled();
        return m_pos;
    }
    if (m_tree) {
        if (!m_variables && m_tree->code != kNodeSequence)
            MarkDefaultLine(m_tree);
        else if (m_tree->code == kNodeSequence)
            MarkDefaultLine(m_tree->right); // the last statement, written without ";"
        m_pos = -1;
        return -1;
    }
    RecordError(kErrNeedExpression, m_pos, length,
                m_pos < length ? FromGbk(m_source.substr(m_pos, length - m_pos)) : std::string());
    return m_pos;
}

// ---- registration of lines and variables ----

CExpression* CExpression::MakeSubFormula(nodElement* tree)
{
    auto* sub = new CExpression();
    sub->m_tree = tree;
    sub->m_pos = -1;
    sub->m_kind = m_kind;
    sub->m_dataSourceLink = m_dataSourceLink;
    sub->SetParent(this);
    return sub;
}

void CExpression::RegisterValue(const std::string& name, CValue* value)
{
    const std::string key = name.empty() ? std::string() : NameKey(name);
    if (key.empty() || !value) {
        delete value; // nothing can own it
        return;
    }
    if (HasStyle(kStyleInWhileBody)) {
        if (!m_orderedOutputs)
            m_orderedOutputs = new CMapVariabile();
        m_orderedOutputs->Add(key, value);
        if (!m_variables)
            m_variables = new CMapVariabile();
        m_variables->SetAt(key, value);
        return;
    }
    if (!m_variables)
        m_variables = new CMapVariabile();
    m_variables->Add(key, value);
}

void CExpression::Define(nodElement* node)
{
    const std::string& name = node->NameText();
    if (node->code == kNodeDefineLine) {
        int kind = kNameNowhere;
        ResolveName(name, kind, -1);
        if (kind != kNameNowhere) {
            RecordError(kErrNameExists, StatementStart(m_source, m_pos), m_pos, name);
            return;
        }
    }
    nodElement* tree = CopyTree(node->right);
    if (!tree) {
        RecordError(kErrCopyFailed, StatementStart(m_source, m_pos), m_pos, name);
        return;
    }
    auto* value = new CExpValue();
    CExpression* sub = MakeSubFormula(tree);
    sub->SetName(name);
    value->SetFormula(sub);
    if (node->code == kNodeDefineLine)
        value->AddFlags(kValueOutputLine);
    RegisterValue(name, value);
}

void CExpression::MarkDefaultLine(nodElement* statement)
{
    if (!statement)
        return;
    static const uint8_t kDefinitions[] = {kNodeAssign, kNodeDefineLine};
    if (ContainsCode(statement, kDefinitions, 2) && !HasStyle(kStyleEndRead))
        return;
    auto* value = new CExpValue();
    value->SetFormula(MakeSubFormula(CopyTree(statement)));
    value->AddFlags(kValueOutputLine | kValueUnnamedLine);
    const std::string name = NameKey(MakeUniqueName(m_variables, {}, "DEFAULTDRAWLINE"));
    value->Formula()->SetName(name);
    RegisterValue(name, value);
}

// ---- statement and expression levels ----

nodElement* CExpression::ParseStatements()
{
    if (Failed())
        return nullptr;
    if (HasStyle(kStyleEndRead)) {
        ClearStyle(kStyleEndRead);
        return nullptr;
    }
    nodElement* left = ParseList();
    for (;;) {
        if (Failed()) {
            FreeNodeTree(left);
            return nullptr;
        }
        if (HasStyle(kStyleEndRead)) {
            ClearStyle(kStyleEndRead);
            return left;
        }
        Skip();
        if (Failed()) {
            FreeNodeTree(left);
            return nullptr;
        }
        int p = m_pos;
        bool endWord = false;
        if (!IsSemicolon(m_source, p)) {
            // END closes a BEGIN block after a statement without ";" too.
            if (!IsNameStart(m_source, m_pos))
                return left;
            const int end = ScanNameEnd(m_source, m_pos);
            if (LookupKeyGbk(m_source.substr(m_pos, end - m_pos)) != "END")
                return left;
            p = end - 1;
            endWord = true;
        }
        m_pos = p + 1;
        // Every statement finished by ";" becomes a line of its own unless it defines one.
        nodElement* last = left && left->code == kNodeSequence ? left->right : left;
        MarkDefaultLine(last);
        // The define pass attaches the drawing attributes written after commas to their line.
        if (last && last->code == kNodeList) {
            ExpCalcContext definePass(kFrameReportErrors | kFrameDefinePass);
            Evaluate(last, &definePass);
        }
        if (endWord)
            return left;
        nodElement* next = ParseList();
        if (Failed()) {
            FreeNodeTree(left);
            FreeNodeTree(next);
            return nullptr;
        }
        left = Binary(kNodeSequence, left, next);
        if (!next) {
            if (HasStyle(kStyleEndRead))
                ClearStyle(kStyleEndRead);
            return left;
        }
    }
}

struct CExpression::BinaryOperator {
    // Bytes of the operator at pos, 0 where it is not there; may choose the node code itself.
    int (*match)(const std::string& s, int pos, uint8_t& code);
    uint8_t code;
    int error; // recorded when no operand follows the operator
};

nodElement* CExpression::ParseBinaryLevel(nodElement* (CExpression::*next)(), const BinaryOperator* operators,
                                          int count)
{
    if (Failed())
        return nullptr;
    nodElement* left = (this->*next)();
    if (!left)
        return nullptr;
    for (;;) {
        // "name:" and "name:=" wait for their right side at the assignment level.
        if (IsOpenDefinition(left))
            return left;
        Skip();
        if (Failed())
            break;
        const BinaryOperator* op = nullptr;
        uint8_t code = 0;
        int len = 0;
        for (int i = 0; i < count && !len; ++i) {
            op = &operators[i];
            code = op->code;
            len = op->match(m_source, m_pos, code);
        }
        if (!len)
            return left;
        m_pos += len;
        nodElement* right = (this->*next)();
        if (!right) {
            if (!Failed())
                RecordError(op->error, m_pos, TextLength());
            break;
        }
        left = Binary(code, left, right);
    }
    FreeNodeTree(left);
    return nullptr;
}

nodElement* CExpression::ParseList()
{
    static const BinaryOperator kOperators[] = {{Token<IsComma>, kNodeList, kErrAfterComma}};
    return ParseBinaryLevel(&CExpression::ParseAssign, kOperators, 1);
}

nodElement* CExpression::ParseAssign()
{
    if (Failed())
        return nullptr;
    nodElement* node = ParseOr();
    if (!node || !IsOpenDefinition(node))
        return node;
    const int errorCode = node->code == kNodeDefineLine ? kErrAfterColon : kErrAfterAssign;
    nodElement* right = ParseOr();
    if (!right || IsOpenDefinition(right)) {
        if (!Failed())
            RecordError(errorCode, m_pos, TextLength());
        FreeNodeTree(right);
        FreeNodeTree(node);
        return nullptr;
    }
    node->right = right;
    node->flags |= kNodeDefining;
    Define(node);
    node->flags &= ~kNodeDefining;
    if (Failed()) {
        FreeNodeTree(node);
        return nullptr;
    }
    return node;
}


nodElement* CExpression::ParseOr()
{
    static const BinaryOperator kOperators[] = {{OrOperator, kNodeOr, kErrAfterOr}};
    return ParseBinaryLevel(&CExpression::ParseAnd, kOperators, 1);
}

nodElement* CExpression::ParseAnd()
{
    static const BinaryOperator kOperators[] = {{AndOperator, kNodeAnd, kErrAfterAnd}};
    return ParseBinaryLevel(&CExpression::ParseComparison, kOperators, 1);
}

nodElement* CExpression::ParseComparison()
{
    static const BinaryOperator kOperators[] = {{RelationOperator, 0, kErrAfterRelation}};
    return ParseBinaryLevel(&CExpression::ParseSum, kOperators, 1);
}

nodElement* CExpression::ParseSum()
{
    static const BinaryOperator kOperators[] = {
        {Token<IsPlus>, kNodeAdd, kErrAfterPlus},
        {Token<IsMinus>, kNodeSub, kErrAfterMinus},
    };
    return ParseBinaryLevel(&CExpression::ParseTerm, kOperators, 2);
}

nodElement* CExpression::ParseTerm()
{
    static const BinaryOperator kOperators[] = {
        {Token<IsStar>, kNodeMul, kErrAfterStar},
        {Token<IsSlash>, kNodeDiv, kErrAfterSlash},
    };
    return ParseBinaryLevel(&CExpression::ParsePower, kOperators, 2);
}

// Left-associative like the others: 2^3^2 is (2^3)^2.
nodElement* CExpression::ParsePower()
{
    static const BinaryOperator kOperators[] = {{CaretOperator, kNodePow, kErrAfterPower}};
    return ParseBinaryLevel(&CExpression::ParseNot, kOperators, 1);
}

nodElement* CExpression::ParseNot()
{
    if (Failed())
        return nullptr;
    Skip();
    if (Failed() || ByteAt(m_source, m_pos) != '!')
        return ParseSigned();
    m_pos += 1;
    DepthGuard guard(m_depth);
    if (m_depth > kMaxDepth) {
        RecordError(kErrUnknown, m_pos, TextLength());
        return nullptr;
    }
    nodElement* operand = ParseNot();
    if (!operand) {
        if (!Failed())
            RecordError(kErrAfterNot, m_pos, TextLength());
        return nullptr;
    }
    return Binary(kNodeNot, nullptr, operand);
}

nodElement* CExpression::ParseSigned()
{
    if (Failed())
        return nullptr;
    Skip();
    if (Failed())
        return nullptr;
    DepthGuard guard(m_depth);
    if (m_depth > kMaxDepth || m_nodeCount > kMaxNodes) {
        RecordError(kErrUnknown, m_pos, TextLength());
        return nullptr;
    }
    const std::string& s = m_source;
    int p = m_pos;
    // In an operand position a minus can only be a sign; it binds to the power expression after
    // it, so -1+2 is 1 and -2^2 is -4.
    if (const int len = IsMinus(s, p)) {
        m_pos += len;
        nodElement* operand = ParsePower();
        if (!operand) {
            if (!Failed())
                RecordError(kErrAfterMinus, m_pos, TextLength());
            return nullptr;
        }
        nodElement* minusOne = NewNode(kNodeConst);
        minusOne->number = -1.0;
        return Binary(kNodeMul, minusOne, operand);
    }
    p = m_pos;
    if (const int len = IsOpenParen(s, p)) {
        m_pos += len;
        nodElement* inner = ParseList();
        if (Failed()) {
            FreeNodeTree(inner);
            return nullptr;
        }
        Skip();
        int q = m_pos;
        const int closeLen = Failed() ? 0 : IsCloseParen(s, q);
        if (!inner || !closeLen) {
            FreeNodeTree(inner);
            if (!Failed())
                RecordError(kErrCloseParen, m_pos, TextLength());
            return nullptr;
        }
        m_pos += closeLen;
        return inner;
    }
    p = m_pos;
    if (const int len = IsBar(s, p)) {
        int q = m_pos + len;
        if (!IsBar(s, q)) {
            m_pos += len;
            nodElement* inner = ParseList();
            if (!inner) {
                if (!Failed())
                    RecordError(kErrAbsLeft, m_pos, TextLength());
                return nullptr;
            }
            Skip();
            int r = m_pos;
            const int closeLen = Failed() ? 0 : IsBar(s, r);
            if (!closeLen) {
                FreeNodeTree(inner);
                if (!Failed())
                    RecordError(kErrAbsRight, m_pos, TextLength());
                return nullptr;
            }
            m_pos += closeLen;
            nodElement* node = NewNode(kNodeAbs);
            node->left = inner;
            return node;
        }
    }
    return ParsePrimary();
}

// ---- primaries ----

nodElement* CExpression::ParsePrimary()
{
    if (Failed())
        return nullptr;
    Skip();
    if (Failed() || AtEnd(m_source, m_pos))
        return nullptr;
    const unsigned char c = ByteAt(m_source, m_pos);
    if (std::isdigit(c) || IsNumberStart(m_source, m_pos))
        return ParseNumber();
    int p = m_pos;
    if (IsDoubleQuote(m_source, p))
        return ParseQuotedReference();
    p = m_pos;
    if (IsSingleQuote(m_source, p))
        return ParseTextConstant();
    if (IsNameStart(m_source, m_pos))
        return ParseName();
    return nullptr;
}

nodElement* CExpression::ParseNumber()
{
    const int start = m_pos;
    const int end = ScanNumberEnd(m_source, start);
    const std::string written = m_source.substr(start, end - start);
    const std::string folded = FoldNumberText(written);
    m_pos = end;
    int q = PeekPastBlanks(m_source, m_pos);
    if (IsColon(m_source, q)) {
        const std::string text = FromGbk(written);
        RecordError(kErrFunctionArguments, start, TextLength(),
                    Format2("\" %s \"为非法字符! (\" %s \"前面必须有字母)", text, text));
        return nullptr;
    }
    double value = 0.0;
    std::from_chars(folded.data(), folded.data() + folded.size(), value);
    nodElement* node = NewNode(kNodeConst);
    node->number = value;
    return node;
}

nodElement* CExpression::ParseTextConstant()
{
    const int start = m_pos;
    int p = m_pos;
    const int textStart = m_pos + IsSingleQuote(m_source, p);
    int closeLen = 0;
    const int i = ScanToQuote(m_source, textStart, IsSingleQuote, closeLen);
    if (!closeLen) {
        RecordError(kErrMissingQuote, start, i);
        m_pos = i;
        return nullptr;
    }
    nodElement* node = NewNode(kNodeName);
    node->SetNameText(FromGbk(m_source.substr(textStart, i - textStart)));
    node->flags |= kNodeStringLiteral;
    m_pos = i + closeLen;
    return node;
}

nodElement* CExpression::ParseName()
{
    const int start = m_pos;
    const int end = ScanNameEnd(m_source, start);
    const std::string writtenGbk = m_source.substr(start, end - start);
    const std::string upperGbk = LookupKeyGbk(writtenGbk);
    static const std::string kOrWord = ToGbk("或"), kAndWord = ToGbk("并且");
    if (upperGbk == "AND" || upperGbk == "OR" || upperGbk == kOrWord || upperGbk == kAndWord) {
        m_pos = start;
        return nullptr;
    }
    m_pos = end;
    if (upperGbk == "END") {
        SetStyle(kStyleEndRead);
        Skip();
        return nullptr;
    }
    const std::string written = FromGbk(writtenGbk);
    int q = PeekPastBlanks(m_source, m_pos);
    int probe = q;
    if (const int colonLen = IsColon(m_source, probe)) {
        q += colonLen;
        int r = q;
        uint8_t code = kNodeDefineLine;
        if (const int eqLen = IsEqual(m_source, r)) {
            code = kNodeAssign;
            q += eqLen;
        }
        m_pos = q;
        nodElement* nameNode = NewNode(kNodeName);
        nameNode->SetNameText(written);
        nodElement* node = NewNode(code);
        node->SetNameText(written);
        node->left = nameNode;
        return node;
    }
    if (const int math = MathCode(upperGbk)) {
        nodElement* operand = ParseSigned();
        if (!operand) {
            if (!Failed())
                RecordError(kErrFunctionArguments, start, end, written);
            return nullptr;
        }
        nodElement* node = NewNode(static_cast<uint8_t>(math));
        node->left = operand;
        return node;
    }
    return ResolveToNode(written, start, end, -1, {}, {}, {}, false);
}

nodElement* CExpression::ParseQuotedReference()
{
    const int start = m_pos;
    int p = m_pos;
    const int openLen = IsDoubleQuote(m_source, p);
    const int contentStart = m_pos + openLen;
    int closeLen = 0;
    const int i = ScanToQuote(m_source, contentStart, IsDoubleQuote, closeLen);
    if (!closeLen) {
        RecordError(kErrMissingQuote, start, i);
        m_pos = i;
        return nullptr;
    }
    const int contentEnd = i;
    m_pos = i + closeLen;

    // Items with the separator that follows each: '.', '$', '#' or none for the last.
    struct Item { std::string text; char sep; };
    std::vector<Item> items;
    std::string current;
    for (int k = contentStart; k < contentEnd;) {
        int q = k;
        char sep = 0;
        int len = 0;
        if ((len = IsPeriod(m_source, q)))
            sep = '.';
        else if (q = k, (len = IsDollar(m_source, q)))
            sep = '$';
        else if (q = k, (len = IsHash(m_source, q)))
            sep = '#';
        if (sep) {
            items.push_back({current, sep});
            current.clear();
            k += len;
            continue;
        }
        const int charLen = ByteAt(m_source, k) >= 0x80 && k + 1 < contentEnd ? 2 : 1;
        current += m_source.substr(k, charLen);
        k += charLen;
    }
    items.push_back({current, 0});

    int kindWord = 0;
    bool function = false, periodNext = false, periodGiven = false;
    std::string formulaName, lineName, code, period;
    for (const Item& item : items) {
        const std::string norm = FromGbk(NormalizeItem(item.text));
        if (periodNext) {
            period = norm;
            periodNext = false;
            continue;
        }
        switch (item.sep) {
        case '.':
            if (norm == "TECH")
                kindWord = kKindTech;
            else if (norm == "SYSTEM")
                kindWord = kKindSystem;
            else if (norm == "EXPLORER")
                kindWord = kKindExplorer;
            else if (norm == "KCOLOR")
                kindWord = kKindKColor;
            else if (norm == "FUN")
                function = true;
            else if (formulaName.empty())
                formulaName = norm;
            else
                lineName = norm;
            break;
        case '$':
            code = norm;
            break;
        case '#':
            (formulaName.empty() ? formulaName : lineName) = norm;
            periodNext = periodGiven = true;
            break;
        default:
            if (formulaName.empty())
                formulaName = norm;
            else if (lineName.empty())
                lineName = norm;
            else
                code = norm;
            break;
        }
    }
    if (periodGiven && !IsPeriodName(period)) {
        RecordError(kErrPeriod, start, m_pos, period);
        return nullptr;
    }
    int wanted;
    if (function || (!code.empty() && kindWord == 0))
        wanted = -1;
    else if (periodGiven || (!code.empty() && kindWord != 0))
        wanted = kKindTech;
    else
        wanted = kindWord ? kindWord : kKindTech;
    // A code without kind word names a system function or outside value first; when nothing of
    // that name exists it names an indicator, so "600000$MACD.DIF" reaches the formula MACD.
    const bool fallback = !function && !code.empty() && kindWord == 0;
    return ResolveToNode(formulaName, start, m_pos, wanted, lineName, code, period, fallback);
}

nodElement* CExpression::ResolveToNode(const std::string& written, int nameStart, int nameEnd, int wanted,
                                       const std::string& lineName, const std::string& code,
                                       const std::string& period, bool formulaFallback)
{
    int kind = kNameNowhere;
    CValue* found = ResolveName(written, kind, wanted);
    if (!found && formulaFallback)
        found = ResolveName(written, kind, kKindTech);
    switch (kind) {
    case kNameFormula:
        if (!found->HasFlags(kValueFormula) || found->HasFlags(kValueCombinedCondition)) {
            RecordError(kErrReference, nameStart, nameEnd, written);
            return nullptr;
        }
        return MakeFormulaReference(static_cast<CExpValue*>(found), lineName, code, period);
    case kNameFunction:
        return MakeFunctionCall(found, written, code);
    case kNameOutside:
    case kNameOwn:
    case kNameParam: {
        nodElement* node = NewNode(kNodeName);
        node->SetNameText(NameKey(written));
        return node;
    }
    default:
        RecordError(kErrNoVariable, nameStart, nameEnd, written);
        return nullptr;
    }
}

nodElement* CExpression::ParseCallArguments()
{
    Skip();
    if (Failed())
        return nullptr;
    int p = m_pos;
    const int len = IsOpenParen(m_source, p);
    if (!len)
        return nullptr;
    const int q = PeekPastBlanks(m_source, m_pos + len);
    int probe = q;
    if (const int closeLen = IsCloseParen(m_source, probe)) {
        m_pos = q + closeLen; // an empty argument list
        return nullptr;
    }
    return ParseSigned();
}

nodElement* CExpression::MakeFunctionCall(CValue* found, const std::string& written, const std::string& code)
{
    auto* function = static_cast<CFunExpresion*>(found);
    const int start = m_pos;
    nodElement* argument = ParseCallArguments();
    if (Failed()) {
        FreeNodeTree(argument);
        return nullptr;
    }
    auto* param = new FunctionParam;
    param->function = function;
    CollectCallArguments(function, argument, param->arguments);
    if (!CheckArgumentCount(function, argument, &param->arguments)) {
        RecordError(kErrFunctionArguments, start, TextLength(),
                    Format2("\" %s \"函数参数错误! %s", written, function->GetExplain()));
        delete param;
        FreeNodeTree(argument);
        return nullptr;
    }
    const std::string upper = NameKey(written);
    nodElement* call = NewNode(kNodeCall);
    call->left = argument;
    call->data = param;
    call->flags |= kNodeOwnsParam;
    call->SetNameText(upper);

    if (upper == "WHILE") {
        SetStyle(kStyleInWhileBody);
        MarkDefaultLine(call);
        nodElement* body = ParseBeginBlock();
        ClearStyle(kStyleInWhileBody);
        if (Failed()) {
            FreeNodeTree(call);
            FreeNodeTree(body);
            return nullptr;
        }
        nodElement* inner = Binary(kNodeWhile, call, body);
        inner->SetNameText(upper);
        nodElement* outer = NewNode(kNodeWhile);
        outer->left = inner;
        outer->SetNameText(upper);
        outer->data = new WhileRecord(m_orderedOutputs, m_variables);
        outer->flags |= kNodeOwnsWhile;
        return outer;
    }

    if (code.empty())
        return call;
    // A call on another instrument's bars: the data-source node holds the call on its right. Its
    // left is a copy of the arguments, so each node of the tree has exactly one owner.
    nodElement* source = MakeDataSourceNode(code, kDataSourceCodeRequest);
    ++m_nodeCount;
    source->left = CopyTree(argument);
    source->right = call;
    return source;
}

nodElement* CExpression::MakeFormulaReference(CExpValue* found, const std::string& lineName,
                                              const std::string& code, const std::string& period)
{
    const int start = m_pos;
    CExpression* referenced = found->GetExpression();
    const std::string name = referenced ? referenced->GetName() : found->GetName();
    if (referenced && !referenced->IsCompiled() && !referenced->m_parsing)
        referenced->Parse();
    if (Failed() || !referenced || !referenced->IsCompiled() || referenced->m_parsing) {
        RecordError(kErrReference, start, TextLength(), name,
                        Format2("公式\" %s \"里有错误,具体到\" %s \"查看! ", name, name));
        return nullptr;
    }
    if (!lineName.empty()) {
        CValue* line = nullptr;
        const std::string key = NameKey(lineName);
        if (!referenced->m_variables || !referenced->m_variables->Lookup(key, line)) {
            RecordError(kErrReference, start, TextLength(), lineName,
                        Format2("公式\" %s \"里无\" %s \"变量! ", name, lineName));
            return nullptr;
        }
    }
    nodElement* argument = ParseCallArguments();
    if (Failed()) {
        FreeNodeTree(argument);
        return nullptr;
    }
    NodeList arguments;
    if (argument && referenced->GetParamCount() > 0)
        FlattenArguments(argument, arguments);

    auto* record = new FormulaReference;
    record->lineName = NameKey(lineName);
    record->arguments = &arguments;
    auto* copy = new CExpression();
    copy->SetName(name);
    copy->BuildFromReference(this, referenced, argument ? &arguments : nullptr);
    copy->Parse();
    record->arguments = nullptr;
    if (Failed() || !copy->IsCompiled()) {
        delete copy;
        delete record;
        FreeNodeTree(argument);
        RecordError(kErrReference, start, TextLength(), name, " 公式引用失败! ");
        return nullptr;
    }
    auto* value = new CExpValue();
    value->SetFormula(copy);
    record->value = value;

    nodElement* node = NewNode(kNodeReference);
    node->left = argument;
    node->data = record;
    node->flags |= kNodeOwnsReference;
    node->SetNameText(name);
    const std::string& switchText = !code.empty() ? code : period;
    if (!switchText.empty()) {
        node->right = MakeDataSourceNode(switchText, 0);
        ++m_nodeCount;
    }
    return node;
}

nodElement* CExpression::ParseBeginBlock()
{
    Skip();
    if (Failed())
        return nullptr;
    const int start = m_pos;
    if (IsNameStart(m_source, m_pos)) {
        const int end = ScanNameEnd(m_source, m_pos);
        if (LookupKeyGbk(m_source.substr(start, end - start)) == "BEGIN") {
            m_pos = end;
            return ParseStatements();
        }
    }
    RecordError(kErrReference, start, TextLength());
    return nullptr;
}

} // namespace formula
