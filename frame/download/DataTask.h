// Data tasks of the local store (imports, merges and downloads of data files) that the frame
// starts in a worker, and the busy flag their progress dialog and the tasks share.
#pragma once

#include <atomic>
#include <functional>

#include "host/DataTaskRecord.h"

// The local store's runner of one request (it reports to the request's window); none installed
// means the store isn't there and a task does nothing.
using DataTaskRunner = std::function<void(const DataTask& request)>;
void SetDataTaskRunner(DataTaskRunner runner);
// Hands one request to the store's runner; false when no store is there.
bool RunDataTask(const DataTask& request);

// The worker's routine: hands the store one request per file of the task.
void DataTaskThread(DataTask task);

// Set while a data task shows progress; a task polls it and stops when it drops to 0.
std::atomic<int>& DataTaskBusyFlag();
