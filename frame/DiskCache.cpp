#include "frame/DiskCache.h"

#include "data/store/ImportSources.h"
#include "data/store/KtDisk.h"
#include "frame/download/DataTask.h"

CKtDisk* GetDiskCache()
{
    static CKtDisk store;
    return &store;
}

InstallRequest InstallRequestOfTask(const DataTask& task)
{
    InstallRequest request;
    request.flags = task.wFlags;
    request.window = task.hWnd;
    if (task.wFlags & kDataTaskOneFile) {
        request.path = task.strPath;
        for (int i = 0; i < 4; ++i) request.options[i] = task.cOptions[i];
        request.words[0] = task.nValue2;
        request.words[1] = task.nValue3;
    } else if (task.wFlags & kDataTaskThirdForm) {
        request.path = task.strText;
        request.words[0] = task.nValue1;
        request.words[1] = task.nValue2;
        request.options[0] = std::uint8_t(task.nValue4);
    }
    return request;
}

void InstallDiskDataTasks()
{
    SetDataTaskRunner([](const DataTask& task) { GetDiskCache()->ImportDataFiles(InstallRequestOfTask(task)); });
}
