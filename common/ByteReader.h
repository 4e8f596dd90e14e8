#pragma once
// Bounds-checked little-endian reading and writing of packed packets and records.
// Every packet, record and companion message from outside is decoded through
// ByteReader: a read past the end never touches memory beyond the buffer; it
// marks the reader failed and yields zero, so a decoder checks ok() once at the end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penta {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    ByteReader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data), size) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool has(std::size_t n) const { return ok_ && n <= remaining(); }

    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint16_t u16() { return read<std::uint16_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }
    std::int64_t i64() { return read<std::int64_t>(); }
    double f64() { return read<double>(); }

    // A zero-padded char[n] field: the text up to the first zero, never past the field.
    std::string chars(std::size_t field) {
        if (!take(field)) return {};
        const char* p = reinterpret_cast<const char*>(data_.data() + pos_ - field);
        return std::string(p, strnlen(p, field));
    }

    // A ShortString[n] field: one length byte and n bytes; a length beyond n is cut to n.
    std::string shortString(std::size_t capacity) {
        if (!take(capacity + 1)) return {};
        const std::uint8_t* p = data_.data() + pos_ - capacity - 1;
        std::size_t len = p[0] < capacity ? p[0] : capacity;
        return std::string(reinterpret_cast<const char*>(p + 1), len);
    }

    // A zero-terminated text that may run to the end of the data without a terminator.
    std::string zeroTerminated() {
        if (!ok_) return {};
        const char* p = reinterpret_cast<const char*>(data_.data() + pos_);
        std::size_t len = strnlen(p, remaining());
        pos_ += len < remaining() ? len + 1 : len;
        return std::string(p, len);
    }

    std::span<const std::uint8_t> bytes(std::size_t n) {
        if (!take(n)) return {};
        return data_.subspan(pos_ - n, n);
    }
    std::span<const std::uint8_t> rest() { return bytes(remaining()); }
    void skip(std::size_t n) { take(n); }

private:
    bool take(std::size_t n) {
        if (!has(n)) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    template <typename T>
    T read() {
        T value{};
        if (take(sizeof(T))) std::memcpy(&value, data_.data() + pos_ - sizeof(T), sizeof(T));
        return value;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Builds a packed little-endian byte string.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t v) { return put(v); }
    ByteWriter& u16(std::uint16_t v) { return put(v); }
    ByteWriter& u32(std::uint32_t v) { return put(v); }
    ByteWriter& i32(std::int32_t v) { return put(v); }
    ByteWriter& i64(std::int64_t v) { return put(v); }
    ByteWriter& f64(double v) { return put(v); }

    // A zero-padded char[n] field; a longer text is cut to n bytes.
    ByteWriter& chars(std::string_view text, std::size_t field) {
        std::size_t n = text.size() < field ? text.size() : field;
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + n);
        bytes_.insert(bytes_.end(), field - n, 0);
        return *this;
    }
    // A ShortString[n] field: length byte, text cut to n bytes, zero padding.
    ByteWriter& shortString(std::string_view text, std::size_t capacity) {
        std::size_t n = text.size() < capacity ? text.size() : capacity;
        bytes_.push_back(static_cast<std::uint8_t>(n));
        return chars(text.substr(0, n), capacity);
    }
    ByteWriter& zeroTerminated(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        return *this;
    }
    ByteWriter& raw(std::span<const std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    ByteWriter& raw(std::string_view data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    template <typename T>
    ByteWriter& put(T v) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

} // namespace penta
