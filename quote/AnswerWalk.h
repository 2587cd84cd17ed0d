// Reading answer events: the bytes of a whole answer packet and the real-time records in it.
#pragma once

#include <cstddef>
#include <cstdint>

struct CodeInfo;
struct CommEventRecord;

// The bytes of an answer event; null (length 0) for anything but a whole answer packet.
const std::uint8_t* AnswerBytes(const CommEventRecord* event, std::size_t* length);
// The end of the event's bytes when answer is their start; else null.
const std::uint8_t* AnswerEnd(const std::uint8_t* answer, const CommEventRecord* event);
// The body size of the record at `at` (given when not 0, else its market's, else the
// fallback code's); 0 when it has none or the record doesn't lie whole before end.
int WholeRecordBody(const std::uint8_t* at, const std::uint8_t* end, int given, const CodeInfo* fallback);
