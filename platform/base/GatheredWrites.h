// Several rewrites of one settings file made as one.
#pragma once

#include <string>
#include <vector>

namespace plat::profile {

// Gathers the writes to the named files while it lives into one atomic write each, for a run
// of calls that rewrite one file several times (a start filling in its defaults). Every
// plat::profile call of this process sees the file as written so far; the file itself is
// written when the last gathering of it ends, with the bytes the separate writes would have
// left. A crash before then leaves each file as it was. Only for a stretch in which nothing
// reads those files otherwise (a copy or a size check of the file, another process): that sees
// the file as it was. Files shared with other processes are not gathered. A gathered write is
// true once in memory; a failure of the one write at the end is told as any failed save.
class GatheredWrites {
public:
    explicit GatheredWrites(const std::vector<std::string>& files);
    GatheredWrites(const GatheredWrites&) = delete;
    GatheredWrites& operator=(const GatheredWrites&) = delete;
    ~GatheredWrites();

private:
    std::vector<std::string> m_paths;
};

} // namespace plat::profile
