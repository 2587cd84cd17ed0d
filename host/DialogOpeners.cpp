#include "host/DialogOpeners.h"

#include "common/RunLog.h"
#include "host/PageAccess.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace {

// Between the fields of a column format request: no title holds it.
constexpr char kFieldSeparator = '\x1f';

struct OpenerTable {
    std::mutex mutex;
    std::map<std::string, DialogOpener> openers;
    std::set<std::string> logged;  // names without opener, logged once
};

OpenerTable& table()
{
    static OpenerTable t;
    return t;
}

} // namespace

void RegisterDialogOpener(const std::string& name, DialogOpener opener)
{
    OpenerTable& t = table();
    std::lock_guard lock(t.mutex);
    if (opener) t.openers[name] = std::move(opener);
    else t.openers.erase(name);
}

std::vector<std::string> DialogOpenerNames()
{
    OpenerTable& t = table();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (const auto& entry : t.openers) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

bool HasDialogOpener(const std::string& name)
{
    OpenerTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.openers.count(name) > 0;
}

int OpenDialog(const std::string& request, plat::Window* owner, bool modal, std::string* answer)
{
    DialogRequest r;
    const std::size_t space = request.find(' ');
    r.name = request.substr(0, space);
    if (space != std::string::npos) r.arguments = request.substr(space + 1);
    r.owner = owner;
    r.modal = modal;
    DialogOpener opener;
    {
        OpenerTable& t = table();
        std::lock_guard lock(t.mutex);
        const auto it = t.openers.find(r.name);
        if (it != t.openers.end()) {
            opener = it->second;
        } else if (t.logged.insert(r.name).second) {
            WriteRunLog((modal ? "dialog not available yet: " : "window not available yet: ") + r.name);
        }
    }
    if (answer) answer->clear();
    if (!opener) return plat::IDCANCEL;
    // The opener runs outside the lock: a dialog may open another one.
    if (r.arguments.empty()) {
        PageAccess* page = GetWorkspacePages().PageOf(owner);
        r.page = page ? page->PageWindow() : nullptr;
        r.instrument = GetWorkspacePages().InstrumentOf(r.page);
    }
    const int code = opener(r);
    if (answer) *answer = std::move(r.answer);
    return code;
}

int OpenSystemSettingsSheet(plat::Window* owner, int page)
{
    return OpenDialog(std::string(kSystemSettingsDialog) + " " + std::to_string(page), owner, true);
}

std::string ColumnFormatRequestText(const ColumnFormatRequest& request)
{
    std::string text = std::string(kColumnFormatDialog) + ' ' + request.group + kFieldSeparator + request.title;
    for (const auto& [id, title] : request.columns)
        text += kFieldSeparator + std::to_string(id) + kFieldSeparator + title;
    return text;
}

bool ParseColumnFormatRequest(const std::string& arguments, ColumnFormatRequest& out)
{
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t at = arguments.find(kFieldSeparator, from);
        fields.push_back(arguments.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    out = {};
    if (fields.size() < 2 || fields[0].empty()) return false;
    out.group = fields[0];
    out.title = fields[1];
    // A column whose id doesn't read is left out; a lone id at the end has no title and goes too.
    for (std::size_t i = 2; i + 1 < fields.size(); i += 2) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(fields[i].c_str(), &end, 10);
        if (fields[i].empty() || *end != '\0' || id > 0xFFFF) continue;
        out.columns.emplace_back(std::uint16_t(id), fields[i + 1]);
    }
    return true;
}
