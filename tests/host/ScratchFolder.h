// A fresh folder for one test, removed afterwards, with environment variables pointed into it
// for the test's duration (TMPDIR, XDG_CONFIG_HOME, ...) and restored after.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

// The separator the host layer joins paths with.
#ifdef _WIN32
inline constexpr const char* PathSeparator = "\\";
#else
inline constexpr const char* PathSeparator = "/";
#endif

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = baseFolder() + PathSeparator + "corvane-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + PathSeparator + name; }

    // Sets (or with nullopt unsets) a variable until the folder goes away.
    void setEnv(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    // The names in the folder, sorted.
    std::vector<std::string> list(const std::string& sub = {}) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(sub.empty() ? path_ : file(sub))) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // $TMPDIR or /tmp; on Windows the user's temporary folder.
    static std::string baseFolder() {
#ifdef _WIN32
        std::string base = std::filesystem::temp_directory_path().string();
        while (base.size() > 3 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
        return base;
#else
        const char* base = std::getenv("TMPDIR");
        return base && *base ? base : "/tmp";
#endif
    }

    std::string path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace corvane::test
