// The stand-in's K-line answers (0x0E07): day bars and minute bars of its seeded history, one
// series that runs into today's bars, asked from an offset back from the newest bar.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/quoteserver/IntradayAnswers.h"

namespace quoteserver {

// How many trading days of history the stand-in keeps per instrument.
inline constexpr int kKLineHistoryDays = kSeededHistoryDays;

// The answer of a 44-byte K-line request: the request's head, the 32-bit bar count at 16, the
// last time 0 at 20, the next offset at 24, the period code at 28 and 32-byte bars from 32
// (date, open, high, low, close, amount, volume, 0), oldest first: day bars for unit 0x10 (the
// pages make weeks, months, quarters and years of them), one-minute bars for 0xC0 and five-minute
// bars for 0x30 (made into 15, 30, 60 and more minutes), over days before today too. An offset at
// or past the history gives a 0x0206 answer (the head and 16 zero bytes); empty for another
// request or an unknown code. With lastMinute >= 0 today's bars end at that minute, the last
// one still open. Today's bars stand as the running market does at the push tick: the deals
// pushed up to it are in them.
std::vector<std::uint8_t> KLineAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                      int lastMinute = -1, std::uint32_t tick = 0);
// A seeded day's bar, 32 bytes, as the K-line answers and the downloaded day files both carry
// it: date, open, high, low, close, the amount in money (held within its field) and the volume
// in lots of the day's market, as the pages count a pushed trade into the newest bar; a contract's
// (code, an 8-byte image) also its open interest in tenths of a lot as the day has traded of
// `dayVolume`, the whole day's volume.
std::vector<std::uint8_t> DayBarBytes(const SeededDay& day, const std::uint8_t* code = nullptr, std::uint32_t seed = 0,
                                      std::uint32_t dayVolume = 0);
// The size of a bar of DayBarBytes.
inline constexpr std::size_t kDayBarSize = 32;
// An instrument's seeded history for the trading date: today's whole day and the days before it
// as their DayBarBytes bars (oldest first) with their dates. Walked once for an 8-byte code image
// and kept until the trading date turns (about 61 KB an instrument), as a start downloads every
// listed instrument's thousand days and the day K-line pages ask for them again and again.
// Shared, so that one held stays whole when the trading date turns on another thread.
struct KeptDayHistory {
    SeededDay today;
    std::vector<std::uint32_t> dates;
    std::vector<std::uint8_t> olderBars;
};
std::shared_ptr<const KeptDayHistory> KeptDayHistoryOf(const std::uint8_t* code, std::uint32_t seed);
// The dates (yyyymmdd) of the stand-in's history, newest first: today (UTC+8), then weekdays.
std::vector<std::int32_t> KLineHistoryDates(int count);

}  // namespace quoteserver
