#include "data/comm/RequestOwner.h"

#include "common/comm/RequestHeader.h"
#include "platform/base/HandleTable.h"

namespace {

// One table for the whole process: two owners can never hold the same word.
plat::HandleTable& OwnerWords()
{
    static plat::HandleTable table;
    return table;
}

} // namespace

RequestOwner::RequestOwner() : m_ownerWord(OwnerWords().add(this)) {}

RequestOwner::~RequestOwner() { ReleaseOwnerWord(); }

bool RequestOwner::StampRequest(std::uint8_t* request, std::size_t length) const
{
    return m_ownerWord != 0 && SetRequestOwnerWord(request, length, m_ownerWord);
}

bool RequestOwner::IsOwnAnswer(const std::uint8_t* answer, std::size_t length) const
{
    return m_ownerWord != 0 && length >= kRequestHeaderSize &&
           GetRequestOwnerWord(answer, length) == m_ownerWord;
}

void RequestOwner::ReleaseOwnerWord()
{
    if (m_ownerWord == 0)
        return;
    OwnerWords().release(m_ownerWord);
    m_ownerWord = 0;
}

RequestOwner* FindRequestOwner(std::uint32_t word) { return OwnerWords().findAs<RequestOwner>(word); }

RequestOwner* FindAnswerOwner(const std::uint8_t* answer, std::size_t length)
{
    return FindRequestOwner(GetRequestOwnerWord(answer, length));
}

std::size_t CountRequestOwners() { return OwnerWords().size(); }
