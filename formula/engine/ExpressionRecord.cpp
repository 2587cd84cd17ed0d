// The formula record: its archive layout, copy and import, password, prompts, drawing
// parameters and the finder's text.
#include "formula/engine/Expression.h"
#include "formula/engine/Lexer.h"

#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/FormulaFinder.h"
#include "formula/engine/FormulaImportRecord.h"
#include "formula/engine/FormulaText.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/GbkText.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/NumericValue.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/NumberText.h"
#include "platform/system/PasswordHash.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace formula {

namespace {

inline constexpr int32_t kLayoutVersion = 1;
// The least a stored parameter takes: an empty name, four doubles and an empty note.
inline constexpr size_t kStoredParamMinBytes = 1 + 4 * 8 + 1;

const plat::ClassRegistration<CExpressionBase, CExpression> g_registration("CExpression");

// Fails a loading archive that holds a count it cannot hold: a read past its end.
void FailArchive(plat::Archive& ar)
{
    std::vector<uint8_t> none;
    ar.readBytes(none, ar.remaining() + 1);
}

// The source's text up to its first NUL (the end mark appended at loading and compiling).
std::string SourceBeforeEnd(const std::string& bytes)
{
    const size_t end = bytes.find('\0');
    return end == std::string::npos ? bytes : bytes.substr(0, end);
}

std::string WithEndMark(std::string bytes)
{
    bytes.push_back('\0');
    bytes.push_back('\0');
    return bytes;
}


std::string Formatted(const char* format, double v)
{
    char buf[512];
    plat::formatC(buf, sizeof buf, format, v);
    return buf;
}


int32_t AttributeWord(double v)
{
    if (!(std::fabs(v) < 4294967296.0))
        return 0;
    return int32_t(uint32_t(int64_t(v)));
}

} // namespace

double EvaluateLineAttribute(CValue* attribute, CKtDataSource* source, int* kind)
{
    if (kind)
        *kind = -1;
    CExpression* sub = attribute ? attribute->GetExpression() : nullptr;
    nodElement* root = sub ? sub->GetTree() : nullptr;
    if (!root)
        return kNoValue;
    ExpCalcContext frame(kFrameOneBar);
    frame.dataSource = source;
    if (FunctionParam* call = root->Param(); call && call->function) {
        double out = kNoValue;
        const int reported = call->function->Call(sub, call, &frame, out);
        if (kind)
            *kind = reported;
        return out;
    }
    return sub->Evaluate(root, &frame);
}

CExpression* CExpression_CreateObject() { return new CExpression(); }

void CExpression::ClearCompiledState()
{
    FreeCompiled();
    m_params = FreeVariableMap(m_params, true);
    m_pos = 0;
    m_dataSourceLink = nullptr;
}

void CExpression::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        // The stored source is the text before the end mark, with its semicolon: saving and
        // loading again gives the same text, however often.
        std::string source = FromGbk(SourceBeforeEnd(m_source));
        EnsureTrailingSemicolon(source);
        m_source = ToGbk(source) + m_source.substr(std::min(m_source.size(), SourceBeforeEnd(m_source).size()));
        ar.writeI32(kLayoutVersion);
        ar.writeU8(m_kind);
        ar.writeString(m_name);
        ar.writeString(m_password);
        ar.writeGbkBytes(SourceBeforeEnd(m_source));
        ar.writeString(m_description);
        ar.writeString(m_notes);
        ar.writeString(m_wizard);
        ar.writeString(m_extra);
        ar.writeU16(m_disabledPeriods);
        ar.writeU16(m_defaultPeriod);
        ar.writeU32(m_style);
        std::vector<std::pair<std::string, CNumericValue*>> numbers;
        for (int i = 0; m_params && i < m_params->GetOrderCount(); ++i)
            if (CValue* v = m_params->GetAt(i); v && v->HasFlags(kValueNumeric))
                numbers.emplace_back(v->GetName(), static_cast<CNumericValue*>(v));
        ar.writeI32(int32_t(numbers.size()));
        for (auto& [name, value] : numbers) {
            ar.writeString(name);
            value->Serialize(ar);
        }
        return;
    }
    int32_t version = 0;
    uint8_t kind = 0;
    std::string source, password;
    ar.readI32(version);
    ar.readU8(kind);
    ar.readString(m_name);
    ar.readString(password);
    ar.readGbkBytes(source);
    ar.readString(m_description);
    ar.readString(m_notes);
    ar.readString(m_wizard);
    ar.readString(m_extra);
    ar.readU16(m_disabledPeriods);
    ar.readU16(m_defaultPeriod);
    ar.readU32(m_style);
    m_kind = kind;
    // Files of the old form carry ";" after the end mark: the text before it is the source.
    m_source = SourceBeforeEnd(source);
    // An old file's plain password becomes its digest at once; it is never kept or written again.
    m_password = password.empty() || plat::isPasswordHash(password) ? password : plat::hashPassword(password);
    std::fill(password.begin(), password.end(), '\0');
    ClearCompiledState();
    int32_t count = 0;
    ar.readI32(count);
    if (ar.ok() && (count < 0 || size_t(count) > ar.remaining() / kStoredParamMinBytes))
        FailArchive(ar);
    for (int32_t i = 0; ar.ok() && i < count; ++i) {
        std::string name;
        ar.readString(name);
        auto value = std::make_unique<CNumericValue>();
        value->Serialize(ar);
        if (ar.ok())
            AddParam(name, value.release());
    }
    m_source = WithEndMark(m_source);
}

