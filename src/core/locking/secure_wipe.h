#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>

// Overwrites memory that held a secret (a password, a key, plaintext) so that
// the compiler cannot drop the stores as dead writes.
void secureWipe(void *data, std::size_t size);

// Wipes the bytes in place and empties the array. The array must not share
// its data with another QByteArray, or the other copy keeps the secret.
void secureWipe(QByteArray &bytes);

// The same for text: wipes every character the string has room for, then
// empties it. It must not share its data either.
void secureWipe(QString &text);

template <typename T, std::size_t N> void secureWipe(std::array<T, N> &values)
{
    secureWipe(values.data(), sizeof(T) * N);
}
