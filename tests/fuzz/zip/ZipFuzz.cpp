// libFuzzer target: zip extraction. Whatever the archive holds, nothing is written outside the
// target folder, not even through a link planted in it beforehand, and no link is made.
#include "platform/system/Zip.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kCap = 1 << 20; // keeps each run quick

// The names below root, outside the target folder.
std::size_t countOutside(const fs::path& root, const fs::path& target)
{
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path() == target) {
            it.disable_recursion_pending();
            continue;
        }
        ++n;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path root = fs::path(fuzz::workDir()) / "zip";
    const fs::path target = root / "target";
    const fs::path outside = root / "outside";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(target);
    fs::create_directories(outside);
    fuzz::put((root / "sentinel").string(), "sentinel");
    fs::create_directory_symlink(outside, target / "planted", ec);
    const std::size_t before = countOutside(root, target);

    const std::string archive = fuzz::workDir() + "in.zip";
    fuzz::put(archive, fuzz::bytesOf(data, size));
    plat::listZipEntries(archive);
    const plat::ZipExtractResult r = plat::extractZip(archive, target.string(), kCap);

    if (countOutside(root, target) != before || !fs::is_empty(outside))
        std::abort(); // something landed outside the target
    for (auto it = fs::recursive_directory_iterator(target, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink() && it->path() != target / "planted")
            std::abort(); // an archive made a link
    }
    if (r.totalBytes > kCap)
        std::abort();
    return 0;
}
