#include "app/KtControlApp.h"

#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"

#include <atomic>

namespace {

constexpr const char* kProfileFileName = "Brannock.ini";

std::atomic<CKtControlApp*> g_app{nullptr};

}  // namespace

CKtControlApp::CKtControlApp() {
  g_app.store(this);
}

CKtControlApp::~CKtControlApp() {
  CKtControlApp* self = this;
  g_app.compare_exchange_strong(self, nullptr);
}

const std::string& CKtControlApp::GetProfileFile() const {
  if (m_profileFile.empty()) m_profileFile = GetUserDataPath(kFolderSetting) + kProfileFileName;
  return m_profileFile;
}

void CKtControlApp::SetProfileFile(const std::string& path) {
  m_profileFile = path;
}

std::string CKtControlApp::GetProfileString(const std::string& section, const std::string& entry,
                                            const std::string& defaultText) const {
  return plat::profile::readString(section, entry, defaultText, GetProfileFile());
}

int CKtControlApp::GetProfileInt(const std::string& section, const std::string& entry,
                                 int defaultValue) const {
  return plat::profile::readInt(section, entry, defaultValue, GetProfileFile());
}

bool CKtControlApp::WriteProfileString(const std::string& section, const std::string& entry,
                                       const std::string& value) {
  return plat::profile::writeString(section, entry, value, GetProfileFile());
}

bool CKtControlApp::WriteProfileInt(const std::string& section, const std::string& entry,
                                    int value) {
  return plat::profile::writeInt(section, entry, value, GetProfileFile());
}

CKtControlApp* GetKtControlApp() {
  return g_app.load();
}
