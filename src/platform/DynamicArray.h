#pragma once
// Reference-counted growable array. Copies share one block: a chart value list
// that holds an array keeps it alive after the owner lets go of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Exception.h"

[[noreturn]] void ThrowRangeError(std::ptrdiff_t index, std::size_t length);

template <typename T>
class DynamicArray {
public:
    DynamicArray() = default;

    std::size_t Length() const { return block_ ? block_->length : 0; }
    int32_t get_length() const { return static_cast<int32_t>(Length()); }
    bool empty() const { return Length() == 0; }

    // A new block of n elements holding the first min(old, n) elements; the
    // rest are left uninitialised. n == 0 leaves the array empty.
    void set_length(std::size_t n) {
        if (n == 0) {
            block_.reset();
            return;
        }
        auto fresh = Block::Make(n);
        if (block_) std::copy_n(block_->data.get(), std::min(block_->length, n), fresh->data.get());
        block_ = std::move(fresh);
    }

    // A new block of n uninitialised elements, nothing copied: for callers that
    // overwrite what they use. Untouched pages of a large block cost no memory.
    void set_length_discarding(std::size_t n) {
        if (n == 0) {
            block_.reset();
            return;
        }
        block_ = Block::Make(n);
    }

    // Drop this holder's reference; other holders keep the block.
    void clear() { block_.reset(); }

    T& operator[](std::ptrdiff_t i) {
        check(i);
        return block_->data[static_cast<std::size_t>(i)];
    }
    const T& operator[](std::ptrdiff_t i) const {
        check(i);
        return block_->data[static_cast<std::size_t>(i)];
    }

    // Raw access for loops that checked their range once.
    T* data() { return block_ ? block_->data.get() : nullptr; }
    const T* data() const { return block_ ? block_->data.get() : nullptr; }

    // True when both hold the very same block.
    bool SharesWith(const DynamicArray& other) const { return block_ && block_ == other.block_; }
    long use_count() const { return block_.use_count(); }

    // How many of the indices 0 .. count-1 are valid. A hot loop runs that many
    // unchecked, then touches index SafeCount(count) through operator[] when it
    // is short, so that the range error comes after the elements before it.
    std::ptrdiff_t SafeCount(std::ptrdiff_t count) const {
        if (count <= 0) return 0;
        return std::min<std::ptrdiff_t>(count, static_cast<std::ptrdiff_t>(Length()));
    }

private:
    struct Block {
        std::unique_ptr<T[]> data;
        std::size_t length = 0;
        static std::shared_ptr<Block> Make(std::size_t n) {
            auto b = std::make_shared<Block>();
            b->data.reset(new T[n]);  // default-initialised: no page touched yet
            b->length = n;
            return b;
        }
    };

    void check(std::ptrdiff_t i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= Length()) ThrowRangeError(i, Length());
    }

    std::shared_ptr<Block> block_;
};
