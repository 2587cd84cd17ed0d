// Whether an answer holds every record it counts. A frame cut short and filled up with the
// bytes of the frames after it still carries its first count: its "records" would be other
// answers' bytes, so such an answer is refused whole rather than read in part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Empty when every record the answer counts lies whole inside its bytes and, where a record's
// size follows its market, each quote record belongs to a market the terminal knows, or when
// the answer is of a kind with no counted records; else why it is refused (for the run log).
// Pushed quotes (0x0A02) are refused when a record they hold has no code or is a frame head.
std::string CutAnswerReason(const std::uint8_t* answer, std::size_t length);

// An answer whose records have one size whatever their market (the pushed quotes, 0x0A02)
// without its records of a market the terminal does not know, its count mended: the others
// still reach the views; one counting more records than its bytes hold keeps those they hold.
// Empty when nothing is left out or mended (or the answer is of another kind); skipped gets
// the number of records of no known market left out.
std::vector<std::uint8_t> WithoutUnknownMarketRecords(const std::uint8_t* answer, std::size_t length,
                                                      int* skipped = nullptr);
