/*
 * Runs two syncthing instances on loopback that each share one folder with the other, so a test
 * can check that files written on one side arrive on the other. start() finds free ports, lets
 * `syncthing generate` make each home and device ID, replaces each config.xml with one that names
 * the peer by its ID and fixed loopback address, launches both with `serve`, and polls the REST
 * API until both answer and see each other connected. rest() sends plain HTTP/1.0 GETs with a
 * side's API key; pending() and waitInSync() combine its answers with a byte-for-byte comparison
 * of both folders. Some failures (no executable, no ports, syncthing failing at its start) go to
 * m_skipReason rather than *error; stop(), also run by the destructor, ends both processes.
 */
#include "sync_pair.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// One deadline of this length covers launching, answering and connecting in start(); generate gets
// its own wait of the same length.
constexpr int StartMs = 60000; // a first start makes its database
// Used once after SIGTERM and once after SIGKILL, so stopping one side can take up to twice this.
constexpr int StopGraceMs = 5000;

// Ports that were free a moment ago on 127.0.0.1, all different: each is
// held until all are found.
QList<quint16> freeLoopbackPorts(int count)
{
    // Every server keeps listening until the function returns, so the system cannot hand out a
    // port twice; all close when the vector goes out of scope. One failed listen gives an empty
    // list, which start() reads as fewer than four ports.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, 0))
            return {};
        ports.append(server->serverPort());
        servers.push_back(std::move(server));
    }
    return ports;
}

QByteArray randomKey()
{
    // sizeof counts the terminating NUL, so bounded(sizeof letters - 1) draws from the 62 letters
    // and digits only.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // 32 characters, written into the config as the API key and sent back in each request's
    // X-API-Key header.
    QByteArray key;
    for (int i = 0; i < 32; ++i)
        key.append(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return key;
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile replaces the target only on commit(), so a failed write leaves no half-written
    // config.xml behind.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

// What syncthing keeps in a folder for itself, not the folder's content.
bool isSyncthingsOwn(const QString &relative)
{
    // Example: ".stfolder/x" is caught by its first part, "sub/.syncthing.a.txt.tmp" by its last
    // part; relativeFilePath always separates with '/'.
    const QString first = relative.section(QLatin1Char('/'), 0, 0);
    const QString last = relative.section(QLatin1Char('/'), -1);
    return first == QLatin1String(".stfolder") || first == QLatin1String(".stversions")
        || last.startsWith(QLatin1String(".syncthing.")) || last.startsWith(QLatin1String("~syncthing~"));
}

// Every file below the folder by relative path, with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    // Hidden and System are included so dotfiles and dot folders are compared like any other file.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (isSyncthingsOwn(relative))
            continue;
        QFile file(it.filePath());
        // An unreadable file is kept with a placeholder instead of skipped, so it still counts as
        // present on that side.
        files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Empty when both maps hold the same paths with the same bytes; otherwise e.g. "x.txt differs,
// y.txt only on b".
QString differences(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList told;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key()))
            told << QStringLiteral("%1 only on a").arg(it.key());
        else if (b.value(it.key()) != it.value())
            told << QStringLiteral("%1 differs").arg(it.key());
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            told << QStringLiteral("%1 only on b").arg(it.key());
    return told.join(QStringLiteral(", "));
}

QJsonObject jsonObject(const std::optional<QByteArray> &body)
{
    // No answer or a body that is not a JSON object gives an empty object, so callers then see
    // missing keys and their defaults.
    return body ? QJsonDocument::fromJson(*body).object() : QJsonObject();
}

} // namespace

SyncPair::SyncPair(const QString &pathA, const QString &pathB)
{
    const QString paths[2] { pathA, pathB };
    for (int i = 0; i < 2; ++i) {
        m_sides[i] = std::make_unique<Side>();
        m_sides[i]->name = i == 0 ? QStringLiteral("a") : QStringLiteral("b");
        // Made absolute because the path goes into config.xml and syncthing runs with another
        // working setup.
        m_sides[i]->path = QDir(paths[i]).absolutePath();
    }
}

SyncPair::~SyncPair()
{
    stop();
}

