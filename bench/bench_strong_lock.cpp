// What a password guess costs against each locked note format, on this
// machine: the compatible format's key is one HAVAL pass (and a guess also
// pays Blowfish's key schedule and one block to reach the marker), the
// strong format's is one Argon2id derivation at the cost the program writes
// (64 MiB, 3 passes, 1 lane). items_per_second is guesses per second on one
// core. Then the strong format's throughput on a 64 MB note, for comparison
// with bench_locking's.
#include "core/locking/blowfish_cbc.h"
#include "core/locking/haval.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/strong_ciphers.h"
#include "core/locking/strong_locked_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

const QByteArray kPassword = "correct horse battery staple";
const QByteArray kSalt = "saltsalt";

void HavalKeyDerivation(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Haval256::digest(kSalt + kPassword));
    state.SetItemsProcessed(state.iterations());
}

// A whole guess against the compatible format: key, key schedule, the first
// block deciphered.
void CompatibleGuess(benchmark::State &state)
{
    const BlowfishCbc::Block iv {};
    std::array<std::uint8_t, 8> block {};
    for (auto _ : state) {
        const Haval256::Digest key = Haval256::digest(kSalt + kPassword);
        BlowfishCbc cipher(key.data(), key.size(), iv);
        cipher.decrypt(block.data(), block.size());
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations());
}

void Argon2idDerivation(benchmark::State &state)
{
    const QByteArray salt(16, 's');
    std::array<std::uint8_t, 64> out {};
    QString error;
    for (auto _ : state) {
        if (!deriveArgon2id(kStrongLockCost, kPassword, salt, {}, {}, out.data(), out.size(), &error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr qsizetype kNoteSize = 64 * 1024 * 1024;

struct Files
{
    QTemporaryDir dir;
    QString plain = dir.filePath("big.txt");
    QString locked = dir.filePath("big.qmk");
    QString out = dir.filePath("out.txt");

    Files()
    {
        QByteArray text;
        text.reserve(kNoteSize);
        const QByteArray line = "The quick brown fox jumps over the lazy dog, again and again.\r\n";
        while (text.size() + line.size() <= kNoteSize)
            text.append(line);
        QFile f(plain);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        lockNoteFileStrong(plain, locked, "password", kStrongLockCost);
    }
};

Files &files()
{
    static Files f;
    return f;
}

void LockNoteFileStrong64MB(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state)
        if (!lockNoteFileStrong(f.plain, f.out, "password", kStrongLockCost).ok())
            state.SkipWithError("lock failed");
    state.SetBytesProcessed(state.iterations() * kNoteSize);
}

void UnlockNoteFileStrong64MB(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state)
        if (!unlockNoteFile(f.locked, f.out, "password").ok())
            state.SkipWithError("unlock failed");
    state.SetBytesProcessed(state.iterations() * kNoteSize);
}

} // namespace

BENCHMARK(HavalKeyDerivation)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompatibleGuess)->Unit(benchmark::kMicrosecond);
BENCHMARK(Argon2idDerivation)->Unit(benchmark::kMillisecond);
BENCHMARK(LockNoteFileStrong64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnlockNoteFileStrong64MB)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
