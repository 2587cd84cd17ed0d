#include "common/settings/KtConfigBase.h"

#include "common/FolderBuilder.h"
#include "common/settings/DialupApi.h"
#include "common/settings/IniFile.h"
#include "common/settings/ConnectBlockCopy.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/system/Protect.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

namespace {

constexpr std::size_t kProfileBufferSize = 4096;
constexpr const char* kCommIniName = "Communication.ini";
constexpr const char* kProxyPrefix = "代理";

// The advanced page lists at most this many entries.
constexpr std::size_t kDialupMaxEntries = 10;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A password field of a stored record.
struct PasswordField {
    std::size_t offset;
    std::size_t width;
};

constexpr PasswordField kSitePasswords[] = {
    {CommSiteInfo::kOldProxyPassword, CommSiteInfo::kPasswordWidth},
    {CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth},
    {CommSiteInfo::kProxy + ProxyInfo::kPassword, ProxyInfo::kPasswordWidth},
    {CommSiteInfo::kVerifyPassword, CommSiteInfo::kVerifyPasswordWidth},
};
constexpr PasswordField kServerPasswords[] = {{CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth}};
constexpr PasswordField kProxyPasswords[] = {{ProxyInfo::kPassword, ProxyInfo::kPasswordWidth}};

// A protected password too long for its field is kept beside the record, under the record's
// key, "#" and the field's offset, and the field stays zero.
std::string BesideKey(const std::string& key, std::size_t offset) { return key + "#" + std::to_string(offset); }

// Writes a record with its passwords protected: in the field when the protected text fits it,
// else beside the record. The record's write decides the result.
template <std::size_t N, std::size_t F>
bool WriteProtectedRecord(const std::string& section, const CommRecordBytes<N>& record,
                          const PasswordField (&fields)[F], const std::string& file)
{
    CommRecordBytes<N> stored = record;
    std::vector<std::pair<std::string, std::string>> beside;
    for (const PasswordField& f : fields) {
        const std::string plain = record.RawText(f.offset, f.width);
        stored.SetRawText(f.offset, f.width, {});
        if (plain.empty()) {
            beside.emplace_back(BesideKey(section, f.offset), std::string());
            continue;
        }
        const std::string sealed = plat::protectText(plain);
        if (sealed.empty())
            return false; // never fall back to writing it readable
        if (sealed.size() <= f.width) {
            stored.SetRawText(f.offset, f.width, sealed);
            beside.emplace_back(BesideKey(section, f.offset), std::string());
        } else {
            beside.emplace_back(BesideKey(section, f.offset), sealed);
        }
    }
    if (!IniWriteHexBlock(section, section, stored.data(), stored.size(), file))
        return false;
    for (const auto& [key, sealed] : beside) {
        if (sealed.empty())
            plat::profile::deleteKey(section, key, file);
        else
            plat::profile::writeString(section, key, sealed, file);
    }
    return true;
}

// Restores the passwords of a record just read: a protected text in the field or beside the
// record is opened; a field that does not open is a plain password of an older file.
template <std::size_t N, std::size_t F>
void RestorePasswords(const std::string& section, CommRecordBytes<N>& record, const PasswordField (&fields)[F],
                      const std::string& file)
{
    for (const PasswordField& f : fields) {
        std::string stored = record.RawText(f.offset, f.width);
        if (stored.empty())
            stored = plat::profile::readString(section, BesideKey(section, f.offset), "", file, kProfileBufferSize);
        if (stored.empty())
            continue;
        if (auto plain = plat::unprotectText(stored))
            record.SetRawText(f.offset, f.width, *plain);
    }
}

// The site record as the last full read of a file left it (passwords opened, old proxy moved),
// with the section's stored entries it came from. The start reads the record from several
// places and opening its passwords is the costly part; any change to the section, saved by this
// program or another, reads the record anew.
struct KeptSiteRecord {
    std::string path;
    std::vector<std::pair<std::string, std::string>> stored;
    CommSiteInfo site;
    int letters = 0;
};

std::mutex g_keptSiteLock;
std::optional<KeptSiteRecord> g_keptSite;
std::size_t g_siteRecordOpenings = 0;

} // namespace

std::size_t SiteRecordOpeningsForTests()
{
    std::lock_guard lock(g_keptSiteLock);
    return g_siteRecordOpenings;
}

std::string CommConnectInfo::Name() const { return plat::fromGbk(RawText(kName, kNameWidth)); }
std::string CommConnectInfo::Address() const { return plat::fromGbk(RawText(kAddress, kAddressWidth)); }

std::string EncodeHexLetters(const std::uint8_t* bytes, std::size_t length)
{
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(char('A' + (bytes[i] & 15)));
        out.push_back(char('A' + (bytes[i] >> 4)));
    }
    return out;
}

