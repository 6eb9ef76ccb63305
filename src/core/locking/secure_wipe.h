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

// Wipes the characters in place and empties the string. Unlike the byte
// version this wipes a buffer shared with other copies too, on purpose: a
// password taken from an edit shares the edit's own buffer, and both must
// lose it. Static text (a literal) cannot be written and is only dropped.
void secureWipe(QString &text);

// Overwrites the stack just below the caller's frame, where the functions it
// has called kept their locals and where the vector registers that last
// copied plaintext get saved (by the dynamic linker's first call of a
// function, by a signal); nothing later need ever overwrite them.
void wipeStackBelow();

template <typename T, std::size_t N> void secureWipe(std::array<T, N> &values)
{
    secureWipe(values.data(), sizeof(T) * N);
}
