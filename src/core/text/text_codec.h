#pragma once

#include <QByteArray>
#include <QString>

// Every text file the program reads or writes holds the system's 8-bit
// encoding (the ANSI code page on Windows, UTF-8 here). These two functions
// are the only place that decides it.
QString decodeSystemText(const QByteArray &bytes);
QByteArray encodeSystemText(const QString &text);
