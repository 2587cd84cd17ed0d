// The communication log of one connection: a binary record of every packet sent ("S") or
// received ("R"), in a file of the program folder, as the connection's log level asks.
#pragma once

#include "platform/base/File.h"

#include <cstdint>
#include <string>

// Where the level and the file name live in Communication.ini.
inline constexpr const char* kCommLogSection = "行情站点信息";
inline constexpr const char* kCommLogLevelKey = "写通信";
inline constexpr const char* kCommLogFileKey = "写通信文件";
inline constexpr const char* kCommLogDefaultFile = "CommData.dat";
// Level 5 opens the monitor; from 5 on nothing is logged.
constexpr int kCommLogMonitorLevel = 5;
// Levels other than 2 keep only the head of a packet.
constexpr int kCommLogWholeLevel = 2;
constexpr std::size_t kCommLogHeadBytes = 13;

class CCommLog {
public:
    // A bare file name of the settings (else the default), in the program folder.
    explicit CCommLog(const std::string& fileName = {});
    static std::string FilePath(const std::string& fileName);

    // Writes one record at levels 1-4 for a non-empty packet; the file is created (or emptied)
    // on the first record and stays open; failures are ignored. The records hold the user name
    // of the login, so only the user may read the file.
    void LogPacket(bool sent, const std::uint8_t* data, int length, int level);
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    plat::File m_file;
    bool m_opened = false;
};
