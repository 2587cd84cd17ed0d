// The stand-in's lying frames (Options::hostileFrame) and the probes sent right after one: a
// quote push each, of one instrument of the client's page, at a price nothing else sends, and
// that instrument never moved again. A client that reads every frame after the bad one shows
// every probe's price for good, so a check can tell that none was lost.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quoteserver {

inline constexpr std::size_t kHostileProbes = 5;
// The head a stalled frame announces: within the largest answer, so only giving it up ends it.
inline constexpr std::int32_t kStalledFrameLength = 60000000;

using ProbePrices = std::map<std::vector<std::uint8_t>, std::int32_t>;

// The first kHostileProbes codes of a page that quote (8-byte images), in its order.
std::vector<std::vector<std::uint8_t>> ProbeCodes(const std::vector<std::vector<std::uint8_t>>& page);
// Twice the code's previous close (the seeded walks stay within 0.2% a minute of 240 minutes,
// well below it); 0 for a code with no quote.
std::int32_t ProbePrice(const std::uint8_t* code, std::uint32_t seed);
// The price as the quote table shows it, without sign: "69.16".
std::string ProbePriceText(const std::uint8_t* code, std::int32_t price);

// Sets the latest price (the high with it when lower) of every probed code's record in a quote
// list (0x0201, 0x0E05), a quote or watch push (0x0A01, 0x0A03) or a floating push (0x0A02); other
// answers and records are left as they are.
void KeepProbePrices(std::vector<std::uint8_t>& answer, const ProbePrices& prices);

// The latest price of the code (its six characters) in a quote or watch push (0x0A01, 0x0A03),
// of its last record there (a flood holds several); false when the push has none.
bool PushedPrice(const std::vector<std::uint8_t>& answer, const std::string& code, std::int32_t* price);

// A plain frame: the marker, the payload's length and the payload.
std::vector<std::uint8_t> PlainFrame(const std::string& marker, const std::vector<std::uint8_t>& payload);

// The bytes of a lying frame followed by the probes' frames (each whole, as PlainFrame gives it).
// "stall": a head announcing kStalledFrameLength bytes. "cut": a quote push of the page's codes
// (those of its first code's record size, in turn) whose head announces its whole length, of which
// only the head and its first records are sent, so that the rest of that length is taken by the
// probes: the first three whole, then the fourth in part (for records no longer than its frame).
// The record after those sent is read from the first probe's marker, of a market no client knows.
// "truncated": the same with a floating-quote push (0x0A02) of the given codes (the client's
// floating ones, in turn), of which the head and its first records are sent; "cut-payload": the
// same cut inside a record. Empty for another mode, or with no codes or fewer than four probes.
std::vector<std::uint8_t> HostileFrameBytes(const std::string& mode, const std::string& marker,
                                            const std::vector<std::vector<std::uint8_t>>& page, std::uint32_t seed,
                                            std::uint32_t tick, const std::vector<std::vector<std::uint8_t>>& probeFrames);

// A floating-quote push (0x0A02) of two or more records made a lying one: its first two records
// (92 bytes) under a count of 65535, each at twice its previous close (in whole hundredths), a price nothing else
// sends. The records' codes and those prices (thousandths); none for a push of fewer records.
ProbePrices OverCountFloatingPush(std::vector<std::uint8_t>& push);

}  // namespace quoteserver
