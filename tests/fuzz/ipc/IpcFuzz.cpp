// libFuzzer target: the records programs exchange over the local socket. A stream of frames is
// cut as the listener cuts it; every body is read as each record kind, and what reads writes
// back to the same bytes.
#include "platform/base/IpcRecord.h"

#include "FuzzSupport.h"

#include <cstdlib>

namespace ipc = plat::ipc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string stream(fuzz::bytesOf(data, size));
    std::string_view rest = stream;
    for (;;) {
        bool valid = true;
        const auto h = ipc::readFrameHeader(rest, valid);
        if (!valid || !h || rest.size() - ipc::kHeaderSize < h->length)
            break;
        const std::string whole(rest.substr(0, ipc::kHeaderSize + h->length));
        const std::string body = whole.substr(ipc::kHeaderSize);
        rest.remove_prefix(whole.size());
        if (ipc::frame(h->type, h->target, body) != whole)
            std::abort();
        if (auto m = ipc::readMessageRecord(body)) {
            if (m->name.empty() || m->name.size() > ipc::kMaxName ||
                ipc::messageBody(m->name, m->wParam, m->lParam) != body)
                std::abort();
        }
        if (auto c = ipc::readCopyDataRecord(body)) {
            if (c->data.size() > ipc::kMaxCopyData || c->data.data() < body.data() ||
                c->data.data() + c->data.size() != body.data() + body.size() ||
                ipc::copyDataBody(c->from, c->kind, c->data) != body)
                std::abort();
        }
        if (auto r = ipc::readReply(body)) {
            if (ipc::replyBody(*r) != body)
                std::abort();
        }
    }
    return 0;
}
