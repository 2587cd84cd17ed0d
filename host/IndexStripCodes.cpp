#include "host/IndexStripCodes.h"

#include <utility>

namespace {

IndexStripCodesSource& source()
{
    static IndexStripCodesSource installed;
    return installed;
}

IndexStripEntriesSource& entriesSource()
{
    static IndexStripEntriesSource installed;
    return installed;
}

} // namespace

void SetIndexStripCodesSource(IndexStripCodesSource from) { source() = std::move(from); }

std::vector<CodeInfo> IndexStripCodes() { return source() ? source()() : std::vector<CodeInfo>(); }

void SetIndexStripEntriesSource(IndexStripEntriesSource from) { entriesSource() = std::move(from); }

IndexStripEntries* ProgramIndexStripEntries() { return entriesSource() ? entriesSource()() : nullptr; }
