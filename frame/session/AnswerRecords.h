// Whether an answer holds every record it counts. A frame cut short and filled up with the
// bytes of the frames after it still carries its first count: its "records" would be other
// answers' bytes, so such an answer is refused whole rather than read in part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when every record the answer counts lies whole inside its bytes and each quote record
// belongs to a market the terminal knows, or when the answer is of a kind with no counted
// records; else why it is refused (for the run log).
std::string CutAnswerReason(const std::uint8_t* answer, std::size_t length);
