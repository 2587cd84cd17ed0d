#include "app/mainframe/DamagedFileNoticeImpl.h"

#include "frame/ChildFrames.h"
#include "common/RunLog.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/App.h"

#include <algorithm>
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

// A box shown: counted, and the names it showed added, for the state picture.
void NoteBox(int& boxes, std::string& named, const std::vector<std::string>& paths)
{
    std::lock_guard lock(g_stateMutex);
    ++boxes;
    for (const std::string& path : paths) named += (named.empty() ? "" : "|") + plat::fileName(path);
}

// "<boxes>|<names>" as the state picture reads it.
std::string BoxState(const int& boxes, const std::string& named)
{
    std::lock_guard lock(g_stateMutex);
    return std::to_string(boxes) + (named.empty() ? "" : "|" + named);
}

// The head, a line a file, then the closing line.
std::string NoticeText(const char* head, const std::vector<std::string>& lines, const char* after)
{
    std::string text = head;
    for (const std::string& line : lines) text += "\n" + line;
    text += "\n";
    text += after;
    return text;
}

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
    std::vector<std::string> paths;
    for (const plat::DamagedFile& f : files) paths.push_back(f.path);
    NoteBox(g_boxes, g_named, paths);
    g_boxOpen = true;
    plat::messageBox(GetMainFrameWindow(), DamagedFileNoticeText(files), kNoticeCaption,
                     plat::MB_OK | plat::MB_ICONWARNING);
    g_boxOpen = false;
    // Files found while the box was open get their own, after it.
    NameFiles();
}

// Failed saves: one box at a time, "保存失败", naming the files that kept their older bytes.
constexpr const char* kSaveCaption = "保存失败";
constexpr const char* kSaveHead = "以下文件未能保存（磁盘已满或不可写），文件仍是上次保存的内容：";
constexpr const char* kSaveAfter = "请腾出磁盘空间或检查文件权限后再保存一次。";

bool g_saveBoxOpen = false;
std::vector<std::string> g_unsaved;  // UI thread: failed, not yet named
int g_saveBoxes = 0;                 // under g_stateMutex
std::string g_unsavedNamed;

// The folder the program keeps the user's files in: the one above Setting/.
bool IsUserFile(const std::string& path)
{
    std::string setting = plat::folderOf(CPublicData::MainProfilePath());
    while (!setting.empty() && setting.back() == '/') setting.pop_back();
    const std::string root = plat::folderOf(setting);
    return !root.empty() && path.compare(0, root.size(), root) == 0;
}

void NameUnsaved()
{
    if (!g_mainUp || g_saveBoxOpen || g_unsaved.empty()) return;
    const std::vector<std::string> files = std::move(g_unsaved);
    g_unsaved.clear();
    NoteBox(g_saveBoxes, g_unsavedNamed, files);
    g_saveBoxOpen = true;
    plat::messageBox(GetMainFrameWindow(), FailedSaveNoticeText(files), kSaveCaption, plat::MB_OK | plat::MB_ICONWARNING);
    g_saveBoxOpen = false;
    NameUnsaved();
}

class FailedSaveNoticeImpl final : public plat::FailedSaveNotice {
public:
    void SaveFailed(const std::string& path) override
    {
        plat::App::postTask([path] {
            if (!IsUserFile(path)) return;
            WriteRunLog(path + " could not be saved, it keeps its older bytes");
            if (std::find(g_unsaved.begin(), g_unsaved.end(), path) == g_unsaved.end()) g_unsaved.push_back(path);
            NameUnsaved();
        });
    }
};

} // namespace

void InstallDamagedFileNotice()
{
    static DamagedFileNoticeImpl notice;
    plat::setDamagedFileNotice(&notice);
    static FailedSaveNoticeImpl saves;
    plat::setFailedSaveNotice(&saves);
}

void ShowDamagedFileNoticeWhenUp()
{
    plat::App::postTask([] {
        g_mainUp = true;
        NameFiles();
        NameUnsaved();
    });
}

std::string FailedSaveNoticeText(const std::vector<std::string>& files)
{
    return NoticeText(kSaveHead, files, kSaveAfter);
}

std::string FailedSaveNoticeState()
{
    return BoxState(g_saveBoxes, g_unsavedNamed);
}

std::string DamagedFileNoticeText(const std::vector<plat::DamagedFile>& files)
{
    std::vector<std::string> lines;
    for (const plat::DamagedFile& f : files) {
        lines.push_back(f.path + "（" +
                        (f.keptAs.empty() ? std::string(kNoticeNotMoved)
                                          : kNoticeKept + plat::fileName(f.keptAs) + kNoticeDefaults) +
                        "）");
    }
    return NoticeText(kNoticeHead, lines, kNoticeAfter);
}

std::string DamagedFileNoticeState()
{
    return BoxState(g_boxes, g_named);
}