std::string EncodeBytesAsLetters(const std::uint8_t* bytes, std::size_t length)
{
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        const int v = static_cast<std::int8_t>(bytes[i]);
        out.push_back(char('A' + v % 16)); // both truncate toward zero
        out.push_back(char('A' + v / 16));
    }
    return out;
}

std::vector<std::uint8_t> DecodeHexLetters(const std::string& letters)
{
    std::vector<std::uint8_t> out;
    out.reserve(letters.size() / 2);
    for (std::size_t i = 0; i + 1 < letters.size(); i += 2) {
        if (letters[i] == 0 || letters[i + 1] == 0)
            break;
        const int first = static_cast<unsigned char>(letters[i]);
        const int second = static_cast<unsigned char>(letters[i + 1]);
        out.push_back(std::uint8_t((first + 16 * second - 81) & 0xFF));
    }
    return out;
}

std::string EncodeTaggedBytes(const std::uint8_t* bytes, std::size_t length)
{
    std::vector<std::uint8_t> tagged(4 + (bytes ? length : 0), 0xFE);
    if (bytes) std::copy(bytes, bytes + length, tagged.begin() + 4);
    return EncodeBytesAsLetters(tagged.data(), tagged.size());
}

void DecodeLettersToBytes(const char* text, std::size_t textLength, std::uint8_t* buffer, int capacity)
{
    if (!text || !buffer || capacity <= 0) return;
    const std::size_t pairs = std::min(textLength / 2, std::size_t(capacity));
    const std::vector<std::uint8_t> bytes = DecodeHexLetters(std::string(text, pairs * 2));
    std::copy(bytes.begin(), bytes.end(), buffer);
    buffer[bytes.size()] = 0;
}

std::string ServerKindWord(int kind)
{
    switch (kind) {
    case 2: return "期货";
    case 3: return "资讯";
    case 4: return "外汇";
    case 5: return "港股";
    case 6: return "外盘";
    case 7: return "交易";
    default: return "行情";
    }
}

int IniReadHexBlock(const std::string& section, const std::string& key, void* buffer,
                    std::size_t length, const std::string& file)
{
    if (!buffer)
        return 0;
    std::memset(buffer, 0, length);
    if (file.empty())
        return 0;
    const std::string letters =
        plat::profile::readString(section, key, "", file, kProfileBufferSize);
    if (letters.empty())
        return 0;
    const std::vector<std::uint8_t> bytes = DecodeHexLetters(letters);
    std::memcpy(buffer, bytes.data(), bytes.size() < length ? bytes.size() : length);
    return static_cast<int>(letters.size());
}

bool IniWriteHexBlock(const std::string& section, const std::string& key, const void* bytes,
                      std::size_t length, const std::string& file)
{
    if (file.empty() || (!bytes && length))
        return false;
    return plat::profile::writeString(
        section, key, EncodeBytesAsLetters(static_cast<const std::uint8_t*>(bytes), length), file);
}

bool WriteFileDigest(const std::uint8_t* digest, const std::string& folder, const std::string& fileName,
                     const std::string& indexFileName)
{
    if (!digest)
        return false;
    return IniWriteHexBlock(folder + fileName, "1", digest, 16, folder + indexFileName);
}

int ReadFileDigest(std::uint8_t* digest, const std::string& folder, const std::string& fileName,
                   const std::string& indexFileName)
{
    if (!digest)
        return 0;
    if (!plat::fileExists(folder + fileName)) {
        plat::profile::deleteSection(folder + fileName, folder + indexFileName);
        return 0;
    }
    return IniReadHexBlock(folder + fileName, "1", digest, 16, folder + indexFileName);
}

