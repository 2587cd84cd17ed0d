#include "frame/download/DataTask.h"

#include <mutex>

namespace {

std::mutex g_dataTaskRunnerMutex;
DataTaskRunner g_dataTaskRunner;
std::atomic<int> g_dataTaskBusy{0};

}  // namespace

void SetDataTaskRunner(DataTaskRunner runner)
{
    std::lock_guard lock(g_dataTaskRunnerMutex);
    g_dataTaskRunner = std::move(runner);
}

std::atomic<int>& DataTaskBusyFlag() { return g_dataTaskBusy; }

bool RunDataTask(const DataTask& request)
{
    DataTaskRunner runner;
    {
        std::lock_guard lock(g_dataTaskRunnerMutex);
        runner = g_dataTaskRunner;
    }
    if (!runner)
        return false;
    runner(request);
    return true;
}

void DataTaskThread(DataTask task)
{
    {
        std::lock_guard lock(g_dataTaskRunnerMutex);
        if (!g_dataTaskRunner)
            return;  // the local store isn't there
    }
    if (task.wFlags & kDataTaskOneFile) {
        RunDataTask(task);
    } else if (task.wFlags & kDataTaskFileList) {
        for (const std::string& file : task.ayFiles) {
            DataTask one;
            one.wFlags = kDataTaskOneFile;
            one.hWnd = task.hWnd;
            one.strPath = file;
            RunDataTask(one);
        }
    } else if (task.wFlags & kDataTaskThirdForm) {
        RunDataTask(task);
    }
}
