/*
 * Reads and writes the reminder list as a JSON document that carries a format name and a version,
 * and keeps a file that was not read whole from being written over. readAlarmFile caps the size
 * and hands the bytes to parseAlarmFile, which rejects the whole document on a wrong header and
 * drops single rows that do not fit. AlarmStore::load records such a read in m_mustSetAside and
 * builds a notice that is given once. The next save first renames the damaged file to a free
 * ".bad" name, then writes the list atomically.
 */
#include "core/reminders/alarm_file.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString FormatName = QStringLiteral("Quillmere reminders");
// Minute precision: seconds are dropped on writing, so a check at 10:15:42 reads back as 10:15.
const QString LastCheckForm = QStringLiteral("yyyy-MM-ddTHH:mm");

AlarmFileRead unreadable(const QString &reason)
{
    AlarmFileRead r;
    r.status = AlarmFileRead::Unreadable;
    r.reason = reason;
    return r;
}

bool readRow(const QJsonValue &v, ReminderRow *row)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    const QJsonValue title = o.value(QStringLiteral("title"));
    const QJsonValue values = o.value(QStringLiteral("values"));
    // A missing "values" key means a row with no values; any other type that is not an array
    // rejects the row.
    if (!title.isString() || !(values.isArray() || values.isUndefined()))
        return false;
    row->title = title.toString();
    row->values.clear();
    for (const QJsonValue &x : values.toArray()) {
        if (!x.isString())
            return false;
        row->values << x.toString();
    }
    // A row keeps either no values or exactly ReminderColumn::Count of them.
    return row->values.isEmpty() || row->values.size() == ReminderColumn::Count;
}

} // namespace

QByteArray alarmFileBytes(const AlarmFileContent &content)
{
    QJsonArray rows;
    for (const ReminderRow &r : content.rows) {
        QJsonObject o;
        o.insert(QStringLiteral("title"), r.title);
        o.insert(QStringLiteral("values"), QJsonArray::fromStringList(r.values));
        rows.append(o);
    }
    QJsonObject doc;
    doc.insert(QStringLiteral("format"), FormatName);
    doc.insert(QStringLiteral("version"), AlarmFileVersion);
    // An invalid time leaves the key out; on reading, the missing key gives an empty string and so
    // an invalid QDateTime again.
    if (content.lastCheck.isValid())
        doc.insert(QStringLiteral("lastCheck"), content.lastCheck.toString(LastCheckForm));
    doc.insert(QStringLiteral("reminders"), rows);
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

AlarmFileRead parseAlarmFile(const QByteArray &bytes)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError)
        return unreadable(
            QStringLiteral("not a reminder list (%1 at byte %2)").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject())
        return unreadable(QStringLiteral("not a reminder list"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != FormatName)
        return unreadable(QStringLiteral("not a reminder list"));
    const QJsonValue version = o.value(QStringLiteral("version"));
    // The version must be a JSON number of at least 1; a value such as 1.5 is above
    // AlarmFileVersion and is refused as newer.
    if (!version.isDouble() || version.toDouble() < 1)
        return unreadable(QStringLiteral("no version"));
    if (version.toDouble() > AlarmFileVersion)
        return unreadable(
            QStringLiteral("written by a newer Quillmere (version %1)").arg(version.toDouble()));
    const QJsonValue rows = o.value(QStringLiteral("reminders"));
    if (!rows.isArray())
        return unreadable(QStringLiteral("no reminder list in it"));

    AlarmFileRead r;
    r.status = AlarmFileRead::Read;
    // A malformed lastCheck gives an invalid time rather than a failed read.
    r.content.lastCheck
        = QDateTime::fromString(o.value(QStringLiteral("lastCheck")).toString(), LastCheckForm);
    for (const QJsonValue &v : rows.toArray()) {
        ReminderRow row;
        if (readRow(v, &row))
            r.content.rows << row;
        else
            ++r.droppedRows;
    }
    if (r.droppedRows > 0)
        r.status = AlarmFileRead::Partly;
    return r;
}

AlarmFileRead readAlarmFile(const QString &path)
{
    QFile f(path);
    // No file is Missing with an empty list, not an error.
    if (!f.exists())
        return {};
    QString why;
    if (!openRegularFile(f, &why))
        return unreadable(why);
    // The size is checked before reading and again after it, and one byte more than the cap is
    // read, so a file that grew past the cap in between is still caught.
    if (f.size() > AlarmFileMaxBytes)
        return unreadable(QStringLiteral("too large (%1 bytes)").arg(f.size()));
    const QByteArray bytes = f.read(AlarmFileMaxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return unreadable(f.errorString());
    if (bytes.size() > AlarmFileMaxBytes)
        return unreadable(QStringLiteral("too large"));
    return parseAlarmFile(bytes);
}

AlarmFileRead AlarmStore::load()
{
    AlarmFileRead r = readAlarmFile(m_path);
    // A Missing or a whole read returns without touching the store's state.
    if (r.status != AlarmFileRead::Unreadable && r.status != AlarmFileRead::Partly)
        return r;
    m_mustSetAside = true;
    // Once the notice has been taken, later damaged loads still set the file aside but make no new
    // message.
    if (m_noticeGiven)
        return r;
    const QString shown = QDir::toNativeSeparators(m_path);
    const QString kept
        = QStringLiteral(" The file is kept and will be set aside before reminders are saved again.");
    if (r.status == AlarmFileRead::Unreadable)
        m_notice = QStringLiteral("Unable to read the reminders in %1: %2.").arg(shown, r.reason) + kept;
    else
        m_notice = QStringLiteral("%1 reminders in %2 could not be read and are left out.")
                       .arg(r.droppedRows)
                       .arg(shown)
            + kept;
    return r;
}

bool AlarmStore::save(const AlarmFileContent &content, QString *error)
{
    if (m_mustSetAside && QFileInfo::exists(m_path)) {
        QString target = m_path + QStringLiteral(".bad");
        // The first free name is taken: .bad, then .bad-2, .bad-3 and so on.
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = m_path + QStringLiteral(".bad-%1").arg(n);
        // On failure m_mustSetAside stays true, so the next save tries the rename again.
        if (!QFile::rename(m_path, target)) {
            if (error)
                *error = unableToWriteText(m_path);
            return false;
        }
        m_setAside = target;
    }
    // Cleared also when the damaged file has vanished meanwhile; the list is then simply written.
    m_mustSetAside = false;
    return writeFileAtomically(m_path, alarmFileBytes(content), error);
}

QString AlarmStore::takeNotice()
{
    // m_noticeGiven is set only when a message is actually handed out.
    if (!m_notice.isEmpty())
        m_noticeGiven = true;
    return std::exchange(m_notice, QString());
}
