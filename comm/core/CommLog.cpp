#include "comm/core/CommLog.h"

#include "platform/base/Path.h"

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
        m_file.open(m_path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    }
    if (!m_file.is_open())
        return;
    const plat::DateTime t = LocalNow();
    char head[96];
    const int n = std::snprintf(head, sizeof head, "%s: %d-%d : %d :", sent ? "S" : "R",
                                t.year * 10000 + t.month * 100 + t.day, t.hour * 10000 + t.minute * 100 + t.second,
                                length);
    m_file.seekp(0, std::ios::end);
    m_file.write(head, n);
    const std::size_t kept = level == kCommLogWholeLevel ? std::size_t(length)
                                                         : std::min<std::size_t>(std::size_t(length), kCommLogHeadBytes);
    m_file.write(reinterpret_cast<const char*>(data), std::streamsize(kept));
    const std::string separator(kSeparatorSize, kSeparatorByte);
    m_file.write(separator.data(), std::streamsize(separator.size()));
    m_file.flush();
}
