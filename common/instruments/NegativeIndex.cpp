#include "common/instruments/NegativeIndex.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace {

struct NegativeIndexLists {
    std::map<std::string, std::string> state;  // class key -> "1" listed, "0" loaded
    std::map<std::string, std::string> files;  // class key -> ini file name
    std::map<std::string, std::map<std::string, std::string>> texts;  // class key -> texts
};

NegativeIndexLists& lists()
{
    static NegativeIndexLists l;
    return l;
}

std::string classKey(uint16_t market)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0x", unsigned(market & 0xFFF0));
    std::string k = buf;
    if (k.size() > 4) k = k.substr(k.size() - 4);
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

void unload(const std::string& key)
{
    lists().texts.erase(key);
    if (lists().state.count(key)) lists().state[key] = "1";
}

int loadedCount()
{
    int n = 0;
    for (const auto& [k, s] : lists().state)
        if (s == "0") ++n;
    return n;
}

} // namespace

void LoadNegativeIndexList()
{
    NegativeIndexLists& l = lists();
    l.state.clear();
    l.files.clear();
    const std::string file = GetUserDataPath(kFolderSetting) + kNegativeIndexFile;
    if (plat::fileExists(file))
        for (const std::string& key : plat::profile::keyNames("SHOWVALUE", file)) {
            l.state[key] = "1";
            std::string name = plat::profile::readString("SHOWVALUE", key, "", file);
            l.files[key] = name.empty() ? key + ".ini" : name;
        }
    l.texts.clear();
}

int LoadNegativeIndexMarket(uint16_t market, int load)
{
    NegativeIndexLists& l = lists();
    const std::string key = classKey(market);
    const auto it = l.state.find(key);
    if (it == l.state.end()) return 0;
    if (!load) {
        unload(key);
        return loadedCount();
    }
    if (it->second == "0") return 0;
    const std::string& name = l.files[key];
    // The file name comes from a settings file: only a plain name inside the settings folder.
    const std::string file = GetUserDataPath(kFolderSetting) + name;
    if (!plat::isSafeFileName(name) || !plat::fileExists(file)) {
        unload(key);
        return 0;
    }
    unload(key);
    auto& texts = l.texts[key];
    for (const auto& [code, value] : plat::profile::sectionEntries("INFO", file)) {
        std::vector<std::string> items;
        SplitStringToArray(value, std::string(1, '\x02'), items);
        for (const std::string& item : items) {
            const auto eq = item.find('=');
            if (eq == std::string::npos || eq == 0) continue;
            texts[code + "-" + item.substr(0, eq)] = item.substr(eq + 1);
        }
    }
    l.state[key] = "0";
    return loadedCount();
}

void GetNegativeIndexText(const std::string& textKey, uint16_t market, std::string& out)
{
    out.clear();
    const auto t = lists().texts.find(classKey(market));
    if (t == lists().texts.end()) return;
    const auto it = t->second.find(textKey);
    if (it != t->second.end()) out = it->second;
}

int ReadMemoIndexFile(const CodeInfo* key, std::vector<MemoIndexRecord>& records)
{
    records.clear();
    if (!key) return 0;
    const std::string code = key->codeText();
    if (code.empty() || !plat::isSafeFileName(code)) return 0;
    std::string bytes;
    if (!plat::readFile(GetUserDataPath(13) + code + "/" + code + ".idx", bytes)) return 0;
    const size_t n = bytes.size() / MemoIndexRecord::kImageSize;
    records.reserve(n);
    for (size_t i = 0; i < n; ++i)
        records.push_back(MemoIndexRecord::FromBytes(
            reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * MemoIndexRecord::kImageSize));
    return static_cast<int>(n);
}
