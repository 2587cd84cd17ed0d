// Configuration base: reads and writes of one ini-style settings file, the hex-letter coding
// of binary blocks, and the site and server records of Communication.ini.
#pragma once

#include "common/settings/CommSettingsRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Section and key of the site record.
inline constexpr const char* kCommSiteSection = "站点公共信息";
// The dial-up library, loaded by name from the program folder when one lies there.
inline constexpr const char* kDialupLibraryName = "RasAPI32.DLL";
// Server kind that every server record qualifies for.
constexpr int kServerKindAny = 20;

// Hex letters of binary blocks: two letters per byte, low half first.
std::string EncodeHexLetters(const std::uint8_t* bytes, std::size_t length);        // 'A'-'P'
// The signed form, which keeps binary records in ini files: a byte b from -128 to 127 becomes
// 'A' + b % 16, then 'A' + b / 16 (both truncated toward zero).
std::string EncodeBytesAsLetters(const std::uint8_t* bytes, std::size_t length);
// The signed form of four bytes 0xFE and the data: the text begins with "?A?A?A?A".
std::string EncodeTaggedBytes(const std::uint8_t* bytes, std::size_t length);
// Decodes complete pairs, stopping at a NUL letter; a final unpaired letter is ignored.
std::vector<std::uint8_t> DecodeHexLetters(const std::string& letters);
// Decodes at most capacity bytes of the first textLength letters into buffer, then a zero
// (the buffer holds capacity + 1 bytes). Nothing for a null text or buffer or a capacity < 1.
void DecodeLettersToBytes(const char* text, std::size_t textLength, std::uint8_t* buffer, int capacity);

// Setting/Communication.ini of the program, marked as a file only the program writes, so a copy
// cut short is found damaged (plat::profile::expectWrittenWhole) at its first read.
std::string CommIniFilePath();

// The word a server's name begins with for a kind ("行情" for kinds outside 1-7), UTF-8.
std::string ServerKindWord(int kind);

// Zeroes the buffer, then fills it from the value; the number of letters read (0: nothing).
int IniReadHexBlock(const std::string& section, const std::string& key, void* buffer,
                    std::size_t length, const std::string& file);
// Writes the bytes in the signed hex-letter form; the profile write's result.
bool IniWriteHexBlock(const std::string& section, const std::string& key, const void* bytes,
                      std::size_t length, const std::string& file);

// The digest of a file kept in an index file under section folder + file name, key "1".
bool WriteFileDigest(const std::uint8_t* digest, const std::string& folder, const std::string& fileName,
                     const std::string& indexFileName);
// The number of letters read; 0 (and the entry removed) when the file no longer exists.
int ReadFileDigest(std::uint8_t* digest, const std::string& folder, const std::string& fileName,
                   const std::string& indexFileName);

// The password of the password-change request in the form the quote server reads: one pass
// is a random non-zero byte, then the text, each byte XOR-ed with the one before it, as
// letter pairs; the request takes two passes.
std::string EncodeLoginPasswordOnce(const std::string& text);
std::string EncodeLoginPassword(const std::string& text);

// Full reads of a site record (its passwords opened) since the start; a read of a section that
// has not changed since takes the record kept from the last one.
std::size_t SiteRecordOpeningsForTests();

class CKtConfigBase {
public:
    CKtConfigBase();
    virtual ~CKtConfigBase();
    CKtConfigBase(const CKtConfigBase&) = delete;
    CKtConfigBase& operator=(const CKtConfigBase&) = delete;

    virtual int GetInt(const std::string& section, const std::string& key, int defaultValue);
    virtual bool WriteInt(const std::string& section, const std::string& key, int value);
    // Cut at 4095 bytes, as the original buffer.
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const char* defaultText);
    virtual bool WriteString(const std::string& section, const std::string& key, const std::string& text);
    // FALSE with an empty out when the value is empty.
    virtual bool GetBinary(const std::string& section, const std::string& key, std::vector<std::uint8_t>& out);
    virtual bool WriteBinary(const std::string& section, const std::string& key, const void* bytes,
                             std::size_t length);
    // Setting/Communication.ini unless a derived class owns another file.
    virtual std::string GetFileName();

    // An empty file name below stands for GetFileName().
    int ReadSiteInfo(CommSiteInfo& site, const std::string& file = {});
    bool WriteSiteInfo(const CommSiteInfo& site, const std::string& file = {});
    bool ReadServerInfo(const std::string& name, CommConnectInfo& server, int kind,
                        const std::string& file = {});
    bool WriteServerInfo(const std::string& name, const CommConnectInfo& server,
                         const std::string& file = {});
    // Proxy entries: only names that begin with "代理".
    bool ReadProxyInfo(const std::string& name, ProxyInfo& proxy, const std::string& file = {});
    bool WriteProxyInfo(const std::string& name, const ProxyInfo& proxy, const std::string& file = {});
    int ListSections(std::vector<std::string>& names, int kind, const std::string& file = {});
    bool PickRandomServer(CommConnectInfo& server, int kind, const std::string& file = {});
    bool PickNextServer(const std::string& currentName, CommConnectInfo& server, int kind,
                        const std::string& file = {});
    // UTF-8 name in the kind's slot.
    static std::string GetCurrentServerName(const CommSiteInfo& site, int kind);
    bool SetCurrentServer(const std::string& name, int kind, const std::string& file = {});
    bool LoadCurrentServer(CommConnectInfo& block, int kind, CommSiteInfo* site = nullptr,
                           const std::string& file = {});
    // The dial-up library of the original platform; there is none in an installation, so only
    // one placed in the program folder is bound (all eight entries, process-wide; the calls
    // are in DialupApi). The table stays bound while an object holds it.
    bool LoadDialupApi();
    void FreeDialupApi();
    bool IsDialupBound() const { return m_dialup != nullptr; }
    // The phone-book entry names of the bound dial-up library (at most ten); none when
    // nothing is bound or the enumeration fails.
    std::vector<std::string> EnumDialupEntries() const;

private:
    std::string FileOr(const std::string& file);

    struct Dialup;
    std::unique_ptr<Dialup> m_dialup;
    std::string m_fileName;
};
