#include "formula/engine/NodeElement.h"

#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/LineProperty.h"

#include <algorithm>

namespace formula {

namespace {
const std::string kNoName;
} // namespace

void NodeList::InsertAt(int index, nodElement* node)
{
    if (!node)
        return;
    index = std::clamp(index, 0, Count());
    m_nodes.insert(m_nodes.begin() + index, node);
}

WhileRecord::WhileRecord(CMapVariabile* outputMap, CMapVariabile* variableMap)
    : outputs(outputMap), variables(variableMap)
{
}
WhileRecord::~WhileRecord() = default;

DataSourceHolder::DataSourceHolder() = default;
DataSourceHolder::~DataSourceHolder() = default;

FormulaReference::~FormulaReference()
{
    delete value;
    arguments = nullptr;
}

const std::string& nodElement::NameText() const { return HasName() ? *name : kNoName; }

void nodElement::SetNameText(const std::string& text)
{
    name = std::make_unique<std::string>(text);
    flags |= kNodeHasName;
}

void nodElement::Destroy()
{
    if (flags & kNodeHasName)
        name.reset();
    if ((flags & kNodeOwnsParam) && code == kNodeCall)
        delete static_cast<FunctionParam*>(data);
    else if ((flags & kNodeOwnsReference) && code == kNodeReference)
        delete static_cast<FormulaReference*>(data);
    else if ((flags & kNodeOwnsDataSource) && code == kNodeDataSource)
        delete static_cast<DataSourceHolder*>(data);
    else if ((flags & kNodeOwnsWhile) && code == kNodeWhile)
        delete static_cast<WhileRecord*>(data);
    data = nullptr;
}

} // namespace formula
