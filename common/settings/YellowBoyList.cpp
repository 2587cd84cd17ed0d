#include "common/settings/YellowBoyList.h"

#include "common/TextUtils.h"
#include "platform/base/Text.h"

#include <cstdlib>
#include <cstring>
#include <vector>

CYellowBoyList::~CYellowBoyList() { Clear(); }

std::string CYellowBoyList::NormaliseName(const std::string& name)
{
    return plat::toLowerAscii(plat::trimWhite(name));
}

bool CYellowBoyList::AddEntry(const std::string& name, const std::string& value)
{
    std::vector<std::string> fields;
    if (SplitStringToArray(value, ";", fields) < 2)
        return false;
    auto entry = std::make_unique<YellowBoyEntry>();
    entry->nFirstNumber = std::atoi(fields[0].c_str());
    entry->nIntervalDays = std::atoi(fields[1].c_str());
    if (fields.size() > 2) {
        std::string_view text = plat::utf8Cut(fields[2], sizeof(entry->szText) - 1);
        std::memcpy(entry->szText, text.data(), text.size());
    }
    m_entries[NormaliseName(name)] = std::move(entry);
    return true;
}

YellowBoyEntry* CYellowBoyList::FindEntry(const std::string& name)
{
    if (m_entries.empty())
        return nullptr;
    auto it = m_entries.find(NormaliseName(name));
    return it == m_entries.end() ? nullptr : it->second.get();
}

int64_t* CYellowBoyList::FindReferenceTime(const std::string& name)
{
    auto it = m_referenceTimes.find(NormaliseName(name));
    return it == m_referenceTimes.end() ? nullptr : it->second.get();
}

void CYellowBoyList::SetReferenceTime(const std::string& name, int64_t time)
{
    m_referenceTimes[NormaliseName(name)] = std::make_unique<int64_t>(time);
}

void CYellowBoyList::Clear()
{
    m_entries.clear();
    m_referenceTimes.clear();
}
