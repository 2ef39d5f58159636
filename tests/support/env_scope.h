// Sets environment variables for one scope and puts the old values back.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Remembers what a variable held before its first set() and, on destruction, writes that value
// back or unsets the variable if it was absent.
class EnvScope {
  public:
    void set(const char* name, const char* value) {
        // Later calls for the same name keep the first saved value, not their predecessor's.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value removes the variable for the scope.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};
