// The queue of market initialisation packets: a worker stages their market records one packet
// a second, and the UI thread swaps the staged markets into the tables.
#pragma once

#include "common/instruments/BourseLoader.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <vector>

struct CommEventRecord;

inline constexpr const char* kMsgMarketInitStaged = "OST Market Init Staged";
inline constexpr int kMarketInitMinBytes = 168;

// The markets of one packet, staged on the worker; walkedAll when every record was whole.
struct MarketInitStages {
    std::vector<std::unique_ptr<BourseStage>> stages;
    int recordCount = 0;
    int walked = 0;
    bool walkedAll = false;
};

// Stages the market records of one packet (any thread; touches no table). Empty for a packet
// of kMarketInitMinBytes or less or of no records. arrivedAt is the price stamp when the
// packet arrived (quotes taken since stay over its records).
MarketInitStages StageMarketInitPacket(const std::uint8_t* packet, int length,
                                       std::uint64_t arrivedAt = CurrentPriceStamp());
// UI thread: applies the staged markets, writes their init files, derives the whole-market
// types when the packet was walked whole; the number of markets applied.
int ApplyMarketInitStages(MarketInitStages& staged);

// UI thread, after a packet's markets: the two tables the program fills itself (blocks, former
// names) exist, and the block table lists the block files' blocks, whether the system block
// archive came before the markets or after them.
void PrepareSpecialBourses();

// Copies min(total, received) bytes of the record's packet into the queue and returns at once;
// the first call starts the worker. A waiting packet whose markets the new one all carries is
// dropped (the last initialisation of a market wins), and the queue is bounded: the oldest
// packets go first. The staged markets go to the window as kMsgMarketInitStaged
// (payload MarketInitStages).
void QueueMarketInitPacket(const CommEventRecord& record, plat::WindowId window);
// The operator tools' variant on the UI thread: parses the packet at once and applies its
// markets, then reads the init files again; the markets applied.
int ProcessMarketInitNow(const CommEventRecord& record);
// Packets waiting in the queue.
int GetQueuedMarketInitCount();
// Stops and joins the worker (shut-down and tests); queued packets are dropped.
void StopMarketInitWorker();
// The worker's pause between two packets (1000 ms; tests shorten it).
void SetMarketInitIntervalForTests(int ms);
