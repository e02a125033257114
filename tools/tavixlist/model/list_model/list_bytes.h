// The bytes of a list file, in a block that stays where it is when it is
// moved, since the model's lines and names are views of them. A block made
// for a file about to be read is not written with zeros first: the file's
// bytes are read straight into it, and the system's zeroing of its fresh
// pages is shared out over threads.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavixlist {

class ListBytes {
public:
    ListBytes() = default;
    // The bytes of `bytes`, taken over without a copy.
    explicit ListBytes(std::string bytes)
        : adopted_(std::make_unique<std::string>(std::move(bytes))), size_(adopted_->size()) {}
    // A block moved from holds no bytes.
    ListBytes(ListBytes &&other) noexcept
        : block_(std::move(other.block_)), adopted_(std::move(other.adopted_)), size_(std::exchange(other.size_, 0)) {}
    ListBytes &operator=(ListBytes &&other) noexcept {
        block_ = std::move(other.block_);
        adopted_ = std::move(other.adopted_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // Room for `size` bytes, yet to be written: its pages are first touched
    // on up to `threads` threads and offered the system's large pages.
    // Throws std::bad_alloc when memory runs out.
    static ListBytes ForReading(size_t size, size_t threads);

    const char *data() const { return adopted_ ? adopted_->data() : block_.get(); }
    char *data() { return adopted_ ? adopted_->data() : block_.get(); }
    size_t size() const { return size_; }
    std::string_view view() const { return std::string_view(data(), size_); }
    // Keeps the first `size` bytes, no more than it holds: a file read
    // shorter than it was when its room was made.
    void KeepFirst(size_t size) {
        if (size >= size_) return;
        size_ = size;
        if (adopted_) adopted_->resize(size);
    }

private:
    std::unique_ptr<char[]> block_;
    std::unique_ptr<std::string> adopted_;
    size_t size_ = 0;
};

}  // namespace tavixlist