std::string EncodeLoginPasswordOnce(const std::string& text)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int draw = 0;
    while ((draw & 0xFF) == 0)
        draw = std::rand();
    std::string bytes(1, char(draw & 0xFF));
    bytes += text;
    for (std::size_t i = bytes.size() - 1; i >= 1; --i)
        bytes[i] = char(bytes[i] ^ bytes[i - 1]);
    return EncodeBytesAsLetters(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string EncodeLoginPassword(const std::string& text) { return EncodeLoginPasswordOnce(EncodeLoginPasswordOnce(text)); }

// ---------------------------------------------------------------------------------------------

struct CKtConfigBase::Dialup {
    std::shared_ptr<DialupApi::Binding> binding;
};

CKtConfigBase::CKtConfigBase() = default;
CKtConfigBase::~CKtConfigBase() = default;

std::string CommIniFilePath()
{
    const std::string path = GetUserDataPath(kFolderSetting) + kCommIniName;
    plat::profile::expectWrittenWhole(path);
    return path;
}

std::string CKtConfigBase::GetFileName()
{
    if (m_fileName.empty())
        m_fileName = CommIniFilePath();
    return m_fileName;
}

std::string CKtConfigBase::FileOr(const std::string& file) { return file.empty() ? GetFileName() : file; }

int CKtConfigBase::GetInt(const std::string& section, const std::string& key, int defaultValue)
{
    return plat::profile::readInt(section, key, defaultValue, GetFileName());
}

bool CKtConfigBase::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

std::string CKtConfigBase::GetString(const std::string& section, const std::string& key,
                                     const char* defaultText)
{
    return plat::profile::readString(section, key, defaultText ? defaultText : "", GetFileName(),
                                     kProfileBufferSize);
}

bool CKtConfigBase::WriteString(const std::string& section, const std::string& key, const std::string& text)
{
    return plat::profile::writeString(section, key, text, GetFileName());
}

bool CKtConfigBase::GetBinary(const std::string& section, const std::string& key, std::vector<std::uint8_t>& out)
{
    out = DecodeHexLetters(GetString(section, key, ""));
    return !out.empty();
}

bool CKtConfigBase::WriteBinary(const std::string& section, const std::string& key, const void* bytes,
                                std::size_t length)
{
    if (!bytes && length)
        return false;
    return WriteString(section, key, EncodeHexLetters(static_cast<const std::uint8_t*>(bytes), length));
}

namespace {

int OpenSiteRecord(CommSiteInfo& site, const std::string& path)
{
    auto stored = plat::profile::sectionEntries(kCommSiteSection, path);
    {
        std::lock_guard lock(g_keptSiteLock);
        if (g_keptSite && g_keptSite->path == path && g_keptSite->stored == stored) {
            site = g_keptSite->site;
            return g_keptSite->letters;
        }
    }
    const int letters = IniReadHexBlock(kCommSiteSection, kCommSiteSection, site.data(), site.size(), path);
    if (letters == 0)
        return 0;
    RestorePasswords(kCommSiteSection, site, kSitePasswords, path);
    if (site.U32(CommSiteInfo::kMigrated) == 0) {
        // Proxy settings of an old version move to their current place.
        site.SetU32(CommSiteInfo::kMigrated, 1);
        const std::size_t to = CommSiteInfo::kProxy;
        site.CopyBytes(to + ProxyInfo::kUser, site.data() + CommSiteInfo::kOldProxy, ProxyInfo::kUserWidth);
        site.CopyBytes(to + ProxyInfo::kPassword, site.data() + CommSiteInfo::kOldProxyPassword,
                       ProxyInfo::kPasswordWidth);
        site.SetRawText(to + ProxyInfo::kAddress, ProxyInfo::kAddressWidth,
                        site.RawText(CommSiteInfo::kOldProxyAddress, CommSiteInfo::kOldProxyAddressWidth));
        site.SetU32(to + ProxyInfo::kPort, site.U32(CommSiteInfo::kOldProxyPort));
        site.SetU32(to + ProxyInfo::kType, site.U32(CommSiteInfo::kOldProxyType));
    }
    if (site.SwitchSum() <= 0)
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
    std::lock_guard lock(g_keptSiteLock);
    ++g_siteRecordOpenings;
    g_keptSite = KeptSiteRecord{path, std::move(stored), site, letters};
    return letters;
}

} // namespace

int CKtConfigBase::ReadSiteInfo(CommSiteInfo& site, const std::string& file)
{
    const std::string path = FileOr(file);
    if (!plat::fileExists(path))
        return 1;
    const int letters = OpenSiteRecord(site, path);
    if (letters == 0)
        return 0;
    if (!m_dialup)
        LoadDialupApi();
    return letters;
}

bool CKtConfigBase::WriteSiteInfo(const CommSiteInfo& site, const std::string& file)
{
    return WriteProtectedRecord(kCommSiteSection, site, kSitePasswords, FileOr(file));
}

bool CKtConfigBase::ReadServerInfo(const std::string& name, CommConnectInfo& server, int kind,
                                   const std::string& file)
{
    if (name.empty() || name == kCommSiteSection || StartsWith(name, kProxyPrefix))
        return false;
    const std::string path = FileOr(file);
    if (IniReadHexBlock(name, name, server.data(), server.size(), path) == 0)
        return false;
    RestorePasswords(name, server, kServerPasswords, path);
    if (server.U32(CommConnectInfo::kMigrated) == 0) {
        server.SetU32(CommConnectInfo::kMigrated, 1);
        if (!server.TextEmpty(CommConnectInfo::kOldAddress))
            server.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth,
                              server.RawText(CommConnectInfo::kOldAddress, 128));
        WriteServerInfo(name, server, path);
    }
    if (kind == kServerKindAny)
        return true;
    if (server.TextEmpty(CommConnectInfo::kAddress))
        return false;
    return StartsWith(server.RawName(), plat::toGbk(ServerKindWord(kind)));
}

