#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>

// Overwrites memory that held a secret (a password, a key, plaintext) so that
// the compiler cannot drop the stores as dead writes.
void secureWipe(void *data, std::size_t size);

// Wipes the bytes in place and empties the array. The array must not share
// its data with another QByteArray, or the other copy keeps the secret.
void secureWipe(QByteArray &bytes);

template <typename T, std::size_t N> void secureWipe(std::array<T, N> &values)
{
    secureWipe(values.data(), sizeof(T) * N);
}
