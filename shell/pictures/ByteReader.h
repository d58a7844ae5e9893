/*
 * Assembles values byte by byte, so neither alignment nor the host's byte order matters. The
 * multi-byte reads return nothing when the field does not fit, while byte makes no check and
 * leaves the range to its caller. The reader keeps only a reference, so the array must outlive it.
 */
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace teplobeh {

// Little-endian fields read from a file in memory, each checked against the data length.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& data) : data_(data) {}

    qsizetype size() const { return data_.size(); }

    std::optional<std::uint16_t> u16(qsizetype offset) const
    {
        // Subtracting from the size avoids overflow in the offset; with fewer than 2 bytes the
        // limit is negative and every offset is refused.
        if (offset < 0 || offset > data_.size() - 2)
            return std::nullopt;
        return static_cast<std::uint16_t>(byte(offset) | byte(offset + 1) << 8);
    }

    std::optional<std::uint32_t> u32(qsizetype offset) const
    {
        if (offset < 0 || offset > data_.size() - 4)
            return std::nullopt;
        return static_cast<std::uint32_t>(byte(offset)) | static_cast<std::uint32_t>(byte(offset + 1)) << 8 |
               static_cast<std::uint32_t>(byte(offset + 2)) << 16 | static_cast<std::uint32_t>(byte(offset + 3)) << 24;
    }

    std::optional<std::int32_t> i32(qsizetype offset) const
    {
        const auto v = u32(offset);
        if (!v)
            return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }

    unsigned byte(qsizetype offset) const { return static_cast<unsigned char>(data_[offset]); }

private:
    const QByteArray& data_;
};

} // namespace teplobeh
