#pragma once

// Small file helpers shared by the tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Writes a file, making its folder first.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The file's bytes, or "<missing>".
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The names of the files in a folder, hidden ones too, sorted.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A small tmpfs of its own, mounted on a fresh folder for the life of the
// object, for tests that need a full or a read-only file system. Mounting
// needs root (as in CI); when it is refused, mounted() is false and
// skipReason() says why. The destructor unmounts only this mount point.
class SmallTmpfs
{
public:
    // mountOn: the folder to mount on (made when missing) instead of a fresh
    // temporary one.
    explicit SmallTmpfs(const QString &size, const QString &mountOn = QString())
        : m_path(mountOn.isEmpty() ? m_dir.path() : mountOn)
    {
        if (mountOn.isEmpty() ? !m_dir.isValid() : !QDir().mkpath(mountOn)) {
            m_reason = QStringLiteral("no folder to mount on");
            return;
        }
        m_mounted = run(QStringLiteral("mount"),
            { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_path });
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), { QStringLiteral("-l"), m_path });
    }
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool mounted() const { return m_mounted; }
    QByteArray skipReason() const
    {
        return ("cannot mount a tmpfs here (needs root): " + m_reason).toLocal8Bit();
    }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return QDir(m_path).filePath(name); }
    // Writes a file until the file system is full; true when it filled.
    bool fill(const QString &name = QStringLiteral("filler"))
    {
        QFile filler(filePath(name));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) { }
        return filler.error() == QFileDevice::ResourceError;
    }
    bool remount(const QString &options)
    {
        return run(
            QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,") + options, m_path });
    }

private:
    bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(30000)) {
            m_reason = program + QStringLiteral(" did not finish: ") + p.errorString();
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
            return false;
        }
        m_reason = QString::fromLocal8Bit(p.readAll()).trimmed();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    QString m_reason;
};
