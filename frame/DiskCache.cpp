#include "frame/DiskCache.h"

#include "data/store/KtDisk.h"

CKtDisk* GetDiskCache()
{
    static CKtDisk store;
    return &store;
}
