#include "core/io/leftover_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// ".XXXXXX" at the end, as Qt makes it: six ASCII letters of either case,
// drawn at random. A word someone put there ("Settings.ini.backup",
// "Tabs.ini.Backup", "Note.txt.BEFORE") is a file of theirs, never removed:
// so a suffix all in small letters, all in capitals, or a capital followed
// by small letters is not taken. That leaves 3 in 64 of the leftovers in
// place, which is what they were before; a user's file is never lost.
bool isTemporarySuffix(QStringView name)
{
    if (name.size() < 7 || name[name.size() - 7] != QLatin1Char('.'))
        return false;
    const QStringView suffix = name.right(6);
    int upper = 0;
    for (const QChar c : suffix) {
        const bool isUpper = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        if (!isUpper && !(c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
        upper += isUpper;
    }
    const bool capitalised = upper == 1 && suffix[0].isUpper();
    return upper != 0 && upper != 6 && !capitalised;
}

} // namespace

QString drawTemporarySuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s(7, QLatin1Char('.'));
    // 61 draws in 64 pass at once.
    do {
        for (int i = 1; i < 7; ++i)
            s[i] = QLatin1Char(letters[QRandomGenerator::global()->bounded(52)]);
    } while (!isTemporarySuffix(s));
    return s;
}

void overwriteFileWithZeros(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return;
    const QByteArray zeros(64 * 1024, '\0');
    for (qint64 left = file.size(); left > 0;) {
        const qint64 n = file.write(zeros.constData(), std::min<qint64>(left, zeros.size()));
        if (n <= 0)
            break;
        left -= n;
    }
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
#endif
}

int removeLeftoverTemporaryFiles(const QString &folder)
{
    // The kinds of file the program writes atomically. Matched here rather
    // than through name filters, which compile a regular expression engine
    // into the start of every run.
    static const QLatin1String kinds[] { QLatin1String(".txt"), QLatin1String(".qmk"), QLatin1String(".ini"),
        QLatin1String(".dat"), QLatin1String(".bmp") };
    int removed = 0;
    // Names first, and the file system asked only about the few that look
    // like leftovers: a folder of a thousand notes is swept at every start.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (!isTemporarySuffix(name))
            continue;
        const QStringView target = QStringView(name).chopped(7);
        const auto isKind
            = [target](QLatin1String kind) { return target.endsWith(kind, Qt::CaseInsensitive); };
        if (std::none_of(std::begin(kinds), std::end(kinds), isKind))
            continue;
        if (info.isSymLink() || !info.isFile())
            continue;
        const QString path = info.filePath();
        if (target.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            overwriteFileWithZeros(path);
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}
