#include "chart/StoredBarsAhead.h"

#include "chart/FormulaCalc.h"
#include "data/store/DataFileName.h"
#include "platform/base/Sync.h"

#include <algorithm>
#include <exception>

StoredBarsAhead::StoredBarsAhead(const std::vector<const CodeInfo*>& codes, std::vector<File> files, int workers,
                                 std::size_t window)
    : m_files(std::move(files)), m_window(std::max<std::size_t>(window, 1))
{
    // Waking the workers at every instrument costs the run more than a read.
    m_batch = std::max<std::size_t>(m_window / 4, 1);
    m_codes.reserve(codes.size());
    m_jobs.resize(codes.size() * m_files.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        m_codes.push_back(codes[i] ? *codes[i] : CodeInfo());
        for (std::size_t f = 0; f < m_files.size(); ++f) {
            Job& job = m_jobs[i * m_files.size() + f];
            job.usesLeft = std::max(m_files[f].uses, 1);
            if (!codes[i]) job.state = State::Gone;
        }
    }
    const std::size_t wanted = std::min<std::size_t>(std::size_t(std::max(workers, 0)), m_jobs.size());
    for (std::size_t w = 0; w < wanted; ++w) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            // Fewer workers (or none): the run reads the rest itself.
            break;
        }
    }
}

StoredBarsAhead::~StoredBarsAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

int StoredBarsAhead::DefaultWorkers()
{
    // The cores this process may use, not the machine's: a run pinned to two has one worker.
    return std::clamp(plat::usableCores() - 1, 1, 3);
}

bool StoredBarsAhead::Claimable(bool batch)
{
    while (m_claim < m_jobs.size() && m_jobs[m_claim].state != State::Waiting) ++m_claim;
    if (m_claim >= m_jobs.size()) return false;
    const std::size_t end = m_head + m_window;
    const std::size_t at = m_claim / m_files.size() + (batch ? m_batch - 1 : 0);
    return at < end || end >= m_codes.size();
}

std::vector<std::uint8_t> StoredBarsAhead::Spare()
{
    if (m_spares.empty()) return {};
    std::vector<std::uint8_t> images = std::move(m_spares.back());
    m_spares.pop_back();
    return images;
}

void StoredBarsAhead::Keep(std::vector<std::uint8_t>&& images)
{
    if (images.capacity() == 0) return;
    // Kept with its records: the next read overwrites them without laying the room out again.
    m_spares.push_back(std::move(images));
    images = {};
}

void StoredBarsAhead::Work()
{
    // The files are of a few folders: each is looked up once per worker.
    MadeFoldersScope folders;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_stop && !Claimable(false) && m_claim < m_jobs.size()) {
            ++m_sleepers;
            m_wake.wait(lock, [this] { return m_stop || Claimable(true) || m_claim >= m_jobs.size(); });
            --m_sleepers;
        }
        if (m_stop || m_claim >= m_jobs.size()) return;
        const std::size_t at = m_claim++;
        Job& job = m_jobs[at];
        job.state = State::Reading;
        const CodeInfo code = m_codes[at / m_files.size()];
        const std::uint16_t unit = m_files[at % m_files.size()].unit;
        std::vector<std::uint8_t> images = Spare();
        lock.unlock();
        bool read = true;
        try {
            ReadStoredImages(code, unit, images);
        } catch (const std::exception&) {
            read = false;  // the run reads it itself
        }
        lock.lock();
        // The run may have passed the instrument or read the file itself meanwhile.
        const bool wanted = read && job.state == State::Reading;
        job.state = wanted ? State::Ready : State::Gone;
        if (wanted) job.images = std::move(images);
        else Keep(std::move(images));
        ++m_reads;
    }
}

void StoredBarsAhead::MoveTo(std::size_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    index = std::min(index, m_codes.size());
    for (std::size_t i = m_head * m_files.size(); i < index * m_files.size() && i < m_jobs.size(); ++i) {
        Job& job = m_jobs[i];
        // A read under way is dropped when it ends.
        job.state = State::Gone;
        Keep(std::move(job.images));
    }
    m_head = std::max(m_head, index);
    if (m_sleepers > 0 && Claimable(true)) m_wake.notify_all();
}

bool StoredBarsAhead::Take(const CodeInfo& code, std::uint16_t unit, std::vector<std::uint8_t>& images)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_head >= m_codes.size() || !(m_codes[m_head] == code)) return false;
    const auto file = std::find_if(m_files.begin(), m_files.end(), [unit](const File& f) { return f.unit == unit; });
    if (file == m_files.end()) return false;
    Job& job = m_jobs[m_head * m_files.size() + std::size_t(file - m_files.begin())];
    // Not read yet: the workers are behind (or one was put off its core), and reading is quicker
    // than waiting for them; a read under way is dropped when it ends.
    if (job.state != State::Ready) {
        job.state = State::Gone;
        return false;
    }
    if (--job.usesLeft > 0) {
        images = job.images;
        return true;
    }
    // The caller's buffer goes to the spares for a later read.
    images.swap(job.images);
    Keep(std::move(job.images));
    job.state = State::Gone;
    return true;
}
