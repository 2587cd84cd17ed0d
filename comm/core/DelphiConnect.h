// The parameter-record entry: a connect from the small parameter record, raw bytes sent on a
// session, or a quote request for a list of codes, for callers that cannot fill a connect block.
#pragma once

#include "comm/core/CommFrame.h"
#include "common/comm/CommLibraryAbi.h"

#include <optional>
#include <span>

class CKtCommunication;

// The size of one code entry: the market word and six code characters.
constexpr std::size_t kDelphiCodeSize = 8;

// 0 for a null record or pointer; the connect's, the send's or the request's result; -1 for a
// bad count or handle or an unknown command; -2 when no request could be built.
int DelphiConnect(CKtCommunication& comm, const OstDelphiCommand* command);

// The code request of a command type: 8 n + 28 bytes, the count at 16, the codes at 20.
CommBytes BuildDelphiCodeRequest(std::uint16_t type, std::span<const std::uint8_t> codes);
// The push registration over the distinct codes (same market word and six characters).
CommBytes BuildDelphiPushRequest(std::span<const std::uint8_t> codes);
// The combined request 0x8FFE: the count at 16, the int16 lengths from 18, then the requests.
std::optional<CommBytes> BuildCombinedRequest(const std::vector<CommBytes>& requests);
