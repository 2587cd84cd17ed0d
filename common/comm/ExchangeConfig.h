// The simulated-trading client's settings file, shared with the main program: the servers,
// the instruments, the error texts and the login keys the main program's login leaves for the
// client. Both programs rewrite it, so every rewrite holds the lock between processes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kExchangeOrderPort = 8078;
inline constexpr int kExchangeInfoPort = 8086;
inline constexpr int kExchangeMaxServers = 100;
inline constexpr int kExchangeDefaultCodeNumber = 12;
inline constexpr int kExchangeDefaultDecimals = 5;

// One "ServerInfo<n>" section.
struct ServerInfo {
    int addrType = -1;
    std::string name;
    std::string orderAddress;
    std::string infoAddress;
    int orderPort = kExchangeOrderPort;
    int infoPort = kExchangeInfoPort;
    // The PEM file (below the settings file's folder) the https servers' certificates are checked
    // against; empty: the system's trusted ones.
    std::string certFile;
    // The two halves of the stored Account value; in memory only.
    std::string account;
    std::string password;
};

// One instrument of the CodeList section; its place in the list is its instrument index.
struct CodeItem {
    static constexpr std::size_t kNameChars = 10;
    static constexpr std::size_t kTextBytes = 23;  // GBK bytes
    std::string code;  // the key's first 6 characters
    std::string name;  // the trading name used in requests and replies
    std::string text;  // display name
    double buyPrice = 0;
    double sellPrice = 0;
    double stopDistance = 0;
    double spread = 0;
};

// The login keys of ServerInfo0 the main program's login window writes.
struct ExchangeLoginKeys {
    std::string mobile;         // spaces removed
    std::string pellamAccount;  // the scrambled password as stored
    std::string nickName;
};

// Main program: "Exchange/Setting/Config.ini" below its folder; the client: "Setting/Config.ini"
// below its own. Either marks the file as shared between processes.
std::string ExchangeConfigPathOfMainProgram(const std::string& programDir);
std::string ExchangeConfigPathOfClient(const std::string& clientDir);

// "name,text,distance" (see CodeItem); a value without an inner comma is only the name.
CodeItem ParseCodeItem(const std::string& key, const std::string& value);

// The first instrument whose name is the first 10 characters of name (letter case kept), or null.
const CodeItem* FindCodeByName(const std::vector<CodeItem>& items, const std::string& name);
CodeItem* FindCodeByName(std::vector<CodeItem>& items, const std::string& name);

// ServerInfo0 upwards, ending at the first section without an AddrType (or -1).
std::vector<ServerInfo> LoadServerList(const std::string& file);
int LoadServerId(const std::string& file);
// Every CodeList key in file order, however many there are.
std::vector<CodeItem> LoadCodeList(const std::string& file);
// The Error section by integer code; a key that is no number counts as 0.
std::map<int, std::string> LoadErrorTexts(const std::string& file);
// The decimals of the first CodeNumber instrument indexes (section "valid", "5" when missing).
std::vector<int> LoadPriceDecimals(const std::string& file);
ExchangeLoginKeys LoadLoginKeys(const std::string& file);
// Instrument name of key k of section "map" (command 2043), "AUDUSD" when missing.
std::string LoadMappedInstrument(const std::string& file, int key);

// Account values: "<account>|<stored password>" protected for this user. An older value in the
// keyless scrambled form still reads; what can't be read gives two empty halves.
std::string ProtectAccountValue(const std::string& account, const std::string& storedPassword);
std::pair<std::string, std::string> ReadAccountValue(const std::string& stored);

// PellamAccount: the password protected for this user; the older scrambled form still reads.
// Empty when the value is neither.
std::string ProtectStoredPassword(const std::string& password);
std::string ReadStoredPassword(const std::string& stored);

// After a successful login: the protected Account of the server in use and Default/ServerID,
// the file made owner-only. False when the file can't be written.
bool WriteLoginAccount(const std::string& file, int serverIndex, const std::string& account,
                       const std::string& storedPassword);