void SyncPair::stop()
{
    for (const auto &side : m_sides) {
        QProcess &p = side->process;
        if (p.state() == QProcess::NotRunning)
            continue;
        // Sides that never started or already ended are skipped above.
        p.terminate(); // SIGTERM to this child's own PID
        if (!p.waitForFinished(StopGraceMs)) {
            p.kill();
            p.waitForFinished(StopGraceMs);
        }
    }
}

bool SyncPair::start(QString *error)
{
    m_executable = QStandardPaths::findExecutable(QStringLiteral("syncthing"));
    if (m_executable.isEmpty()) {
        m_skipReason
            = QStringLiteral("syncthing is not installed (scripts/install-deps.sh test installs it)");
        return false;
    }
    if (!m_homes.isValid()) {
        *error = QStringLiteral("no temporary folder for the homes");
        return false;
    }
    // Two per side: ports[0] and ports[1] are a's GUI and listen ports, ports[2] and ports[3] b's.
    const QList<quint16> ports = freeLoopbackPorts(4);
    if (ports.size() != 4) {
        m_skipReason = QStringLiteral("no free ports on 127.0.0.1");
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        m_sides[i]->guiPort = ports[2 * i];
        m_sides[i]->listenPort = ports[2 * i + 1];
        if (!prepare(*m_sides[i], error))
            return false;
    }
    // A separate pass after both prepare() calls, because each config names the peer's device ID,
    // known only once its generate has run.
    for (int i = 0; i < 2; ++i)
        if (!writeConfig(*m_sides[i], *m_sides[1 - i], error))
            return false;
    const QDeadlineTimer deadline(StartMs);
    for (const auto &side : m_sides)
        if (!launch(*side))
            return false;
    for (const auto &side : m_sides)
        if (!waitUntilAnswering(*side, deadline, error))
            return false;
    // Asked of both sides, since each reports only its own view of the connection.
    while (!(connected(0) && connected(1))) {
        if (deadline.hasExpired()) {
            *error = QStringLiteral("the two syncthing instances did not connect; log of a: %1")
                         .arg(logTail(*m_sides[0]));
            return false;
        }
        QThread::msleep(200);
    }
    return true;
}

bool SyncPair::prepare(Side &side, QString *error)
{
    // Each side's home is a subfolder named "a" or "b" of the shared temporary folder.
    side.home = m_homes.filePath(side.name);
    side.apiKey = randomKey();
    // The folder with syncthing's marker in it: without the marker it takes
    // the folder for one whose disk went away and syncs nothing.
    if (!QDir().mkpath(side.path + QStringLiteral("/.stfolder"))) {
        *error = QStringLiteral("cannot make %1").arg(side.path);
        return false;
    }
    QProcess generate;
    generate.setProcessChannelMode(QProcess::MergedChannels);
    generate.start(m_executable,
        { QStringLiteral("generate"), QStringLiteral("--home=") + side.home,
            QStringLiteral("--no-default-folder"), QStringLiteral("--skip-port-probing") });
    if (!generate.waitForStarted(10000) || !generate.waitForFinished(StartMs)
        || generate.exitStatus() != QProcess::NormalExit || generate.exitCode() != 0) {
        // Still running here means one of the waits timed out, so the process is killed before its
        // output is read.
        if (generate.state() != QProcess::NotRunning) {
            generate.kill();
            generate.waitForFinished(StopGraceMs);
        }
        m_skipReason = QStringLiteral("syncthing generate failed: %1 %2")
                           .arg(generate.errorString(), QString::fromLocal8Bit(generate.readAll()).trimmed());
        return false;
    }
    // "Device ID: XXXXXXX-XXXXXXX-...": eight groups of seven.
    static const QRegularExpression idPattern(QStringLiteral("\\b[A-Z2-7]{7}(?:-[A-Z2-7]{7}){7}\\b"));
    const QString output = QString::fromLocal8Bit(generate.readAll());
    // The first match in the output is taken as this side's device ID.
    const QRegularExpressionMatch match = idPattern.match(output);
    if (!match.hasMatch()) {
        *error = QStringLiteral("no device ID in the output of syncthing generate: %1").arg(output);
        return false;
    }
    side.deviceId = match.captured();
    // The generated config's version, so that ours is read as it is.
    QFile generated(side.home + QStringLiteral("/config.xml"));
    // m_configVersion is shared by both sides; the second prepare() overwrites it with what its
    // own generate wrote.
    if (generated.open(QIODevice::ReadOnly)) {
        static const QRegularExpression versionPattern(QStringLiteral("<configuration version=\"(\\d+)\""));
        const QRegularExpressionMatch v = versionPattern.match(QString::fromUtf8(generated.readAll()));
        if (v.hasMatch())
            m_configVersion = v.captured(1);
    }
    if (m_configVersion.isEmpty()) {
        *error = QStringLiteral("syncthing generate wrote no config.xml with a version in %1").arg(side.home);
        return false;
    }
    return true;
}

