#include "comm/core/CommLog.h"

#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kSeparatorSize = 8;
constexpr char kSeparatorByte = char(0xFF);

plat::DateTime LocalNow()
{
    const std::int64_t now = plat::nowUtc();
    return plat::localTime(now, plat::machineUtcOffsetMinutes(now));
}

}  // namespace

std::string CCommLog::FilePath(const std::string& fileName)
{
    // Only a bare name: the log never leaves the program folder.
    const std::string name = plat::isSafeFileName(fileName) ? fileName : std::string(kCommLogDefaultFile);
    return plat::programDir() + name;
}

CCommLog::CCommLog(const std::string& fileName) : m_path(FilePath(fileName)) {}

void CCommLog::LogPacket(bool sent, const std::uint8_t* data, int length, int level)
{
    if (!data || length <= 0 || level <= 0 || level >= kCommLogMonitorLevel)
        return;
    if (!m_opened) {
        m_opened = true;
        if (!m_file.open(m_path, plat::File::Mode::readWrite, true, plat::File::Access::ownerOnly) ||
            !m_file.setLength(0))
            m_file.close();
    }
    if (!m_file.isOpen())
        return;
    const plat::DateTime t = LocalNow();
    char head[96];
    const int n = std::snprintf(head, sizeof head, "%s: %d-%d : %d :", sent ? "S" : "R",
                                t.year * 10000 + t.month * 100 + t.day, t.hour * 10000 + t.minute * 100 + t.second,
                                length);
    const std::size_t kept = level == kCommLogWholeLevel ? std::size_t(length)
                                                         : std::min<std::size_t>(std::size_t(length), kCommLogHeadBytes);
    const std::string separator(kSeparatorSize, kSeparatorByte);
    // Written where the file ends now: another writer of the same name may have added to it.
    if (m_file.seekToEnd() && m_file.write(head, std::size_t(n)))
        if (m_file.write(data, kept))
            m_file.write(separator.data(), separator.size());
}