void CExpression::CopyFrom(const CExpression* other)
{
    if (!other || other == this || other->m_name.empty())
        return;
    m_kind = other->m_kind;
    m_style = other->m_style;
    m_password = other->m_password;
    m_source = SourceBeforeEnd(other->m_source);
    m_description = other->m_description;
    m_notes = other->m_notes;
    m_wizard = other->m_wizard;
    m_extra = other->m_extra;
    m_disabledPeriods = other->m_disabledPeriods;
    m_defaultPeriod = other->m_defaultPeriod;
    if (m_name.empty())
        m_name = other->m_name;
    ClearCompiledState();
    for (int i = 0; other->m_params && i < other->m_params->GetOrderCount(); ++i) {
        CValue* param = other->m_params->GetAt(i);
        if (!param)
            continue;
        auto copy = std::make_unique<CNumericValue>();
        copy->CopyFrom(param);
        AddParam(param->GetName(), copy.release());
    }
    m_source = WithEndMark(m_source);
}

void CExpression::ImportRecord(const FormulaImportRecord* record)
{
    if (!record || !record->kind)
        return;
    m_style = 0;
    switch (*record->kind) {
    case kImportSystem: m_kind = kKindSystem; break;
    case kImportTechLine: m_kind = kKindTech; m_style = 8; break;
    case kImportTech: m_kind = kKindTech; m_style = 16; break;
    case kImportKColor: m_kind = kKindKColor; break;
    case kImportExplorer: m_kind = kKindExplorer; break;
    default: m_kind = kKindNone; break;
    }
    m_password.clear();
    if (record->source)
        m_source = ToGbk(*record->source);
    if (record->description)
        m_description = *record->description;
    if (record->notes)
        m_notes = *record->notes;
    if (record->wizard)
        m_wizard = *record->wizard;
    m_extra.clear();
    m_disabledPeriods = 0;
    m_defaultPeriod = 0;
    ClearCompiledState();
    for (const FormulaImportParam& p : record->params) {
        if (p.name.empty())
            continue;
        auto value = std::make_unique<CNumericValue>(p.value);
        value->SetMin(p.minimum);
        value->SetMax(p.maximum);
        AddParam(p.name, value.release());
    }
    m_source = WithEndMark(SourceBeforeEnd(m_source));
}

bool CExpression::SetPasswordDigest(const std::string& digest)
{
    if (!digest.empty() && !plat::isPasswordHash(digest))
        return false;
    m_password = digest;
    return true;
}

void CExpression::SetPassword(const std::string& password)
{
    m_password = password.empty() ? std::string() : plat::hashPassword(password);
}

bool CExpression::CheckPassword(const std::string& password) const
{
    return m_password.empty() || plat::verifyPassword(password, m_password);
}

const std::vector<std::string>& CExpression::GetParamPrompts() const
{
    static std::vector<std::string> prompts;
    prompts.clear();
    CMapVariabile* map = m_params ? m_params : m_parentParams;
    if (!map)
        return prompts;
    prompts.push_back(" 请设置计算参数：");
    for (int i = 0; i < map->GetOrderCount(); ++i) {
        CValue* v = map->GetAt(i);
        if (!v || !v->HasFlags(kValueNumeric))
            continue;
        auto* n = static_cast<CNumericValue*>(v);
        const std::string max = TrimNumberText(Formatted("%f", n->GetMax()));
        const std::string min = TrimNumberText(Formatted("%f", n->GetMin()));
        prompts.push_back(v->GetName() + ":" + "Param#" + std::to_string(i + 1) + "(" + max + "-" + min + ")");
    }
    return prompts;
}

