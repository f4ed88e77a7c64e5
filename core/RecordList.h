// A list of records that stay where they were made. It grows a chunk of records at a time, so an
// append moves no record and asks for no ever larger block of memory, and finding a record by
// position is a shift and a mask. References to records stay valid while the list grows; a
// record taken off the list (pop_back, resize, clear) is destroyed then.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace corvane::core {

template <class T, size_t ChunkBits = 5>
class RecordList {
public:
    using value_type = T;

    RecordList() = default;
    RecordList(const RecordList& other) {
        for (size_t i = 0; i < other.size_; ++i) emplace_back(other[i]);
    }
    RecordList(RecordList&& other) noexcept
        : chunks_(std::move(other.chunks_)), size_(std::exchange(other.size_, 0)) {}
    RecordList& operator=(const RecordList& other) {
        if (this != &other) {
            RecordList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    RecordList& operator=(RecordList&& other) noexcept {
        if (this != &other) {
            clear();
            chunks_ = std::move(other.chunks_);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~RecordList() { clear(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](size_t i) { return slot(i); }
    const T& operator[](size_t i) const { return slot(i); }
    T& at(size_t i) { return slot(checked(i)); }
    const T& at(size_t i) const { return slot(checked(i)); }
    T& front() { return slot(0); }
    const T& front() const { return slot(0); }
    T& back() { return slot(size_ - 1); }
    const T& back() const { return slot(size_ - 1); }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if ((size_ >> ChunkBits) == chunks_.size())
            chunks_.push_back(std::unique_ptr<Chunk>(new Chunk));
        T* made = ::new (static_cast<void*>(address(size_))) T(std::forward<Args>(args)...);
        ++size_;
        return *made;
    }
    void push_back(const T& record) { emplace_back(record); }
    void push_back(T&& record) { emplace_back(std::move(record)); }
    void pop_back() {
        --size_;
        std::destroy_at(&slot(size_));
    }
    void resize(size_t n) {
        while (size_ > n) pop_back();
        while (size_ < n) emplace_back();
    }
    // Destroys every record and gives the chunks back.
    void clear() {
        while (size_ > 0) pop_back();
        chunks_.clear();
    }

private:
    static constexpr size_t ChunkSize = size_t(1) << ChunkBits;
    // Room for ChunkSize records, made and destroyed one by one.
    struct Chunk {
        alignas(T) std::byte bytes[sizeof(T) * ChunkSize];
    };

    size_t checked(size_t i) const {
        if (i >= size_) throw std::out_of_range("record position outside the list");
        return i;
    }
    std::byte* address(size_t i) const {
        return chunks_[i >> ChunkBits]->bytes + sizeof(T) * (i & (ChunkSize - 1));
    }
    T& slot(size_t i) const { return *std::launder(reinterpret_cast<T*>(address(i))); }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    size_t size_ = 0;
};

}  // namespace corvane::core
