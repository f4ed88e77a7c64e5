// A private folder for the files a fuzz target writes, made once per process under the
// temporary folder and removed with everything in it when the process ends.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/TempFiles.h"

namespace corvane::fuzz {

inline const std::string& scratchFolder() {
    // Never destroyed, so that it is still there when the removal at exit runs.
    static const std::string& folder = *[] {
        auto* made =
            new std::string(host::joinPath(host::temporaryFolder(), "corvane-fuzz-XXXXXX"));
        if (!::mkdtemp(made->data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

}  // namespace corvane::fuzz
