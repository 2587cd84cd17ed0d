#include "host/DialogOpeners.h"

#include "common/RunLog.h"
#include "host/Workspace.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace {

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
        r.page = WorkspacePageOf(owner);
        r.instrument = WorkspaceInstrumentOf(r.page);
    }
    const int code = opener(r);
    if (answer) *answer = std::move(r.answer);
    return code;
}
