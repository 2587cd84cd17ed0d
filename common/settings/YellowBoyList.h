// The yellow-boy list: named pop-up entries sent by the server, each with an interval in days.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// One entry, 396 bytes, zero-filled when made.
struct YellowBoyEntry {
    char reserved[128] = {};
    int32_t nDisplayMode = 0;     // set by the info view that shows the entry
    char szShownName[64] = {};    // set by the same view
    int32_t nFirstNumber = 0;
    int32_t nIntervalDays = 0;
    char szText[128] = {};        // third field of the value
    char reserved2[64] = {};
};
static_assert(sizeof(YellowBoyEntry) == 396);

class CYellowBoyList {
public:
    CYellowBoyList() = default;
    virtual ~CYellowBoyList();
    CYellowBoyList(const CYellowBoyList&) = delete;
    CYellowBoyList& operator=(const CYellowBoyList&) = delete;

    // value is "a;b[;c]": first number a, interval b days, text c (cut to 127 bytes).
    // FALSE when the value has fewer than two fields.
    bool AddEntry(const std::string& name, const std::string& value);
    YellowBoyEntry* FindEntry(const std::string& name);
    int64_t* FindReferenceTime(const std::string& name);
    // Reference times are filled by the list's users.
    void SetReferenceTime(const std::string& name, int64_t time);
    void Clear();
    bool IsEmpty() const { return m_entries.empty(); }

    // Entry names are kept lower-cased and trimmed.
    static std::string NormaliseName(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<YellowBoyEntry>> m_entries;
    std::map<std::string, std::unique_ptr<int64_t>> m_referenceTimes;
};
