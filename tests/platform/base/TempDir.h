// A fresh folder per test, removed afterwards.
#pragma once

#include "platform/base/Path.h"

#include <cstdlib>
#include <string>

namespace plattest {

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = "/tmp/orvex_platbase_XXXXXX";
        if (char* p = ::mkdtemp(tmpl.data()))
            path_ = std::string(p) + "/";
    }
    ~TempDir() { plat::removeTree(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline std::string readAll(const std::string& path)
{
    std::string s;
    plat::readFile(path, s);
    return s;
}

} // namespace plattest
