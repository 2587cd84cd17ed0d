#include "data/files/KtTrendFile.h"

#include "common/instruments/BourseLoader.h"
#include "common/instruments/KtBourseInfo.h"

namespace {
constexpr const char* kTrendExtension = "fen";
}

std::string TrendCachePath(const CKtBourseInfo* table)
{
    return TrendFilePath(table, kTrendExtension);
}

CKtTrendFile::CKtTrendFile(CKtBourseInfo* table, bool truncate)
{
    if (!table)
        return;
    m_positions = &table->positionMap();
    OpenFile(TrendCachePath(table), truncate);
}

bool CKtTrendFile::OpenForMarket(CKtBourseInfo* table, bool truncate)
{
    if (!table)
        return false;
    m_positions = &table->positionMap();
    if (table->trendFile() && IsTrendFileReady(table->trendFile()))
        return true;
    // Open already, as every pushed record of a market without positions finds it: OpenFile would
    // only say so, after the path (folder checks on the disk) was built for nothing.
    if (GetOpenFile())
        return IsReady();
    return OpenFile(TrendCachePath(table), truncate);
}

bool CKtTrendFile::IsReady() const
{
    return m_positions && !m_positions->empty();
}

bool IsTrendFileReady(const CKtTrendFile* file)
{
    return file && file->GetOpenFile() && file->IsReady();
}
