// The local data store object: its open data file, answer window and scratch block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/store/DataManagerBase.h"
#include "platform/base/File.h"

// Store kind of the disk store.
constexpr uint8_t kStoreKindDisk = 2;

class CKtDisk : public CDataManagerBase {
public:
    // The byte buffer in which the store hands out data.
    using CHqDataBuffer = std::vector<uint8_t>;

    // A store without an answer window; it relies on the folders set up by one made with a
    // window (InitDataFolders has run).
    CKtDisk();
    // A store that answers to window with message; the third word is not used. Initialises
    // the data folders.
    CKtDisk(uint32_t window, uint32_t message, uint32_t unused);
    ~CKtDisk() override;

    // A folder source needs no opening: always true.
    bool OpenSource(const std::string& path, const std::atomic<int32_t>* runFlag) override;
    // The code's day file in the current import folder, read whole.
    const std::vector<StockDay>* GetDayBars(const uint8_t* request, int length, int priceUnit) override;

    // The import driver: installs the day data the request's path holds (or merges files
    // into one export) and reports to the install window.
    void ImportDataFiles(const struct InstallRequest& request);

    uint8_t kind() const { return m_kind; }
    uint32_t answerWindow() const { return m_window; }
    uint32_t answerMessage() const { return m_message; }
    uint32_t AnswerWindow() const override { return m_window; }
    uint32_t AnswerMessage() const override { return m_message; }

    // The data file currently open for the store (owned), or null.
    plat::File* openFile() const { return m_openFile.get(); }
    void setOpenFile(std::unique_ptr<plat::File> file) { m_openFile = std::move(file); }
    CHqDataBuffer& scratch() { return m_scratch; }

private:
    std::unique_ptr<plat::File> m_openFile;
    uint8_t m_kind = kStoreKindDisk;
    uint32_t m_window = 0;
    uint32_t m_message = 0;
    CHqDataBuffer m_scratch;
};

// The folder of the import source being read (set by the import driver); empty when none.
std::string GetImportFolder();
void SetImportFolder(const std::string& folder);