bool SyncPair::writeConfig(const Side &self, const Side &peer, QString *error) const
{
    // The folder is rescanned often and watched with a short delay, so that
    // a change reaches the other side within seconds.
    const QString config
        = QStringLiteral(R"(<configuration version="%1">
    <folder id="%2" label="Quillmere notes" path="%3" type="sendreceive" rescanIntervalS="10" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="%4" introducedBy=""></device>
        <device id="%5" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <markerName>.stfolder</markerName>
        <maxConflicts>10</maxConflicts>
    </folder>
    <device id="%4" name="%6" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>dynamic</address>
    </device>
    <device id="%5" name="%7" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>tcp://127.0.0.1:%8</address>
    </device>
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:%9</address>
        <apikey>%10</apikey>
        <theme>default</theme>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%11</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <announceLANAddresses>false</announceLANAddresses>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
)")
              .arg(m_configVersion, folderId(), self.path.toHtmlEscaped(), self.deviceId, peer.deviceId,
                  self.name, peer.name, QString::number(peer.listenPort), QString::number(self.guiPort))
              .arg(QString::fromLatin1(self.apiKey), QString::number(self.listenPort));
    // Overwrites the config.xml that generate made.
    return writeWhole(self.home + QStringLiteral("/config.xml"), config.toUtf8(), error);
}

bool SyncPair::launch(Side &side)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Whatever it might look for in a home stays in the test's folder.
    env.insert(QStringLiteral("HOME"), side.home);
    env.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
    env.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
    env.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
    // Two cores are shared by the whole test run.
    env.insert(QStringLiteral("GOMAXPROCS"), QStringLiteral("1"));
    // Both output channels go to syncthing.log in the home, which logTail() reads for error
    // messages.
    side.process.setProcessEnvironment(env);
    side.process.setProcessChannelMode(QProcess::MergedChannels);
    side.process.setStandardOutputFile(side.home + QStringLiteral("/syncthing.log"));
    // No monitor process (--no-restart): the PID started is syncthing itself.
    side.process.start(m_executable,
        { QStringLiteral("serve"), QStringLiteral("--home=") + side.home, QStringLiteral("--no-browser"),
            QStringLiteral("--no-restart"), QStringLiteral("--no-upgrade"),
            QStringLiteral("--no-default-folder"), QStringLiteral("--logflags=3") });
    if (side.process.waitForStarted(10000))
        return true;
    m_skipReason = QStringLiteral("syncthing did not start: %1").arg(side.process.errorString());
    return false;
}

bool SyncPair::waitUntilAnswering(Side &side, QDeadlineTimer deadline, QString *error)
{
    // The side is identified by address, as rest() works by index.
    const int index = &side == m_sides[0].get() ? 0 : 1;
    while (true) {
        const QJsonObject ping = jsonObject(rest(index, QStringLiteral("/rest/system/ping")));
        if (ping.value(QStringLiteral("ping")).toString() == QLatin1String("pong"))
            return true;
        // An ended process will never answer, so this is reported at once rather than waiting for
        // the deadline.
        if (side.process.state() == QProcess::NotRunning) {
            m_skipReason = QStringLiteral("syncthing ended at its start (status %1): %2")
                               .arg(side.process.exitCode())
                               .arg(logTail(side));
            return false;
        }
        if (deadline.hasExpired()) {
            *error = QStringLiteral("syncthing %1 did not answer on 127.0.0.1:%2: %3")
                         .arg(side.name)
                         .arg(side.guiPort)
                         .arg(logTail(side));
            return false;
        }
        QThread::msleep(200);
    }
}

