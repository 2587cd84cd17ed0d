// The two binary records of Communication.ini, shared byte for byte with the communication
// library: the site record and the server record (the connect block).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

constexpr std::size_t kCommSiteInfoSize = 1606;
constexpr std::size_t kCommConnectInfoSize = 962;
constexpr std::size_t kCommProxyEntrySize = 264;

// A fixed-size little-endian record; fields are read and written at their offsets.
template <std::size_t N>
struct CommRecordBytes {
    std::array<std::uint8_t, N> bytes{};

    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
    static constexpr std::size_t size() { return N; }
    void Zero() { bytes.fill(0); }

    std::uint8_t U8(std::size_t off) const { return bytes[off]; }
    void SetU8(std::size_t off, std::uint8_t v) { bytes[off] = v; }
    std::uint16_t U16(std::size_t off) const { return std::uint16_t(bytes[off] | (bytes[off + 1] << 8)); }
    void SetU16(std::size_t off, std::uint16_t v)
    {
        bytes[off] = std::uint8_t(v);
        bytes[off + 1] = std::uint8_t(v >> 8);
    }
    std::int16_t I16(std::size_t off) const { return std::int16_t(U16(off)); }
    void SetI16(std::size_t off, std::int16_t v) { SetU16(off, std::uint16_t(v)); }
    std::uint32_t U32(std::size_t off) const
    {
        return std::uint32_t(bytes[off]) | (std::uint32_t(bytes[off + 1]) << 8) |
               (std::uint32_t(bytes[off + 2]) << 16) | (std::uint32_t(bytes[off + 3]) << 24);
    }
    void SetU32(std::size_t off, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[off + i] = std::uint8_t(v >> (8 * i));
    }
    std::int32_t I32(std::size_t off) const { return std::int32_t(U32(off)); }
    void SetI32(std::size_t off, std::int32_t v) { SetU32(off, std::uint32_t(v)); }

    // Raw (GBK) bytes of a text field up to its first NUL, never past its width.
    std::string RawText(std::size_t off, std::size_t width) const
    {
        const char* p = reinterpret_cast<const char*>(bytes.data() + off);
        const void* end = std::memchr(p, 0, width);
        return std::string(p, end ? static_cast<const char*>(end) - p : width);
    }
    // Zeroes the field and copies at most width bytes of raw text into it.
    void SetRawText(std::size_t off, std::size_t width, std::string_view raw)
    {
        std::memset(bytes.data() + off, 0, width);
        // An empty view may carry a null pointer, which memcpy must not get even for 0 bytes.
        if (!raw.empty())
            std::memcpy(bytes.data() + off, raw.data(), raw.size() < width ? raw.size() : width);
    }
    // Copies a field of another record (a bounded text copy stops at the NUL).
    void CopyBytes(std::size_t off, const std::uint8_t* from, std::size_t width)
    {
        std::memcpy(bytes.data() + off, from, width);
    }
    bool TextEmpty(std::size_t off) const { return bytes[off] == 0; }
};

// The site record: one per installation, section and key "站点公共信息".
struct CommSiteInfo : CommRecordBytes<kCommSiteInfoSize> {
    static constexpr std::size_t kServerNameWidth = 128;
    static constexpr std::size_t kAutoConnect = 768;
    static constexpr std::size_t kUseSiteLogin = 769;
    static constexpr std::size_t kRandomServer = 770;  // 6 bytes, kinds 1-6
    static constexpr std::size_t kKindSwitches = 776;  // 6 bytes, kinds 1-6
    static constexpr std::size_t kExplicitLogin = 783;
    static constexpr std::size_t kUseSystemSettings = 784;
    static constexpr std::size_t kUseDialup = 785;
    static constexpr std::size_t kDialupEntry = 786;   // 128
    static constexpr std::size_t kUseProxy = 914;
    static constexpr std::size_t kOldProxy = 915;      // 153 bytes
    static constexpr std::size_t kOldProxyPassword = 979;
    static constexpr std::size_t kOldProxyAddress = 1043;  // 17
    static constexpr std::size_t kOldProxyPort = 1060;
    static constexpr std::size_t kOldProxyType = 1064;
    static constexpr std::size_t kUser = 1068;
    static constexpr std::size_t kPassword = 1132;
    static constexpr std::size_t kLoginFlag = 1196;
    static constexpr std::size_t kLoginDialogMarker = 1197;  // also the login page's mode
    static constexpr std::size_t kSaveAccount = 1198;
    static constexpr std::size_t kLibrarySwitches = 1201;
    static constexpr std::size_t kRandomServerKind7 = 1203;
    static constexpr std::size_t kHostWindow = 1206;   // a plat::WindowId
    static constexpr std::size_t kMigrated = 1210;
    static constexpr std::size_t kProxy = 1214;        // 264 bytes, one proxy entry
    static constexpr std::size_t kServerNameKind7 = 1478;
    static constexpr std::size_t kVerifyPassword = 1510;  // 32
    static constexpr std::size_t kDialupEntryWidth = 128;
    static constexpr std::size_t kOldProxyAddressWidth = 17;
    static constexpr std::size_t kVerifyPasswordWidth = 32;
    static constexpr std::size_t kUserWidth = 64;
    static constexpr std::size_t kPasswordWidth = 64;

