// Runs a fuzz target's entry point on saved inputs, so that builds without libFuzzer replay the
// seed corpora and every input that once failed as ordinary tests.
//   fuzz_replay_<target> FILE|FOLDER...   every regular file given or in a folder given
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path& given, std::vector<fs::path>& files) {
    std::error_code ec;
    if (fs::is_directory(given, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(given, ec)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
        return !ec;
    }
    if (fs::is_regular_file(given, ec)) {
        files.push_back(given);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], files)) {
            std::fprintf(stderr, "%s: no such input file or folder: %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    // A corpus that went missing must not pass as an empty success.
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER... (at least one input)\n", argv[0]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> content{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        if (!in || in.bad()) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 2;
        }
        // A buffer of exactly the input's size, as libFuzzer gives it, so that the address
        // sanitizer sees a read past its end.
        std::unique_ptr<uint8_t[]> data(new uint8_t[content.size()]);
        std::copy(content.begin(), content.end(), data.get());
        std::printf("%s (%zu bytes)\n", file.c_str(), content.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(data.get(), content.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
