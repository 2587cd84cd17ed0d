// The single-instance named lock: a lock file in the user's runtime folder held with flock.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is set to an absolute folder,
// else /tmp/orvex-<uid>, created with mode 0700 and refused when it belongs to someone else.
// Empty when there is none.
std::string userRuntimeDir();

// Holds the lock named `name` (e.g. "Mutex_Orvex") for its lifetime. A second holder, in this
// or another process, is refused at once, or after waitMs when the holder may be on its way
// out; the lock goes with the object (or the process).
class SingleInstance {
public:
    explicit SingleInstance(std::string_view name, int waitMs = 0);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object holds the lock.
    bool acquired() const { return m_fd >= 0; }
    // True when the lock was refused because another holder has it (not for other failures).
    bool heldElsewhere() const { return m_heldElsewhere; }
    const std::string& lockPath() const { return m_path; }
    const std::string& error() const { return m_error; }

    void release();

private:
    int m_fd = -1;
    bool m_heldElsewhere = false;
    std::string m_path;
    std::string m_error;
};

}  // namespace plat