bool CKtConfigBase::WriteServerInfo(const std::string& name, const CommConnectInfo& server,
                                    const std::string& file)
{
    return WriteProtectedRecord(name, server, kServerPasswords, FileOr(file));
}

bool CKtConfigBase::ReadProxyInfo(const std::string& name, ProxyInfo& proxy, const std::string& file)
{
    const std::string path = FileOr(file);
    if (name.empty() || path.empty() || !StartsWith(name, kProxyPrefix))
        return false;
    if (IniReadHexBlock(name, name, proxy.data(), proxy.size(), path) == 0)
        return false;
    RestorePasswords(name, proxy, kProxyPasswords, path);
    return true;
}

bool CKtConfigBase::WriteProxyInfo(const std::string& name, const ProxyInfo& proxy, const std::string& file)
{
    return WriteProtectedRecord(name, proxy, kProxyPasswords, FileOr(file));
}

int CKtConfigBase::ListSections(std::vector<std::string>& names, int kind, const std::string& file)
{
    names.clear();
    std::vector<std::string> sections;
    const std::string path = FileOr(file);
    IniGetKeyNames(nullptr, sections, path);
    for (const std::string& section : sections) {
        CommConnectInfo record;
        if (ReadServerInfo(section, record, kind, path))
            names.push_back(section);
    }
    return static_cast<int>(names.size());
}

bool CKtConfigBase::PickRandomServer(CommConnectInfo& server, int kind, const std::string& file)
{
    std::vector<std::string> names;
    if (ListSections(names, kind, file) == 0)
        return false;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const std::size_t index = static_cast<std::size_t>(std::rand()) % names.size();
    return ReadServerInfo(names[index], server, kind, file);
}

bool CKtConfigBase::PickNextServer(const std::string& currentName, CommConnectInfo& server, int kind,
                                   const std::string& file)
{
    std::vector<std::string> names;
    ListSections(names, kind, file);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != currentName)
            continue;
        ReadServerInfo(names[(i + 1) % names.size()], server, kind, file);
        return true;
    }
    return false;
}

std::string CKtConfigBase::GetCurrentServerName(const CommSiteInfo& site, int kind)
{
    return plat::fromGbk(site.RawText(CommSiteInfo::ServerNameOffset(kind), CommSiteInfo::kServerNameWidth));
}

bool CKtConfigBase::SetCurrentServer(const std::string& name, int kind, const std::string& file)
{
    CommSiteInfo site;
    if (ReadSiteInfo(site, file) == 0)
        return false;
    site.SetRawText(CommSiteInfo::ServerNameOffset(kind), CommSiteInfo::kServerNameWidth, plat::toGbk(name));
    return WriteSiteInfo(site, file);
}

bool CKtConfigBase::LoadCurrentServer(CommConnectInfo& block, int kind, CommSiteInfo* site,
                                      const std::string& file)
{
    const std::string path = FileOr(file);
    if (!plat::fileExists(path))
        return !block.TextEmpty(CommConnectInfo::kAddress) && block.Port() != 0;
    CommSiteInfo local;
    CommSiteInfo& record = site ? *site : local;
    if (ReadSiteInfo(record, path) == 0)
        return false;
    CommConnectInfo server;
    if (!ReadServerInfo(GetCurrentServerName(record, kind), server, kind, path))
        return false;
    return CopySiteToConnectBlock(&block, &server, &record) != 0;
}

namespace {

// Whether the program folder holds the dial-up library: every read of the site record asks, and
// there is none in an installation, so the answer is kept while the folder's names stay.
bool DialupLibraryPresent(const std::string& path)
{
    static std::mutex lock;
    static std::optional<plat::FileExistsCheck> check;
    std::lock_guard guard(lock);
    if (!check || check->path() != path)
        check.emplace(path);
    return check->exists();
}

} // namespace

bool CKtConfigBase::LoadDialupApi()
{
    m_dialup.reset();
    if (!DialupApi::IsBound() && !DialupLibraryPresent(plat::programDir() + kDialupLibraryName))
        return false;
    auto dialup = std::make_unique<Dialup>();
    dialup->binding = DialupApi::Bind(plat::resolvePath(plat::programDir() + kDialupLibraryName));
    if (!dialup->binding)
        return false;
    m_dialup = std::move(dialup);
    return true;
}

void CKtConfigBase::FreeDialupApi() { m_dialup.reset(); }

std::vector<std::string> CKtConfigBase::EnumDialupEntries() const
{
    std::vector<std::string> names;
    std::vector<RasEntryName> entries;
    if (!m_dialup || DialupApi::EnumEntries(entries, kDialupMaxEntries) != 0)
        return names;
    for (const RasEntryName& entry : entries)
        names.push_back(plat::fromGbk(entry.RawText(RasEntryName::kEntryName, RasEntryName::kEntryNameWidth)));
    return names;
}
