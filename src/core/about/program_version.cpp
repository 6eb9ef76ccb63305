#include "core/about/program_version.h"

#include <QList>

#ifndef QM_VERSION
#error "QM_VERSION is the project version, set by src/core/CMakeLists.txt"
#endif

QString programVersion()
{
    return QStringLiteral(QM_VERSION);
}

int updateCheckNumber(QStringView version)
{
    const QList<QStringView> parts = version.split(u'.');
    if (parts.size() != 3)
        return 0;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0 || parts[i].startsWith(u'+'))
            return 0;
    }
    if (numbers[1] > 9 || numbers[2] > 9)
        return 0;
    return numbers[0] * 100 + numbers[1] * 10 + numbers[2];
}
