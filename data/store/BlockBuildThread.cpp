#include "data/store/BlockBuildThread.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/ui/Messages.h"

namespace {

constexpr int kBlockDataRecordSize = 12;
constexpr uint64_t kMaxBlockData = 64u << 20;
constexpr plat::WParam kBlocksBuilt = 2;

struct BuildThreads {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~BuildThreads()
    {
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
    }
};

BuildThreads& Threads()
{
    static BuildThreads threads;
    return threads;
}

// atol: leading blanks, an optional sign, digits; anything else gives 0.
long NumberOf(const std::string& text) { return std::atol(text.c_str()); }

} // namespace

int BuildSystemBlocks(const BlockBuildParams& p)
{
    if (!plat::fileExists(p.listPath) || !plat::fileExists(p.dataPath))
        return 0;
    MakeDirectories(p.blockFolder, true);
    std::vector<std::string> sections;
    if (!IniGetKeyNames(nullptr, sections, p.listPath) || sections.empty())
        return 0;
    const std::string defPath = p.blockFolder + "block.def";
    if (!plat::copyFile(p.listPath, defPath))
        return 0;
    std::string data;
    if (!plat::readFile(p.dataPath, data, kMaxBlockData) || data.size() % kBlockDataRecordSize != 0)
        return 0;
    std::vector<CodeInfo> codes;
    codes.reserve(data.size() / kBlockDataRecordSize);
    for (std::size_t at = 0; at < data.size(); at += kBlockDataRecordSize)
        codes.push_back(CodeInfo::fromBytes(reinterpret_cast<const uint8_t*>(data.data()) + at));

    for (const std::string& section : sections) {
        std::vector<std::string> keys;
        IniGetKeyNames(section.c_str(), keys, p.listPath);
        for (const std::string& key : keys) {
            std::string value;
            if (!IniGetString(section, key, value, p.listPath) || value.empty())
                continue;
            std::string name = key;
            bool replaced = false;
            for (char& c : name)
                if (c == '"') {
                    c = '\'';
                    replaced = true;
                }
            if (replaced) {
                plat::profile::deleteKey(section, key, defPath);
                IniWriteString(section, name, value, defPath);
            }
            // A key naming anything but one file in the block folder gets no block file.
            if (!IsUsableBlockName(name))
                continue;
            std::string image;
            std::vector<std::string> parts;
            if (SplitStringToArray(value, ",", parts) == 2) {
                const long first = NumberOf(parts[0]);
                const long count = NumberOf(parts[1]);
                std::vector<CodeInfo> entries;
                // Only the codes that exist are written for a range that runs past the data.
                for (long i = std::max(first, 0L); count > 0 && i < first + count && i < long(codes.size()); ++i)
                    entries.push_back(codes[std::size_t(i)]);
                image = BlockImageOf(entries);
            }
            plat::writeFileAtomic(p.blockFolder + name + ".blk", image);
        }
    }
    if (p.window != 0)
        plat::sendMessage(p.window, p.message, kBlocksBuilt, 0);
    return 1;
}

void StartBlockBuildThread(const BlockBuildParams& params)
{
    BuildThreads& all = Threads();
    std::lock_guard lock(all.mutex);
    all.threads.emplace_back([params] { BuildSystemBlocks(params); });
}

void JoinBlockBuildThreads()
{
    std::vector<std::thread> running;
    {
        BuildThreads& all = Threads();
        std::lock_guard lock(all.mutex);
        running.swap(all.threads);
    }
    for (std::thread& t : running)
        if (t.joinable())
            t.join();
}
