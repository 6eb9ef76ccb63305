/*
 * Computes a 256-bit, 5-pass HAVAL digest over input fed in pieces. update() gathers bytes into a
 * 128-byte block and hands each full block to compress(). compress() reads the block as 32
 * little-endian words, runs five passes over a copy of the eight-word state and adds that copy
 * back into the state. finish() appends the completion byte chosen at construction, zero-pads, and
 * puts parameters and the bit length in the last 10 bytes before a final compression. It then
 * serialises the state little-endian and resets, so the same object can hash again. Buffers that
 * held input or state are wiped after use and on destruction.
 */
#include "core/locking/haval.h"

#include "core/locking/secure_wipe.h"

#include <algorithm>
#include <cstring>

namespace {

// The fraction of pi as 32-bit words: the first 8 are the initial chaining
// values, the next 4 x 32 the constants of passes 2 to 5.
// clang-format off
constexpr std::uint32_t kPiWords[136] = {
    0x243F6A88u, 0x85A308D3u, 0x13198A2Eu, 0x03707344u,
    0xA4093822u, 0x299F31D0u, 0x082EFA98u, 0xEC4E6C89u,
    0x452821E6u, 0x38D01377u, 0xBE5466CFu, 0x34E90C6Cu,
    0xC0AC29B7u, 0xC97C50DDu, 0x3F84D5B5u, 0xB5470917u,
    0x9216D5D9u, 0x8979FB1Bu, 0xD1310BA6u, 0x98DFB5ACu,
    0x2FFD72DBu, 0xD01ADFB7u, 0xB8E1AFEDu, 0x6A267E96u,
    0xBA7C9045u, 0xF12C7F99u, 0x24A19947u, 0xB3916CF7u,
    0x0801F2E2u, 0x858EFC16u, 0x636920D8u, 0x71574E69u,
    0xA458FEA3u, 0xF4933D7Eu, 0x0D95748Fu, 0x728EB658u,
    0x718BCD58u, 0x82154AEEu, 0x7B54A41Du, 0xC25A59B5u,
    0x9C30D539u, 0x2AF26013u, 0xC5D1B023u, 0x286085F0u,
    0xCA417918u, 0xB8DB38EFu, 0x8E79DCB0u, 0x603A180Eu,
    0x6C9E0E8Bu, 0xB01E8A3Eu, 0xD71577C1u, 0xBD314B27u,
    0x78AF2FDAu, 0x55605C60u, 0xE65525F3u, 0xAA55AB94u,
    0x57489862u, 0x63E81440u, 0x55CA396Au, 0x2AAB10B6u,
    0xB4CC5C34u, 0x1141E8CEu, 0xA15486AFu, 0x7C72E993u,
    0xB3EE1411u, 0x636FBC2Au, 0x2BA9C55Du, 0x741831F6u,
    0xCE5C3E16u, 0x9B87931Eu, 0xAFD6BA33u, 0x6C24CF5Cu,
    0x7A325381u, 0x28958677u, 0x3B8F4898u, 0x6B4BB9AFu,
    0xC4BFE81Bu, 0x66282193u, 0x61D809CCu, 0xFB21A991u,
    0x487CAC60u, 0x5DEC8032u, 0xEF845D5Du, 0xE98575B1u,
    0xDC262302u, 0xEB651B88u, 0x23893E81u, 0xD396ACC5u,
    0x0F6D6FF3u, 0x83F44239u, 0x2E0B4482u, 0xA4842004u,
    0x69C8F04Au, 0x9E1F9B5Eu, 0x21C66842u, 0xF6E96C9Au,
    0x670C9C61u, 0xABD388F0u, 0x6A51A0D2u, 0xD8542F68u,
    0x960FA728u, 0xAB5133A3u, 0x6EEF0B6Cu, 0x137A3BE4u,
    0xBA3BF050u, 0x7EFB2A98u, 0xA1F1651Du, 0x39AF0176u,
    0x66CA593Eu, 0x82430E88u, 0x8CEE8619u, 0x456F9FB4u,
    0x7D84A5C3u, 0x3B8B5EBEu, 0xE06F75D8u, 0x85C12073u,
    0x401A449Fu, 0x56C16AA6u, 0x4ED3AA62u, 0x363F7706u,
    0x1BFEDF72u, 0x429B023Du, 0x37D0D724u, 0xD00A1248u,
    0xDB0FEAD3u, 0x49F1C09Bu, 0x075372C9u, 0x80991B7Bu,
    0x25D479D8u, 0xF6E8DEF7u, 0xE3FE501Au, 0xB6794C3Bu,
    0x976CE0BDu, 0x04C006BAu, 0xC1A94FB6u, 0x409F60C4u,
};

// Order in which each pass takes the 32 message words.
constexpr std::uint8_t kWordOrder[5][32] = {
    { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31 },
    { 5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8,
      30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27 },
    { 19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26,
      31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2 },
    { 24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3,
      22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13 },
    { 27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10,
      5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15 },
};
// clang-format on

constexpr std::uint32_t rotr(std::uint32_t x, int n)
{
    // Called only with 7 and 11, so neither shift reaches 32.
    return (x >> n) | (x << (32 - n));
}

// The five Boolean functions, written with fewer operations than their
// sum-of-products definitions.
constexpr std::uint32_t f1(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
    std::uint32_t x2, std::uint32_t x1, std::uint32_t x0)
{
    return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
}
constexpr std::uint32_t f2(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
    std::uint32_t x2, std::uint32_t x1, std::uint32_t x0)
{
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
}
constexpr std::uint32_t f3(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
    std::uint32_t x2, std::uint32_t x1, std::uint32_t x0)
{
    return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
}
constexpr std::uint32_t f4(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
    std::uint32_t x2, std::uint32_t x1, std::uint32_t x0)
{
    return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^ x0;
}
constexpr std::uint32_t f5(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
    std::uint32_t x2, std::uint32_t x1, std::uint32_t x0)
{
    return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// Each pass applies its function to a permutation of the seven inputs
// (the permutations of the 5-pass variant).
template <int Pass> std::uint32_t phi(const std::uint32_t *x)
{
    // x[0] to x[6] are the registers named in runPass; each pass feeds them to its function in its
    // own order.
    if constexpr (Pass == 0)
        return f1(x[3], x[4], x[1], x[0], x[5], x[2], x[6]);
    else if constexpr (Pass == 1)
        return f2(x[6], x[2], x[1], x[0], x[3], x[4], x[5]);
    else if constexpr (Pass == 2)
        return f3(x[2], x[6], x[0], x[4], x[3], x[1], x[5]);
    else if constexpr (Pass == 3)
        return f4(x[1], x[5], x[3], x[2], x[0], x[4], x[6]);
    else
        return f5(x[2], x[5], x[0], x[6], x[4], x[3], x[1]);
}

// One pass: step i updates register 7 - i (mod 8); x[j] is register j - i.
template <int Pass> void runPass(std::uint32_t *t, const std::uint32_t *w)
{
    // Thirty-two steps per pass, one for each message word.
    for (int i = 0; i < 32; ++i) {
        std::uint32_t x[8];
        // The index rotates instead of the values: at step 1, x[7] is t[6], the very register that
        // step overwrites (7 - 1 = 6).
        for (int j = 0; j < 8; ++j)
            x[j] = t[(j - i) & 7];
        // Pass 0 adds no constant. Later passes read 32 words from index 8 + (Pass - 1) * 32, so
        // Pass 2, step 5 reads kPiWords[45].
        const std::uint32_t c = Pass == 0 ? 0 : kPiWords[8 + (Pass - 1) * 32 + i];
        // The sum wraps modulo 2^32 through unsigned arithmetic.
        t[(7 - i) & 7] = rotr(phi<Pass>(x), 7) + rotr(x[7], 11) + w[kWordOrder[Pass][i]] + c;
    }
}

} // namespace

Haval256::Haval256(std::uint8_t completionByte)
    : m_completion(completionByte)
{
    reset();
}

Haval256::~Haval256()
{
    // The block may hold password bytes.
    secureWipe(m_block);
    secureWipe(m_state);
}

void Haval256::reset()
{
    // Only the first 8 words are copied, because sizeof m_state is 32 bytes.
    std::memcpy(m_state.data(), kPiWords, sizeof m_state);
    secureWipe(m_block);
    m_length = 0;
}

void Haval256::compress(const std::uint8_t *block)
{
    std::uint32_t w[32];
    // Little-endian words: the bytes 01 02 03 04 become 0x04030201.
    for (int i = 0; i < 32; ++i)
        w[i] = std::uint32_t(block[4 * i]) | std::uint32_t(block[4 * i + 1]) << 8
            | std::uint32_t(block[4 * i + 2]) << 16 | std::uint32_t(block[4 * i + 3]) << 24;
    std::uint32_t t[8];
    std::memcpy(t, m_state.data(), sizeof t);
    runPass<0>(t, w);
    runPass<1>(t, w);
    runPass<2>(t, w);
    runPass<3>(t, w);
    runPass<4>(t, w);
    // Adding the old state back is what makes this a one-way compression.
    for (int i = 0; i < 8; ++i)
        m_state[i] += t[i];
    secureWipe(w, sizeof w);
    secureWipe(t, sizeof t);
}

void Haval256::update(QByteArrayView data)
{
    auto p = reinterpret_cast<const std::uint8_t *>(data.data());
    std::size_t left = std::size_t(data.size());
    // fill is the number of bytes already waiting in the block, so after 200 bytes fed it is 72.
    std::size_t fill = std::size_t(m_length % 128);
    m_length += left;
    if (fill && left) {
        // With fill 72 and 100 new bytes, take is 56. That completes the block, which is
        // compressed, and the remaining 44 bytes are stored at its start.
        const std::size_t take = std::min(left, 128 - fill);
        std::memcpy(m_block.data() + fill, p, take);
        p += take;
        left -= take;
        if (fill + take < 128)
            return;
        compress(m_block.data());
    }
    // Whole blocks are compressed straight from the caller's data, without a copy.
    for (; left >= 128; p += 128, left -= 128)
        compress(p);
    // An empty view may have no data pointer at all, which memcpy must not see.
    if (left)
        std::memcpy(m_block.data(), p, left);
}

Haval256::Digest Haval256::finish()
{
    // The length is taken modulo 2^64 bits, as the multiplication wraps.
    const std::uint64_t bits = m_length * 8;
    std::size_t fill = std::size_t(m_length % 128);
    // This byte always fits, because fill is at most 127 here.
    m_block[fill++] = m_completion;
    // The tail (2 bytes of parameters, 8 of length) starts at byte 118; when
    // the completion byte already reached it, the tail goes into a fresh block.
    if (fill > 118) {
        // After 120 bytes fed, fill becomes 121, so this block is finished and the tail goes into
        // a second one. After 117 bytes, fill becomes 118 and one block suffices.
        std::memset(m_block.data() + fill, 0, 128 - fill);
        compress(m_block.data());
        fill = 0;
    }
    std::memset(m_block.data() + fill, 0, 118 - fill);
    m_block[118] = 0x29; // version 1, 5 passes, output length 256 (low bits)
    m_block[119] = 0x40; // output length 256 / 4
    // The bit length is stored little-endian in bytes 120 to 127.
    for (int i = 0; i < 8; ++i)
        m_block[120 + i] = std::uint8_t(bits >> (8 * i));
    compress(m_block.data());

    Digest out;
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = std::uint8_t(m_state[i] >> (8 * b));
    // reset() also wipes the padded block that held the last message bytes.
    reset();
    return out;
}

Haval256::Digest Haval256::digest(QByteArrayView data, std::uint8_t completionByte)
{
    // A one-shot hash whose object, and with it the wiped buffers, goes at return.
    Haval256 h(completionByte);
    h.update(data);
    return h.finish();
}
