#include "formula/engine/FunExpresion.h"

#include "formula/engine/Lexer.h"

#include <algorithm>
#include <cctype>

namespace formula {

namespace {
HelpTextReader g_helpReader = nullptr;

} // namespace

void SetHelpTextReader(HelpTextReader reader) { g_helpReader = reader; }

std::string ReadHelpText(const std::string& section, const std::string& key)
{
    return g_helpReader ? g_helpReader(section, key) : std::string();
}

int FunctionCategoryOf(uint16_t id)
{
    struct Range { uint16_t first, last; int category; };
    static const Range kRanges[] = {
        {203, 221, 1}, {224, 232, 4}, {235, 253, 5}, {256, 264, 6}, {267, 275, 8},
        {278, 291, 7}, {294, 302, 9}, {305, 313, 11}, {316, 324, 12}, {327, 355, 13},
        {102, 200, 27}, {358, 391, 25}, {394, 422, 17},
    };
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last)
            return r.category;
    return 0;
}

CFunExpresion::CFunExpresion(uint16_t id, const std::string& name, int16_t paramCount, FunctionImpl impl, int)
    : m_id(id), m_category(FunctionCategoryOf(id)), m_nameText(name), m_paramCount(paramCount), m_impl(impl)
{
    m_flags = kValueFunction;
}

void CFunExpresion::LoadExplain() { m_explain = ReadHelpText(m_nameText, m_nameText + "0"); }

void CFunExpresion::LoadBrief() { m_brief = ReadHelpText(m_nameText, m_nameText); }

std::string CFunExpresion::ReadTemplate() const { return ReadHelpText(m_nameText, m_nameText + "1"); }

std::string CFunExpresion::GetExplain()
{
    if (!m_explain || m_explain->empty())
        LoadExplain();
    return m_explain.value_or(std::string());
}

int CFunExpresion::Find(FindRequest& request)
{
    int matched = 0;
    const std::string search = UpperAscii(request.search);
    if (!m_brief)
        LoadBrief();
    std::string brief = m_brief.value_or(std::string());
    std::string explain = GetExplain();
    auto appendTexts = [&] {
        if (!brief.empty())
            request.result += "-" + brief;
        if (!explain.empty())
            request.result += "-" + explain;
    };
    if ((request.flags & kFindName) && UpperAscii(m_nameText).find(search) != std::string::npos) {
        request.result = m_nameText;
        appendTexts();
        matched = 1;
    }
    if (!matched && (request.flags & kFindBrief) && !brief.empty() && UpperAscii(brief).find(search) != std::string::npos) {
        request.result = m_nameText;
        appendTexts();
        matched = 1;
    }
    if (!matched && (request.flags & kFindExplain) && !explain.empty()
        && UpperAscii(explain).find(search) != std::string::npos) {
        request.result = m_nameText;
        appendTexts();
        matched = 1;
    }
    return matched;
}

int CFunExpresion::Call(CExpression* expression, FunctionParam* args, ExpCalcContext* frame, double& out)
{
    if (!m_impl)
        return 0;
    int resultKind = -1;
    DoubleValue temp;
    DoubleValue* result = m_impl(&temp, expression, args, frame, &resultKind);
    out = result ? result->value : temp.value;
    temp.ReleaseData();
    if (result && result != &temp)
        result->ReleaseData();
    return resultKind;
}

int CFunExpresion::GetInsertText(std::string& text) const
{
    text = m_nameText;
    if (text.empty())
        return 0;
    const int nameLength = static_cast<int>(m_nameText.size());
    std::string tmpl = ReadTemplate();
    if (!tmpl.empty()) {
        text = tmpl;
        return nameLength + 1;
    }
    if (m_paramCount <= 0)
        return nameLength + 1;
    text += "( ";
    if (m_paramCount == 1) {
        text += " )";
    } else {
        for (int i = 1; i < m_paramCount; ++i)
            text += ", ";
        text += ")";
    }
    return nameLength + 2;
}

} // namespace formula
