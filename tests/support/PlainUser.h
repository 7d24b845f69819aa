#pragma once

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// File permissions bind root only where a file system is read-only, so when the tests run as root, the
// cases of a read-only save folder run as the unprivileged user "nobody" (65534) instead.
class PlainUser {
 public:
  static constexpr uid_t kId = 65534;

  static bool Needed() { return ::geteuid() == 0; }

  // Hands the folder and what it holds to the user; nothing to do unless running as root.
  static void Give(const std::filesystem::path& folder) {
    if (!Needed())
      return;
    std::error_code ignored;
    (void)::chown(folder.c_str(), kId, kId);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
      (void)::lchown(entry.path().c_str(), kId, kId);
  }

  // The words that run a command as the user: empty unless running as root.
  static std::string CommandPrefix() {
    return Needed() ? "setpriv --reuid=" + std::to_string(kId) + " --regid=" + std::to_string(kId) +
                          " --clear-groups "
                    : std::string();
  }

  // Acts as the user in this process until the object goes (effective ids only, so that they come back).
  class Scope {
   public:
    Scope() : mActive(Needed()) {
      if (mActive) {
        (void)::setegid(kId);
        (void)::seteuid(kId);
      }
    }
    ~Scope() {
      if (mActive) {
        (void)::seteuid(0);
        (void)::setegid(0);
      }
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool mActive;
  };
};
