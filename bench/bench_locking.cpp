// Throughput of locking and unlocking a 64 MB note, file to file, beside
// what libgcrypt's Blowfish CBC does on the same amount in memory (the
// ceiling for our code), and of HAVAL.
#include "core/locking/blowfish_cbc.h"
#include "core/locking/haval.h"
#include "core/locking/locked_note_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <gcrypt.h>

namespace {

constexpr qsizetype kNoteSize = 64 * 1024 * 1024;
constexpr qsizetype kSmallNoteSize = 4096;

// A folder with a 64 MB plain note (marker line first, lines of text) and
// its locked file, made once.
struct Files
{
    QTemporaryDir dir;
    QString plain = dir.filePath("big.txt");
    QString locked = dir.filePath("big.qmk");
    QString out = dir.filePath("out.txt");
    // Most notes are a few KB: these must not pay for the large ones' threads.
    QString smallPlain = dir.filePath("small.txt");
    QString smallLocked = dir.filePath("small.qmk");

    Files()
    {
        QByteArray text = QByteArray(kLockMarker) + "\r\n";
        text.reserve(kNoteSize);
        const QByteArray line = "The quick brown fox jumps over the lazy dog, again and again.\r\n";
        while (text.size() + line.size() <= kNoteSize)
            text.append(line);
        text.append(QByteArray(kNoteSize - text.size(), 'x'));
        QFile f(plain);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        encryptNoteFile(plain, locked, "password");
        QFile small(smallPlain);
        small.open(QIODevice::WriteOnly);
        small.write(text.left(kSmallNoteSize));
        small.close();
        encryptNoteFile(smallPlain, smallLocked, "password");
    }
};

Files &files()
{
    static Files f;
    return f;
}

// One file-to-file operation over the 64 MB note, repeated.
template <typename Operation> void fileToFile(benchmark::State &state, Operation operation)
{
    Files &f = files(); // made once, outside the timed loop
    for (auto _ : state)
        benchmark::DoNotOptimize(operation(f));
    state.SetBytesProcessed(state.iterations() * kNoteSize);
}

void EncryptNoteFile64MB(benchmark::State &state)
{
    fileToFile(
        state, [](Files &f) { return encryptNoteFile(f.plain, f.dir.filePath("enc.qmk"), "password"); });
}

void DecryptNoteFile64MB(benchmark::State &state)
{
    fileToFile(state, [](Files &f) { return decryptNoteFile(f.locked, f.out, "password"); });
}

// With the marker line and the line rules applied on the way.
void LockNoteFile64MB(benchmark::State &state)
{
    fileToFile(state, [](Files &f) { return lockNoteFile(f.plain, f.dir.filePath("lock.qmk"), "password"); });
}

void UnlockNoteFile64MB(benchmark::State &state)
{
    fileToFile(state, [](Files &f) { return unlockNoteFile(f.locked, f.out, "password"); });
}

void LockNoteFile4KB(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state)
        benchmark::DoNotOptimize(lockNoteFile(f.smallPlain, f.dir.filePath("small-lock.qmk"), "password"));
    state.SetBytesProcessed(state.iterations() * kSmallNoteSize);
}

void UnlockNoteFile4KB(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state)
        benchmark::DoNotOptimize(unlockNoteFile(f.smallLocked, f.dir.filePath("small-out.txt"), "password"));
    state.SetBytesProcessed(state.iterations() * kSmallNoteSize);
}

// Plain libgcrypt, the whole buffer in one call, no files.
void GcryptBlowfishCbcInMemory(benchmark::State &state)
{
    ensureGcryptReady();
    const bool encrypt = state.range(0) != 0;
    QByteArray buffer(kNoteSize, 'a');
    const unsigned char key[32] = { 1, 2, 3 };
    const unsigned char iv[8] = { 4, 5, 6 };
    gcry_cipher_hd_t h;
    gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CBC, 0);
    gcry_cipher_setkey(h, key, sizeof key);
    for (auto _ : state) {
        gcry_cipher_setiv(h, iv, sizeof iv);
        if (encrypt)
            gcry_cipher_encrypt(h, buffer.data(), size_t(buffer.size()), nullptr, 0);
        else
            gcry_cipher_decrypt(h, buffer.data(), size_t(buffer.size()), nullptr, 0);
        benchmark::DoNotOptimize(buffer.data());
    }
    gcry_cipher_close(h);
    state.SetBytesProcessed(state.iterations() * kNoteSize);
    state.SetLabel(encrypt ? "encrypt" : "decrypt");
}

void Haval256Throughput(benchmark::State &state)
{
    const QByteArray data(1 << 20, 'h');
    for (auto _ : state)
        benchmark::DoNotOptimize(Haval256::digest(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}

// What a lock or unlock spends before the first block: one short hash.
void KeyDerivation(benchmark::State &state)
{
    const QByteArray saltAndPassword = "saltsaltmy password";
    for (auto _ : state)
        benchmark::DoNotOptimize(Haval256::digest(saltAndPassword));
}

} // namespace

// Each 64 MB figure twice, so that a ratio compares like with like: "/wall"
// is per second of wall time, "/cpu" per second of CPU time of the whole
// process (every thread: a large note is ciphered on two). The CPU column is
// the process's either way.
BENCHMARK(EncryptNoteFile64MB)
    ->Name("EncryptNoteFile64MB/wall")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(EncryptNoteFile64MB)
    ->Name("EncryptNoteFile64MB/cpu")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(DecryptNoteFile64MB)
    ->Name("DecryptNoteFile64MB/wall")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(DecryptNoteFile64MB)
    ->Name("DecryptNoteFile64MB/cpu")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(LockNoteFile64MB)
    ->Name("LockNoteFile64MB/wall")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(LockNoteFile64MB)
    ->Name("LockNoteFile64MB/cpu")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(UnlockNoteFile64MB)
    ->Name("UnlockNoteFile64MB/wall")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(UnlockNoteFile64MB)
    ->Name("UnlockNoteFile64MB/cpu")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(LockNoteFile4KB)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(UnlockNoteFile4KB)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GcryptBlowfishCbcInMemory)
    ->Name("GcryptBlowfishCbcInMemory/wall")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(GcryptBlowfishCbcInMemory)
    ->Name("GcryptBlowfishCbcInMemory/cpu")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(Haval256Throughput)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyDerivation)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
