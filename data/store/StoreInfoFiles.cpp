// Information files and downloaded files of the local store: answering them from their folders
// and installing them there, with their digests and follow-ups.
#include "data/store/DataManagerBase.h"

#include <algorithm>
#include <cstring>

#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/BlockBuildThread.h"
#include "data/store/DownloadedKinds.h"
#include "data/store/PacketBytes.h"
#include "data/store/ReceivedFileRecord.h"
#include "data/store/SimTradingPeer.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TurnWrites.h"
#include "platform/ui/Window.h"

namespace {

// The body of an information request (from byte 20) and of its answer (from byte 16).
constexpr int kInfoBodyMinimum = 400;
constexpr int kBodyStartAt = 4;
constexpr int kBodyEndAt = 8;
constexpr int kBodySourceAt = 16;
constexpr int kBodyTitleAt = 144;
constexpr int kBodyPathAt = 208;
constexpr int kAnswerBodyAt = 16;
constexpr int kAnswerDigestAt = 16;
constexpr int kContentLengthAt = 416;
constexpr int kContentAt = 420;
constexpr int kMainWindowFileOffset = 113;
constexpr int kClientVersionNotice = 9;
constexpr std::uint64_t kMaxInfoFile = 64u << 20;

std::string BodyText(const uint8_t* body, int at, int n)
{
    const uint8_t* p = body + at;
    const void* nul = std::memchr(p, 0, std::size_t(n));
    const std::size_t len = nul ? std::size_t(static_cast<const uint8_t*>(nul) - p) : std::size_t(n);
    return plat::fromGbk(std::string_view(reinterpret_cast<const char*>(p), len));
}

// The file-name part of the body's path; empty when it is not a single safe name.
std::string BodyFileName(const uint8_t* body)
{
    const std::string name = plat::fileName(plat::nativePath(BodyText(body, kBodyPathAt, kInfoRequestPathBytes)));
    return plat::isSafeFileName(name) ? name : std::string();
}

std::string SafeIn(const std::string& folder, const std::string& name)
{
    return name.empty() || !plat::isSafeFileName(name) ? std::string() : folder + name;
}

struct InfoTarget {
    std::string folder;
    std::string path;      // empty when the name is refused
    std::string fallback;  // 0x0503: the path's own file name
};

bool ResolveInfoTarget(uint16_t type, const CodeInfo& code, const uint8_t* body, bool answering, InfoTarget& t)
{
    if (type == 0x0504) {
        t.folder = GetUserInfoFolder();
        t.path = SafeIn(t.folder, BodyFileName(body));
        return true;
    }
    if (type < 0x0501 || type > 0x0503)
        return false;
    std::string keyFormat, provider, key, settingsFile;
    ParseInfoSourceEntry(BodyText(body, kBodySourceAt, kInfoSourceBytes), keyFormat, provider, key, settingsFile);
    if (answering && type != 0x0503 && keyFormat == kReportInfoKeyFormat)
        return false;
    if (!GetInfoListPath(&code, keyFormat, nullptr, &t.folder, provider, key, settingsFile, nullptr))
        return false;
    if (type == 0x0503) {
        t.path = SafeIn(t.folder, InfoRequestLabel(body));
        t.fallback = SafeIn(t.folder, BodyFileName(body));
    } else {
        t.path = SafeIn(t.folder, BodyFileName(body));
    }
    return true;
}

// [start, end) of the file: a start outside it becomes 0, an empty or overlong range the rest.
bool ReadSlice(const std::string& path, int32_t start, int32_t end, std::string& out)
{
    if (path.empty() || !plat::readFile(path, out, kMaxInfoFile))
        return false;
    const int64_t size = int64_t(out.size());
    int64_t from = start < 0 || start >= size ? 0 : start;
    int64_t length = int64_t(end) - from;
    if (length <= 0 || from + length > size)
        length = size - from;
    out = out.substr(std::size_t(from), std::size_t(length));
    return true;
}

// The content of a downloaded file, when it is all in the packet.
bool ContentOf(const uint8_t* p, int n, std::string_view& content)
{
    if (n < kContentAt)
        return false;
    const int32_t length = pkt::I32(p, kContentLengthAt);
    if (length < 0 || int64_t(kContentAt) + length > n)
        return false;
    content = std::string_view(reinterpret_cast<const char*>(p + kContentAt), std::size_t(length));
    return true;
}

// The digest into the folder's digest file, then the file itself.
bool WriteDownloaded(const uint8_t* p, std::string_view content, const std::string& target)
{
    if (target.empty())
        return false;
    // The files of a login come in one read, each with its digest: one write of the list.
    plat::gatherWritesForTurn(plat::folderOf(target) + kDownloadDigestFile);
    WriteFileDigest(p + kAnswerDigestAt, plat::folderOf(target), plat::fileName(target), kDownloadDigestFile);
    return plat::writeFileAtomic(target, content);
}

// The published version list is taken only when it has its "version" section: a damaged one
// keeps the list installed before.
bool IsVersionList(std::string_view content)
{
    std::vector<std::string> sections;
    IniTextGetValue(nullptr, nullptr, nullptr, &sections, content.data(), int(content.size()));
    return std::any_of(sections.begin(), sections.end(),
                       [](const std::string& s) { return plat::equalsNoCase(s, "version"); });
}

std::string DownloadFolderOf(const std::string& name)
{
    const std::string ext = plat::toLowerAscii(plat::extensionOf(name));
    const std::string stem = name.substr(0, name.size() - ext.size());
    if (ext == ".cfg" || ext == ".htm" || ext == ".ini" || ext == ".chm" || plat::equalsNoCase(stem, "sysblock") ||
        plat::equalsNoCase(name, "hkstatic.dat"))
        return GetUserDataPath(kFolderSetting);
    return GetUserDataPath(kFolderDownloadDataTemp);
}

} // namespace