// Gives nullopt when the connection fails, the answer has no header end, or the status is not 200;
// otherwise only the body.
std::optional<QByteArray> SyncPair::rest(int index, const QString &pathAndQuery) const
{
    const Side &side = *m_sides[index];
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, side.guiPort);
    if (!socket.waitForConnected(2000))
        return std::nullopt;
    // HTTP/1.0: the answer is the rest of the stream, never chunked.
    const QByteArray request = "GET " + pathAndQuery.toUtf8()
        + " HTTP/1.0\r\nHost: 127.0.0.1:" + QByteArray::number(side.guiPort) + "\r\nX-API-Key: " + side.apiKey
        + "\r\nConnection: close\r\n\r\n";
    socket.write(request);
    QByteArray answer;
    const QDeadlineTimer deadline(10000);
    // Reads until the server closes the connection (Connection: close) or ten seconds pass; each
    // wait is limited to what remains, at least 1 ms.
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        if (socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            answer += socket.readAll();
    }
    // Picks up bytes that arrived together with the close.
    answer += socket.readAll();
    const qsizetype bodyStart = answer.indexOf("\r\n\r\n");
    // In "HTTP/1.0 200 OK" characters 9 to 11 are the status code, here "200".
    if (bodyStart < 0 || !answer.startsWith("HTTP/1.") || answer.mid(9, 3) != "200")
        return std::nullopt;
    return answer.mid(bodyStart + 4);
}

bool SyncPair::connected(int index) const
{
    const QJsonObject connections = jsonObject(rest(index, QStringLiteral("/rest/system/connections")))
                                        .value(QStringLiteral("connections"))
                                        .toObject();
    // The connections object is keyed by device ID, so this looks up the peer's entry; a missing
    // entry reads as false.
    return connections.value(m_sides[1 - index]->deviceId)
        .toObject()
        .value(QStringLiteral("connected"))
        .toBool();
}

// Empty when this side is idle, needs nothing, has no pull errors and sees the peer at 100 %
// completion; otherwise the first reason found. Missing values default to -1, so "not answering"
// never passes as done.
QString SyncPair::pending(int index) const
{
    const QString folder = QStringLiteral("folder=") + folderId();
    const QJsonObject status = jsonObject(rest(index, QStringLiteral("/rest/db/status?") + folder));
    const QString state = status.value(QStringLiteral("state")).toString();
    if (state != QLatin1String("idle"))
        return QStringLiteral("%1 is %2")
            .arg(m_sides[index]->name, state.isEmpty() ? QStringLiteral("not answering") : state);
    const int need = status.value(QStringLiteral("needTotalItems")).toInt(-1);
    if (need != 0)
        return QStringLiteral("%1 needs %2 items").arg(m_sides[index]->name).arg(need);
    if (const int errors = status.value(QStringLiteral("pullErrors")).toInt(); errors != 0)
        return QStringLiteral("%1 has %2 pull errors").arg(m_sides[index]->name).arg(errors);
    // What the other side still lacks of this side's files.
    const QJsonObject completion = jsonObject(rest(
        index, QStringLiteral("/rest/db/completion?%1&device=%2").arg(folder, m_sides[1 - index]->deviceId)));
    const double done = completion.value(QStringLiteral("completion")).toDouble(-1);
    if (done < 100)
        return QStringLiteral("%1 sees the other side at %2 %").arg(m_sides[index]->name).arg(done);
    return QString();
}

// Both sides must report nothing pending and the two folders must match byte for byte. m_state
// keeps the last reason for a failure message and is cleared on success; the deadline is checked
// after each attempt, so an expired one still gets one try.
bool SyncPair::waitInSync(QDeadlineTimer deadline)
{
    while (true) {
        QString busy = pending(0);
        if (busy.isEmpty())
            busy = pending(1);
        if (busy.isEmpty()) {
            busy = differences(contents(path(0)), contents(path(1)));
            if (busy.isEmpty()) {
                m_state.clear();
                return true;
            }
        }
        m_state = busy;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(250);
    }
}

QString SyncPair::logTail(const Side &side) const
{
    QFile log(side.home + QStringLiteral("/syncthing.log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    const QByteArray all = log.readAll();
    // Only the last 1500 bytes, enough for recent errors in a message.
    return QString::fromLocal8Bit(all.right(1500)).trimmed();
}
