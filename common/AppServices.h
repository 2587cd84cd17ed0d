// What the libraries need of the running application: its profile (Setting/Brannock.ini) and
// its main window. The application object is one; while it lives GetAppServices returns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Window;
}

// The profile file's name in the settings folder.
inline constexpr const char* kAppProfileFileName = "Brannock.ini";

class AppServices {
public:
    // Constructing one makes it the object that GetAppServices returns; destroying it clears
    // that again.
    AppServices();
    virtual ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The profile file: Setting/Brannock.ini under the program folder unless set otherwise.
    // Fixed on first use, so it follows the program folder that start-up chose.
    const std::string& GetProfileFile() const;
    void SetProfileFile(const std::string& path);

    // Profile reads and writes on the profile file (a missing file reads as a missing key).
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultText) const;
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value);
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
    // Deletes the value (a null string in the original's write).
    bool DeleteProfileValue(const std::string& section, const std::string& entry);

    // Binary profile values, as the class library keeps them in an ini file: two letters 'A'-'P'
    // per byte, low nibble first. Empty when the value is missing.
    std::vector<std::uint8_t> GetProfileBinary(const std::string& section, const std::string& entry) const;
    bool WriteProfileBinary(const std::string& section, const std::string& entry,
                            const std::uint8_t* data, std::size_t length);

    // The program's main window (null before it exists).
    virtual plat::Window* GetMainWnd() const = 0;

protected:
    mutable std::string m_profileFile;
};

// The application's services, or null before the application object exists (then no profile
// can be read).
AppServices* GetAppServices();
