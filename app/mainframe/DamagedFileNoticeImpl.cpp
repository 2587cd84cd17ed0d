#include "app/mainframe/DamagedFileNoticeImpl.h"

#include "frame/ChildFrames.h"
#include "common/RunLog.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/App.h"

#include <atomic>
#include <mutex>

namespace {

constexpr const char* kNoticeCaption = "文件损坏";
constexpr const char* kNoticeHead = "以下文件已损坏，无法完整读取：";
constexpr const char* kNoticeKept = "原文件另存为 ";
constexpr const char* kNoticeDefaults = "，改用默认设置";
constexpr const char* kNoticeNotMoved = "无法移开：按能读出的部分使用，不再写入";
constexpr const char* kNoticeAfter = "此后的设置保存在新文件中，其他文件不受影响。";

// UI thread only.
bool g_mainUp = false;
bool g_boxOpen = false;

std::mutex g_stateMutex;
int g_boxes = 0;
std::string g_named;

void NameFiles();

class DamagedFileNoticeImpl final : public plat::DamagedFileNotice {
public:
    // Found under the reader's lock, on any thread: the log and the box wait for the loop.
    void DamagedFileFound(const plat::DamagedFile& file) override
    {
        const std::string line = file.path + " cannot be read whole" +
                                 (file.keptAs.empty() ? ", left as it is" : ", kept as " + file.keptAs);
        plat::App::postTask([line] {
            WriteRunLog(line);
            NameFiles();
        });
    }
};

void NameFiles()
{
    if (!g_mainUp || g_boxOpen) return;
    std::vector<plat::DamagedFile> files = plat::takeUnnamedDamagedFiles();
    if (files.empty()) return;
    {
        std::lock_guard lock(g_stateMutex);
        ++g_boxes;
        for (const plat::DamagedFile& f : files)
            g_named += (g_named.empty() ? "" : "|") + plat::fileName(f.path);
    }
    g_boxOpen = true;
    plat::messageBox(GetMainFrameWindow(), DamagedFileNoticeText(files), kNoticeCaption,
                     plat::MB_OK | plat::MB_ICONWARNING);
    g_boxOpen = false;
    // Files found while the box was open get their own, after it.
    NameFiles();
}

} // namespace

void InstallDamagedFileNotice()
{
    static DamagedFileNoticeImpl notice;
    plat::setDamagedFileNotice(&notice);
}

void ShowDamagedFileNoticeWhenUp()
{
    plat::App::postTask([] {
        g_mainUp = true;
        NameFiles();
    });
}

std::string DamagedFileNoticeText(const std::vector<plat::DamagedFile>& files)
{
    std::string text = kNoticeHead;
    for (const plat::DamagedFile& f : files) {
        text += "\n" + f.path + "（";
        text += f.keptAs.empty() ? std::string(kNoticeNotMoved)
                                 : kNoticeKept + plat::fileName(f.keptAs) + kNoticeDefaults;
        text += "）";
    }
    text += "\n";
    text += kNoticeAfter;
    return text;
}

std::string DamagedFileNoticeState()
{
    std::lock_guard lock(g_stateMutex);
    return std::to_string(g_boxes) + (g_named.empty() ? "" : "|" + g_named);
}
