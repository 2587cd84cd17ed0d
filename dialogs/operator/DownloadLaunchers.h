// The launchers of the operators' download windows: starting a download thread with its
// dialog, opening a download window per server kind and window number, and showing them again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CDataDownload;
class CDataDownloadTempl;
class CKtUiThread;

// Key of a window: the number's low 16 bits in the high half, the server kind in the low half.
std::uint32_t DownloadWindowKey(std::uint16_t serverKind, int number);

// The program-wide record of download windows. The windows belong to the store until the
// program ends, so a window the map stops naming stays whole for a caller that holds it.
class DownloadWindowMap {
public:
    // Records the window under the key, replacing what the key named; the window.
    CDataDownloadTempl* Record(std::uint32_t key, std::unique_ptr<CDataDownloadTempl> window);
    // The window recorded under the key, null when none.
    CDataDownloadTempl* Find(std::uint32_t key) const;
    const std::unordered_map<std::uint32_t, CDataDownloadTempl*>& Map() const { return m_map; }
    int OwnedCount() const { return int(m_owned.size()); }
    // Forgets every entry and frees every window (the program's end; tests).
    void Clear();

private:
    std::unordered_map<std::uint32_t, CDataDownloadTempl*> m_map;
    std::unordered_map<CDataDownloadTempl*, std::unique_ptr<CDataDownloadTempl>> m_owned;
};

DownloadWindowMap& GetDownloadWindowMap();

// Makes a thread object of the registered class, hands it the dialog and creates it suspended;
// sets the priority and resumes it unless the flags ask for CREATE_SUSPENDED. The thread (the
// program's thread store keeps it), or null: no object, not a download thread while a dialog is
// given, or the thread couldn't be made; the dialog then stays with the caller.
CKtUiThread* BeginDownloadThread(const std::string& threadClass, int priority, unsigned stackSize,
                                 std::uint32_t flags, CDataDownload* dialog);
// Runs a download window modally and records it under its key; the window.
CDataDownloadTempl* OpenDownloadWindow(std::uint16_t serverKind, int number, int pollMs);
// 1 shows every recorded window, -1 opens the start-up window (kind 1, number 1); else nothing.
void DownloadWindowCommand(int action);
// The download threads started so far (the thread store); tests.
int DownloadThreadCount();
void ReleaseDownloadThreads();
