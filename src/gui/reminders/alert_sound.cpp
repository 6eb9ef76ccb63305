#include "gui/reminders/alert_sound.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace {

QMediaPlayer *g_player = nullptr;

QMediaPlayer *player()
{
    if (!g_player) {
        // Qt's ffmpeg backend crashes on this platform; GStreamer plays WAV
        // and MP3.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        // Owned by the application, so it goes before Qt does.
        g_player = new QMediaPlayer(QCoreApplication::instance());
        g_player->setAudioOutput(new QAudioOutput(g_player));
    }
    return g_player;
}

} // namespace

namespace AlertSound {

void play(const QString &path, bool loop)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QMediaPlayer *p = player();
    p->stop();
    p->setLoops(loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    p->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    p->play();
}

void stop()
{
    if (!g_player)
        return;
    g_player->stop();
    // Lets go of the file, so the user can replace or delete it.
    g_player->setSource(QUrl());
}

bool made()
{
    return g_player != nullptr;
}

} // namespace AlertSound
