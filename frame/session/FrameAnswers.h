// What a child frame does with the answers no view takes: the whole answer of a data event,
// server blocks, and the info tree it requests and builds its page from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CKtChildFrame;
struct CommEventRecord;

class FrameAnswers {
public:
    explicit FrameAnswers(CKtChildFrame& frame) : m_frame(frame) {}
    FrameAnswers(const FrameAnswers&) = delete;
    FrameAnswers& operator=(const FrameAnswers&) = delete;

    // One whole answer of a data event; the result is not used.
    int ProcessAnswer(const CommEventRecord& record, int received, std::int32_t handle);
    // A 0x0408 block answer: Block/<name>.BLK, then the report page opens it; false when refused.
    bool SaveServerBlock(const std::uint8_t* answer, std::size_t length);
    void RequestInfoTree(const CommEventRecord& record);
    void OnInfoTreeAnswer(const CommEventRecord& record);

private:
    void BuildInfoTreePage(std::unordered_map<std::string, std::vector<std::string>>& table,
                           const CommEventRecord& record);
    void ForwardInfoAnswer(const CommEventRecord& record, int length);

    CKtChildFrame& m_frame;
};
