// The one local data store kept for the frames.
#pragma once

class CKtDisk;
struct DataTask;
struct InstallRequest;

// Made without a window on first use and kept for the process.
CKtDisk* GetDiskCache();

// The store's install request of a data task: one file (path, option bytes, the values at 14
// and 18 as the two words) or the third form, a generation (text as the path, the two dates as
// the words, the period as option byte 0).
InstallRequest InstallRequestOfTask(const DataTask& task);
// The frames' data tasks run on this store from now on (once, at start-up).
void InstallDiskDataTasks();
