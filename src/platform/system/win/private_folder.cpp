#include "platform/system/private_folder.h"

#include <QDir>

QString privateRuntimeFolder(QString *)
{
    // The temporary folder of a Windows account lies in its own profile.
    return QDir::tempPath();
}

QString privateServerAddress(const QString &name, QString *)
{
    // Pipe names take no folder; the server limits the pipe to the user.
    return name;
}

bool localPeerIsCurrentUser(qintptr)
{
    // A pipe made with the user's access option admits no one else.
    return true;
}