void CExpression::GetParamValuesText(std::string& out) const
{
    out.clear();
    CValue* first = GetVariableAt(0);
    CExpression* own = first ? first->GetExpression() : nullptr;
    nodElement* root = own ? own->GetTree() : nullptr;
    FormulaReference* reference = root ? root->Reference() : nullptr;
    CExpression* referenced = reference && reference->value ? reference->value->GetExpression() : nullptr;
    CMapVariabile* params = referenced ? referenced->m_params : nullptr;
    for (int i = 0; params && i < params->GetOrderCount(); ++i) {
        CValue* v = params->GetAt(i);
        if (!v)
            continue;
        if (!out.empty())
            out += ",";
        out += std::to_string(int64_t(std::trunc(v->GetValue(nullptr))));
    }
}

const std::string& CExpression::GetParamValuesText() const
{
    static std::string text;
    GetParamValuesText(text);
    return text;
}

int CExpression::GetDrawParams(std::string& paramText, std::vector<std::unique_ptr<CFormulaDrawParam>>& params)
{
    if (!m_variables)
        return 0;
    if (!m_variables->HasOrderList())
        return int(params.size());
    try {
        for (int i = 0; i < m_variables->GetOrderCount(); ++i) {
            CValue* v = m_variables->GetAt(i);
            if (!v)
                continue;
            if (i == 0) {
                std::string values;
                GetParamValuesText(values);
                if (!values.empty())
                    paramText = values;
            }
            if (!v->HasFlags(kValueOutputLine))
                continue;
            auto entry = std::make_unique<CFormulaDrawParam>();
            entry->flags = int32_t(kDrawParamLineFlag);
            if (!v->HasFlags(kValueUnnamedLine)) {
                const std::string& name = v->GetName();
                size_t n = std::min(name.size(), size_t(kDrawParamNameCopied));
                while (n > 0 && n < name.size() && (uint8_t(name[n]) & 0xC0) == 0x80)
                    --n; // never half a character
                std::memcpy(entry->name, name.data(), n);
            }
            CMapVariabile* attributes =
                v->HasFlags(kValueFormula) ? static_cast<CExpValue*>(v)->GetAttributes() : nullptr;
            for (int k = 0; attributes && k < attributes->GetOrderCount() && k < 4; ++k) {
                // The record keeps the attributes by their place, whatever kind they report.
                const int32_t word =
                    AttributeWord(EvaluateLineAttribute(attributes->GetAt(k), GetDataSource(), nullptr));
                int32_t* slots[4] = {&entry->flags, &entry->attribute2, &entry->attribute3, &entry->attribute4};
                if (k == 0)
                    entry->flags |= word;
                else
                    *slots[k] = word;
            }
            params.push_back(std::move(entry));
        }
    } catch (...) {
        return 0;
    }
    return int(params.size());
}

bool CExpression::MatchText(const std::string& search, uint32_t scope, std::string& line) const
{
    return MatchFindEntry(MakeFindEntry(*this, std::string(), kFindScopeAll), search, scope, line);
}

std::string SplitAtPosition(const std::string& text, int& position, std::string* rest)
{
    static const std::string kVisible = " ~!@#$%^&*()_+{}|:<>?`-=[]\\;',./\"";
    const std::string bytes = ToGbk(SourceBeforeEnd(text));
    std::vector<std::string> items;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = uint8_t(bytes[i]);
        if ((c & 0x80) && i + 1 < bytes.size() && (uint8_t(bytes[i + 1]) & 0x80)) {
            items.push_back(bytes.substr(i, 2));
            i += 2;
            continue;
        }
        if (std::isalnum(c) || kVisible.find(char(c)) != std::string::npos)
            items.emplace_back(1, char(c));
        ++i;
    }
    std::string head;
    size_t k = 0;
    while (k < items.size() && int(head.size()) < position)
        head += items[k++];
    position = int(head.size());
    if (rest) {
        rest->clear();
        for (; k < items.size(); ++k)
            *rest += items[k];
        *rest = FromGbk(*rest);
    }
    return FromGbk(head);
}

} // namespace formula
