// The request channel: loads the communication library by name from the program folder and
// forwards ten operations to its exports.
#pragma once

#include "common/settings/CommSettingsRecords.h"
#include "common/comm/CommLibraryAbi.h"

#include <cstdint>
#include <string>

// File name of the communication library in the program folder.
inline constexpr const char* kCommLibraryName = "libTessel.so";

// The configured name and folder (empty: the default name, the program folder).
void SetCommLibraryName(const std::string& name);
void SetCommLibraryFolder(const std::string& folder);
// The absolute path the next channel loads.
std::string CommLibraryPath();

class CApiCommunication {
public:
    // Loads the library and binds the exports; a library that can't be loaded is logged and
    // ends the program with a non-zero status.
    CApiCommunication();
    virtual ~CApiCommunication();
    CApiCommunication(const CApiCommunication&) = delete;
    CApiCommunication& operator=(const CApiCommunication&) = delete;

    virtual int CommInit(const std::string& settingsPath, CommConnectInfo* block);
    virtual int Connect(CommConnectInfo* block);
    virtual int IsConnect(std::int32_t handle);
    virtual int Disconnect(std::int32_t handle);
    virtual int SendData(std::int32_t handle, CommSendRecord* record, int reserved = 0);
    virtual int SendFile(std::int32_t handle, int value);
    virtual int GetLastError(char* text, int size);
    virtual int SetCommOptions(std::intptr_t parent, CommConnectInfo* block, std::intptr_t notify, int flags,
                               CommConnectInfo* block2);
    virtual void SetControlColor(int kind, void* colours);
    virtual int GetConnectStatus(std::int32_t handle, int reserved = 0);

    // Test support: true while the library is loaded.
    static bool IsLibraryLoaded();
};
