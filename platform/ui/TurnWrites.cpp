#include "platform/ui/TurnWrites.h"

#include "platform/base/GatheredWrites.h"
#include "platform/ui/App.h"

#include <QThread>

#include <map>
#include <memory>

namespace plat {

namespace {

// The files gathered in the current turn, by the name given (UI thread only).
std::map<std::string, std::unique_ptr<profile::GatheredWrites>>& gatheredThisTurn()
{
    static std::map<std::string, std::unique_ptr<profile::GatheredWrites>> files;
    return files;
}

} // namespace

void gatherWritesForTurn(const std::string& file)
{
    App* app = App::instance();
    if (!app || !App::isUiThread() || QThread::currentThread()->loopLevel() == 0 || file.empty())
        return;
    auto& files = gatheredThisTurn();
    if (files.count(file))
        return;
    // The last turn's files are written when the application goes, if its loop ends first.
    static App* exitHandledFor = nullptr;
    if (exitHandledFor != app) {
        exitHandledFor = app;
        app->addExitHandler([] { gatheredThisTurn().clear(); });
    }
    auto gathered = std::make_unique<profile::GatheredWrites>(std::vector<std::string>{file});
    if (!App::postTask([file] { gatheredThisTurn().erase(file); }))
        return; // written as it goes
    files.emplace(file, std::move(gathered));
}

} // namespace plat
