// Builds block.def and the .blk files of the system blocks from the downloaded sysblock pair.
#pragma once

#include <cstdint>
#include <string>

struct BlockBuildParams {
    std::string listPath;    // the block list (ini)
    std::string dataPath;    // the block data (12-byte records)
    std::string blockFolder; // ends with "/"
    uint32_t window = 0;     // notified with wParam 2 when done; 0 for none
    uint32_t message = 0;
};

// The build itself, on the calling thread: 1 when the block files were built, 0 when a
// precondition failed.
int BuildSystemBlocks(const BlockBuildParams& params);
// Runs the build on a worker of its own; workers still running are joined at the program's end.
void StartBlockBuildThread(const BlockBuildParams& params);
// Waits for every started build (tests, shutdown).
void JoinBlockBuildThreads();
