// A file the program keeps up to date many times a second for a reader beside it, at a name it
// was given exactly, without making a new file for each write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

struct OwnFileLease;

// The bytes go into a spare file of its own beside the path (`<path>.writing`), which then swaps
// names with the file at the path: a reader finds the old bytes or the new ones whole, and the
// two files take turns. The spare is written in place only while nobody else has it open, under
// a write lease that holds back anyone opening it meanwhile (a reader that looked the path up
// just before the last swap) until the bytes are whole (or, should the writer stall longer than
// the kernel's lease-break time, 45 s by default, until then); else a new spare is made. The
// leases are kept from one put to the next, on the file at the path too: the I/O signal a reader's
// open sends the thread that puts gives the lease back at once, so a reader waits only while the
// bytes are written (or while that thread is stopped). Where the file system can't swap names or
// lease, each write makes a new file and renames it over the path. No name is looked up without
// regard to case, no old bytes are compared and nothing is synced.
class OwnFile {
public:
    enum class Put {
        written,
        // The path was written before and went since (its reader removed it): nothing was made
        // at the name. The next put makes it again.
        gone,
        // Nothing could be written (no folder, a directory at the name, no room); the path is
        // left as it was.
        failed,
    };

    explicit OwnFile(std::string path);
    // The spare's name goes with it; the path stays.
    ~OwnFile();
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    Put put(std::string_view data);
    // Whether a file is at the path (its reader may have removed it), looked up from the folder
    // held once a put swapped names: a look at each period costs no walk of the whole path.
    bool atPath() const;
    const std::string& path() const { return m_path; }

    // The files made so far (one per write where a spare can't be written again).
    std::size_t filesMadeForTests() const { return m_made; }

private:
    std::string m_path;
    std::string m_spare;
    std::string m_name;
    std::string m_spareName;
    int m_folder = -1;
    // The file at the path (the last one put there) and the spare, with the bytes each holds.
    int m_current = -1;
    int m_spareFd = -1;
    // Their leases kept between puts, where this thread answers the readers they hold back.
    OwnFileLease* m_currentLease = nullptr;
    OwnFileLease* m_spareLease = nullptr;
    std::size_t m_spareSize = 0;
    bool m_swaps = true;
    bool m_leases = true;
    std::size_t m_made = 0;

    Put putByRename(std::string_view data);
    // A spare to write into, leased when it held an earlier picture; false when none can be made.
    bool takeSpare(bool& leased);
    bool makeSpare();
    bool swapNames();
    void dropSpare();
};

// Removes the spares' names of the own files still open: a process that ends at once (no
// destructors run) leaves no spare beside a file it kept.
void removeOwnFileSpares();

// Tests: as a file system that can't swap two names (every put renames a new file over the
// path), or can't lease a file (every put makes a new spare).
void limitOwnFilesForTests(bool swaps, bool leases);

} // namespace plat