void CDataManagerBase::AnswerInfoFile(const uint8_t* p, int n)
{
    const uint16_t type = pkt::U16(p, 0);
    if (type > 0x0504 || !CheckRequestBody(p, n, kInfoBodyMinimum, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    InfoTarget target;
    if (!ResolveInfoTarget(type, CodeInfo::fromBytes(p + 8), body, true, target))
        return;
    const int32_t start = pkt::I32(body, kBodyStartAt);
    const int32_t end = pkt::I32(body, kBodyEndAt);
    std::string content;
    bool read = false;
    if (type == 0x0503)
        read = !target.path.empty() && plat::readFile(target.path, content, kMaxInfoFile);
    if (!read)
        read = ReadSlice(type == 0x0503 ? target.fallback : target.path, start, end, content);
    if (!read)
        return;
    std::vector<uint8_t> answer(kContentAt + content.size() + 1, 0);
    CopyAnswerHeader(answer.data(), p);
    std::memcpy(answer.data() + 32, body + kBodySourceAt, kInfoSourceBytes);
    std::memcpy(answer.data() + 160, body + kBodyTitleAt, kInfoTitleBytes);
    pkt::Put<int32_t>(answer.data(), kContentLengthAt, int32_t(content.size()));
    std::memcpy(answer.data() + kContentAt, content.data(), content.size());
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::InstallInfoFile(const uint8_t* p, int n)
{
    std::string_view content;
    if (!ContentOf(p, n, content))
        return;
    const uint16_t type = pkt::U16(p, 0);
    CodeInfo code = CodeInfo::fromBytes(p + 8);
    if (type != 0x0504) {
        const StockUserInfo* stock = FindAnswerStock(p);
        if (!stock)
            return;
        code = stock->key;
    }
    InfoTarget target;
    if (!ResolveInfoTarget(type, code, p + kAnswerBodyAt, false, target))
        return;
    WriteDownloaded(p, content, target.path);
}

void CDataManagerBase::InstallDownloadedFile(const uint8_t* p, int n)
{
    std::string_view content;
    if (!ContentOf(p, n, content))
        return;
    const std::string name = BodyFileName(p + kAnswerBodyAt);
    if (name.empty() || plat::equalsNoCase(name, "welcome.htm"))
        return;
    if (plat::equalsNoCase(name, "curfinance.fin") || plat::equalsNoCase(name, "exright.dat")) {
        InstallFinanceOrExRights(reinterpret_cast<const uint8_t*>(content.data()), int(content.size()), name);
        return;
    }
    if (plat::equalsNoCase(name, "YellowBoyList.ini") || plat::equalsNoCase(name, "CodeListExtend.ini")) {
        const uint32_t main = GetRequestMainWindow();
        const plat::MsgId msg = plat::registerMessage(kMainWindowMessage);
        // The frame reads the packet within its own length.
        ReceivedFileRecord record{p, std::size_t(n)};
        if (main != 0 && plat::isWindow(main))
            plat::sendMessage(main, msg, msg + kMainWindowFileOffset, reinterpret_cast<plat::LParam>(&record));
        return;
    }
    if (plat::equalsNoCase(name, "monicodedata.dat")) {
        const std::string folder = GetProgramDir() + "Exchange/JySetting/";
        MakeDirectories(folder, true);
        const std::string target = folder + "MoniCodeData.dat";
        // The peer is told once the file is in place, so it never reads the old one.
        if (WriteDownloaded(p, content, target))
            NotifySimTradingPeer(target);
        return;
    }
    if (plat::equalsNoCase(name, "clientversion.ini") && !IsVersionList(content))
        return;
    const std::string target = DownloadFolderOf(name) + name;
    if (!WriteDownloaded(p, content, target))
        return;
    AfterFileInstalled(name);
    // A help file is opened as soon as it is in place: the user asked for it.
    if (plat::equalsNoCase(plat::extensionOf(name), ".chm"))
        plat::openLocalFile(target);
}

void CDataManagerBase::AfterFileInstalled(const std::string& name)
{
    const std::string ext = plat::extensionOf(name);
    const std::string stem = name.substr(0, name.size() - ext.size());
    if (plat::equalsNoCase(stem, "sysblock")) {
        m_sysblockPair |= plat::equalsNoCase(ext, ".ini") ? 0xFF00 : 0x00FF;
        if (m_sysblockPair == 0xFFFF) {
            m_sysblockPair = 0;
            BlockBuildParams params;
            const std::string base = GetUserDataPath(kFolderSetting) + "sysblock";
            params.listPath = base + ".ini";
            params.dataPath = base + ".dat";
            params.blockFolder = GetUserDataPath(kFolderBlock);
            params.window = GetRequestMainWindow();
            params.message = plat::registerMessage("DOWNLOAD_KT_MESSAGE");
            StartBlockBuildThread(params);
        }
        return;
    }
    if (plat::equalsNoCase(name, "clientversion.ini")) {
        const uint32_t main = GetRequestMainWindow();
        if (main != 0)
            plat::postMessage(main, plat::registerMessage("OST_DOWNLOADDATA_MSG"), kClientVersionNotice, 0);
    }
}
