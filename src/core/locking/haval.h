#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

// HAVAL with a 256-bit output and 5 passes (Zheng, Pieprzyk and Seberry,
// 1992), fed incrementally.
//
// Locked notes derive their key with one change to the published message
// completion: the byte appended after the message is 0x80 where the
// published algorithm appends 0x01. The byte is a constructor argument so
// that the compression itself can be checked against the published answers.
class Haval256
{
public:
    static constexpr std::uint8_t kLockedNoteCompletion = 0x80;
    static constexpr std::uint8_t kPublishedCompletion = 0x01;
    static constexpr int kDigestSize = 32;
    using Digest = std::array<std::uint8_t, kDigestSize>;

    explicit Haval256(std::uint8_t completionByte = kLockedNoteCompletion);
    ~Haval256();
    Haval256(const Haval256 &) = delete;
    Haval256 &operator=(const Haval256 &) = delete;

    void update(QByteArrayView data);
    // Completes the message and returns the digest; the object then starts
    // over with an empty message.
    Digest finish();

    static Digest digest(QByteArrayView data, std::uint8_t completionByte = kLockedNoteCompletion);

private:
    void reset();
    void compress(const std::uint8_t *block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 128> m_block;
    std::uint64_t m_length = 0; // bytes fed so far
    std::uint8_t m_completion;
};
