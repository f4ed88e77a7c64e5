// Reads a fuzz input as a stream of choices: bytes, numbers, texts and picks among a few
// alternatives. Past the end every read gives zero or an empty text, so any prefix of an input is
// itself a valid input and the fuzzer's mutations keep their meaning.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    size_t remaining() const { return empty() ? 0 : size_ - pos_; }
    size_t position() const { return pos_; }

    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    bool flag() { return byte() & 1; }
    uint16_t u16() { return uint16_t(byte() | byte() << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
    uint64_t u64() { return uint64_t(u32()) | uint64_t(u32()) << 32; }
    double rawDouble() {
        const uint64_t bits = u64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // A choice among n alternatives (n > 0).
    size_t pick(size_t n) { return byte() % n; }

    // A text of at most maxLength bytes: a length byte, then that many bytes.
    std::string text(size_t maxLength) {
        const size_t length = std::min<size_t>(byte(), maxLength);
        return bytes(length);
    }
    std::string bytes(size_t length) {
        const size_t n = std::min(length, remaining());
        std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }
    // What is left, as text.
    std::string rest() { return bytes(remaining()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The parts of an input separated by NUL bytes: the first maxParts - 1 separators split, the
// last part keeps any further NULs.
inline std::vector<std::string_view> splitAtNul(std::string_view text, size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const size_t nul = text.find('\0');
        if (nul == std::string_view::npos) break;
        parts.push_back(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    parts.push_back(text);
    return parts;
}

}  // namespace corvane::fuzz
