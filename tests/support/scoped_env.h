// Environment variables set or cleared for a test's life: each is put back as it was (its old
// value, or unset) when the object goes, however the test ended.
#pragma once

#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const std::string& name, const char* value) { set(name, value); }
  ScopedEnv(const std::string& name, const std::string& value) { set(name, value.c_str()); }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had)
        setenv(it->name.c_str(), it->value.c_str(), 1);
      else
        unsetenv(it->name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // Sets `name` to `value`, or clears it when `value` is null. What the variable held before
  // its first change here is what comes back.
  ScopedEnv& set(const std::string& name, const char* value) {
    bool known = false;
    for (const Saved& s : saved_) known = known || s.name == name;
    if (!known) {
      const char* old = getenv(name.c_str());
      saved_.push_back({name, old ? old : "", old != nullptr});
    }
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
    return *this;
  }
  ScopedEnv& set(const std::string& name, const std::string& value) {
    return set(name, value.c_str());
  }
  ScopedEnv& unset(const std::string& name) { return set(name, nullptr); }

 private:
  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};