    CommSiteInfo() { Reset(); }
    // A fresh record: all zero but the migration marker.
    void Reset()
    {
        Zero();
        SetU32(kMigrated, 1);
    }
    // Offset of the current-server slot of a kind (any kind outside 1-7: the slot at 0).
    static std::size_t ServerNameOffset(int kind)
    {
        if (kind >= 1 && kind <= 6)
            return std::size_t(kind - 1) * kServerNameWidth;
        if (kind == 7)
            return kServerNameKind7;
        return 0;
    }
    // Random-server switch of a kind 1-7 (0 for any other kind).
    bool RandomServer(int kind) const
    {
        if (kind >= 1 && kind <= 6)
            return U8(kRandomServer + kind - 1) != 0;
        return kind == 7 && U8(kRandomServerKind7) != 0;
    }
    int SwitchSum() const
    {
        int sum = 0;
        for (int i = 0; i < 6; ++i)
            sum += U8(kKindSwitches + i);
        return sum;
    }
};
static_assert(sizeof(CommSiteInfo) == kCommSiteInfoSize);

// The proxy record: the proxy in use inside the site record, and each entry of the proxy list
// (sections whose names begin with "代理").
struct ProxyInfo : CommRecordBytes<kCommProxyEntrySize> {
    static constexpr std::size_t kUser = 0;        // 64
    static constexpr std::size_t kPassword = 64;   // 64
    static constexpr std::size_t kAddress = 128;   // 128
    static constexpr std::size_t kPort = 256;
    static constexpr std::size_t kType = 260;
    static constexpr std::size_t kUserWidth = 64;
    static constexpr std::size_t kPasswordWidth = 64;
    static constexpr std::size_t kAddressWidth = 128;
};
static_assert(sizeof(ProxyInfo) == kCommProxyEntrySize);

// The server record and connect block handed to the library's connect operation.
struct CommConnectInfo : CommRecordBytes<kCommConnectInfoSize> {
    static constexpr std::size_t kName = 0;            // 128
    static constexpr std::size_t kKindName = 128;      // 64
    static constexpr std::size_t kLoginFlag = 192;
    static constexpr std::size_t kUser = 193;          // 64
    static constexpr std::size_t kPassword = 257;      // 64
    static constexpr std::size_t kPort = 338;
    static constexpr std::size_t kFlags = 340;
    static constexpr std::size_t kWindow = 342;
    // The 32-bit handle word: the library writes the new connection handle here (an address
    // would not fit 32 bits), and the connection copies it out after the connect call.
    static constexpr std::size_t kHandleOut = 346;
    // A reserved byte of the connect block: the broadband operator of a stored server.
    static constexpr std::size_t kLineKind = 350;
    static constexpr std::size_t kStoreOnConnect = 352;
    static constexpr std::size_t kLoginType = 354;
    static constexpr std::size_t kOldAddress = 358;    // 128
    static constexpr std::size_t kLiveNumber = 486;
    static constexpr std::size_t kExtraLength = 490;
    static constexpr std::size_t kExtraData = 492;
    static constexpr std::size_t kKindExtra = 496;
    static constexpr std::size_t kFrameMarker = 498;
    static constexpr std::size_t kFlagsHigh = 502;
    static constexpr std::size_t kMigrated = 830;
    static constexpr std::size_t kAddress = 834;       // 128
    static constexpr std::size_t kNameWidth = 128;
    static constexpr std::size_t kUserWidth = 64;
    static constexpr std::size_t kPasswordWidth = 64;
    static constexpr std::size_t kAddressWidth = 128;

    CommConnectInfo() { Reset(); }
    void Reset()
    {
        Zero();
        SetU32(kMigrated, 1);
    }
    std::string RawName() const { return RawText(kName, kNameWidth); }
    std::string Name() const;     // UTF-8
    std::string Address() const;  // UTF-8
    std::uint16_t Port() const { return U16(kPort); }
};
static_assert(sizeof(CommConnectInfo) == kCommConnectInfoSize);
