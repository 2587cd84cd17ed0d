// The application object: its profile file Setting/Brannock.ini and the process-wide accessor.
#pragma once

#include <string>

// The application object's base. One instance per process; constructing it makes it the
// object that GetKtControlApp returns, destroying it clears that again.
class CKtControlApp {
public:
  CKtControlApp();
  virtual ~CKtControlApp();
  CKtControlApp(const CKtControlApp&) = delete;
  CKtControlApp& operator=(const CKtControlApp&) = delete;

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

private:
  mutable std::string m_profileFile;
};

// The application object, or null before it exists (then no profile can be read).
CKtControlApp* GetKtControlApp();
