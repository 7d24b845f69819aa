#pragma once

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// The four locale variables the desktop reads, set for a test and put back as they were when it ends.
class LocaleEnvironment {
 public:
  using Value = std::optional<std::string>;

  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      mSaved.push_back(value != nullptr ? Value(value) : std::nullopt);
    }
  }
  ~LocaleEnvironment() { SetAll(mSaved); }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  // LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order; none unsets the variable.
  static void SetAll(const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size() && i < std::size(kNames); ++i) {
      if (values[i])
        ::setenv(kNames[i], values[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<Value> mSaved;
};
