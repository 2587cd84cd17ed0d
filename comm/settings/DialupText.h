// Texts of the dial-up records: GBK in the record, UTF-8 in the dialogs.
#pragma once

#include "common/settings/CommSettingsRecords.h"
#include "platform/base/Text.h"

#include <string>

template <std::size_t N>
std::string DialupField(const CommRecordBytes<N>& record, std::size_t off, std::size_t width)
{
    return plat::fromGbk(record.RawText(off, width));
}

// Stores the text cut on a character boundary so that the field keeps its terminator.
template <std::size_t N>
void SetDialupField(CommRecordBytes<N>& record, std::size_t off, std::size_t width, const std::string& utf8)
{
    const std::string gbk = plat::toGbk(utf8);
    record.SetRawText(off, width, plat::gbkCut(gbk, width - 1));
}
