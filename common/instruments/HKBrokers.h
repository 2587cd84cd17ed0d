// The Hong Kong broker seats of Setting/broker.ini: brokers by seat number or name.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kBrokerFileName = "broker.ini";
constexpr int kBrokerMaxSeats = 200;

struct HKBrokerInfo {
    std::string englishName;   // at most 36 bytes in the record
    std::string chineseName;   // at most 36 bytes
    std::string telephone;     // at most 16 bytes
    std::vector<std::string> seats;  // 4 characters each
};

// Reads broker.ini into the table: the number of brokers kept, -1 when "NUM" is missing.
int LoadHKBrokers();
// The broker of a seat number, Chinese or English name; the table is loaded on first use.
const HKBrokerInfo* FindHKBroker(const std::string& text);
void ReleaseHKBrokers(bool deleteTable);
