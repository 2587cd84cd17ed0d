#include "frame/download/DownloadMessages.h"

#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "host/DialogOpeners.h"
#include "frame/download/UpgradeCheck.h"
#include "host/CommandIds.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/system/Zlib.h"

#include <cstring>
#include <span>

namespace {

constexpr const char* kInstallerQuestion = "升级文件已下载完毕，是否现在运行安装程序？";
constexpr const char* kInstallerCaption = "提示：";
constexpr const char* kInstallerKey = "安装程序";
constexpr const char* kDefaultInstallerName = "Setup";

std::vector<std::uint8_t> g_keptPackedExpansion;

void PutFileAnswerInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

std::int32_t GetFileAnswerInt(const std::uint8_t* bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::vector<std::uint8_t> BuildFileAnswer(const std::string& name, const std::string& data)
{
    std::vector<std::uint8_t> bytes(kFileAnswerDataOffset + data.size(), 0);
    plat::writeGbkField(bytes.data() + kFileAnswerNameOffset, kFileAnswerNameSize, name);
    PutFileAnswerInt(bytes, kFileAnswerLengthOffset, static_cast<std::int32_t>(data.size()));
    if (!data.empty())
        std::memcpy(bytes.data() + kFileAnswerDataOffset, data.data(), data.size());
    return bytes;
}

bool ReadFileAnswer(const std::uint8_t* answer, std::size_t length, std::string& name, std::string& data)
{
    if (!answer || length < kFileAnswerDataOffset)
        return false;
    const std::int32_t size = GetFileAnswerInt(answer + kFileAnswerLengthOffset);
    if (size < 0 || static_cast<std::size_t>(size) > length - kFileAnswerDataOffset)
        return false;
    name = plat::readGbkField(answer + kFileAnswerNameOffset, kFileAnswerNameSize);
    data.assign(reinterpret_cast<const char*>(answer + kFileAnswerDataOffset), static_cast<std::size_t>(size));
    return true;
}

plat::LParam ExpandPackedDownload(const PackedDownload* record)
{
    if (!record || !record->pData || record->nPackedLength <= 0 || record->nExpandedLength <= 0)
        return 0;
    if (record->nExpandedLength >= kMaxExpandedDownload)
        return 0;
    g_keptPackedExpansion.clear();
    g_keptPackedExpansion.shrink_to_fit();
    auto expanded = plat::zlibUncompress(
        std::span(record->pData, static_cast<std::size_t>(record->nPackedLength)),
        static_cast<std::size_t>(record->nExpandedLength));
    if (!expanded)
        return 0;
    g_keptPackedExpansion = std::move(*expanded);
    return reinterpret_cast<plat::LParam>(g_keptPackedExpansion.data());
}

const std::vector<std::uint8_t>& GetKeptExpansion() { return g_keptPackedExpansion; }

std::string GetInstallerPath()
{
    std::string name = IniGetStringDef(kUpgradeSettingSection, kInstallerKey, kDefaultInstallerName, CPublicData::MainProfilePath());
    if (!plat::isSafeFileName(name))
        name = kDefaultInstallerName;
    return plat::programDir() + name;
}

bool StartDownloadedInstaller(CKtChildFrame& frame)
{
    // A downloaded program runs only when the user says so.
    if (plat::messageBox(&frame, kInstallerQuestion, kInstallerCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return false;
    const std::string installer = GetInstallerPath();
    if (!plat::fileExists(installer))
        return false;
    plat::setFileTime(installer, plat::nowUtc());
    const std::string program = plat::currentExecutablePath();
    const std::size_t slash = program.rfind('/');
    const std::string programName = slash == std::string::npos ? program : program.substr(slash + 1);
    if (!plat::startDetachedProcess(installer, {"/", programName}, plat::programDir()))
        return false;
    g_bAskOnClose = false;  // leaving asks nothing
    frame.post(plat::WM_COMMAND, kCmdAppExit, 0);
    return true;
}

bool OpenServerManager(CKtChildFrame* frame)
{
    // The operator tools' panel: it is made once and shows no window.
    return OpenDialog("CSrvManager", frame, false) == plat::IDOK;
}
