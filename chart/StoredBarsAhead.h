// The stored bar files of a run over a list of instruments, read ahead of their use by a few
// worker threads. The workers only read the files' records (ReadStoredImages): the formulas
// and the calculation's state stay on the run's thread, which takes each instrument's bars in
// the list's order and reads a file itself whenever the workers have not got it: it never
// waits for them.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class StoredBarsAhead {
public:
    // A file every instrument's test reads: the store's unit and how many times a test takes it.
    struct File {
        std::uint16_t unit = 0;
        int uses = 1;
    };
    // How far the workers read ahead of the instrument the run is at: a few files, so that the
    // buffers going round between the run and the workers stay in the cores' caches.
    static constexpr std::size_t kWindow = 16;

    // codes: the run's instruments in order (null entries read nothing). No worker starts
    // without instruments or files.
    StoredBarsAhead(const std::vector<const CodeInfo*>& codes, std::vector<File> files,
                    int workers = DefaultWorkers(), std::size_t window = kWindow);
    // Stops the workers; a read under way is finished first.
    ~StoredBarsAhead();
    StoredBarsAhead(const StoredBarsAhead&) = delete;
    StoredBarsAhead& operator=(const StoredBarsAhead&) = delete;

    // Three workers at most, one core left to the run's own thread.
    static int DefaultWorkers();
    int WorkerCount() const { return int(m_workers.size()); }
    // The files the workers have read so far (also those the run had passed meanwhile).
    std::size_t ReadsDone() const { return m_reads.load(); }

    // The run is at the instrument of that index: what was read for the ones before goes.
    void MoveTo(std::size_t index);
    // The stored records of the current instrument's file of that unit once a worker has read
    // it; false when the code is not the current instrument's, the unit is none of the files,
    // its uses are taken or no worker has read it yet: the caller reads the file itself.
    bool Take(const CodeInfo& code, std::uint16_t unit, std::vector<std::uint8_t>& images);

private:
    enum class State : unsigned char { Waiting, Reading, Ready, Gone };
    struct Job {
        std::vector<std::uint8_t> images;
        State state = State::Waiting;
        int usesLeft = 0;
    };
    void Work();
    // Whether a worker may read the next job (the claim skips jobs gone or taken over by the
    // run); a worker that waited goes on once a batch of jobs fits the window.
    bool Claimable(bool batch);
    // A buffer of the spares (the room of files already read), or a new one.
    std::vector<std::uint8_t> Spare();
    void Keep(std::vector<std::uint8_t>&& images);

    std::vector<CodeInfo> m_codes;
    std::vector<File> m_files;
    std::vector<Job> m_jobs;  // instrument i's file f at i * files + f
    std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // the window moved or the run stops
    std::size_t m_head = 0;   // the instrument the run is at
    std::size_t m_claim = 0;  // the next job to read
    std::size_t m_batch = 1;
    int m_sleepers = 0;       // workers waiting for the window to move
    bool m_stop = false;
    std::atomic<std::size_t> m_reads{0};
    std::vector<std::vector<std::uint8_t>> m_spares;
    std::vector<std::thread> m_workers;
};
