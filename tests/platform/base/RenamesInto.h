// How many times a file of a folder was put in place by a rename (each atomic write ends so)
// while a call ran: the kernel queues the folder's events as they happen, so they are read
// after the call, without waiting.
#pragma once

#include <functional>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace plattest {

// -1 when the folder can't be watched.
inline int renamesInto(const std::string& dir, const std::string& name, const std::function<void()>& call)
{
    const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (in < 0)
        return -1;
    if (::inotify_add_watch(in, dir.c_str(), IN_MOVED_TO) < 0) {
        ::close(in);
        return -1;
    }
    call();
    int count = 0;
    alignas(inotify_event) char buf[16384];
    for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;) {
        for (ssize_t off = 0; off < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
            if (e->len && name == e->name)
                ++count;
            off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    ::close(in);
    return count;
}

} // namespace plattest
