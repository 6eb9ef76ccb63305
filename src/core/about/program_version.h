#pragma once

#include <QString>
#include <QStringView>

// The program's version as its users are told it, the one the package, the
// tool, the metainfo and `quillmere --version` name ("1.0.0"). It is the
// build's project version: it is written down once, in CMakeLists.txt.
QString programVersion();

// The number the update check compares with the first line of its version
// file: the major version times 100, plus ten times the minor, plus the
// patch level (1.0.0 is 100, 1.2.3 would be 123). 0 for a version that is not
// three numbers, or whose minor or patch part does not fit one digit.
int updateCheckNumber(QStringView version);
