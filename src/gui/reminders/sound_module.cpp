// The sound player as a module of its own, loaded the first time a sound
// plays: Qt Multimedia (and the audio libraries under it) stay out of the
// program's start.
#include <QAudioOutput>
#include <QCoreApplication>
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

extern "C" Q_DECL_EXPORT void quillmereSoundPlay(const QString &absolutePath, bool loop)
{
    QMediaPlayer *p = player();
    p->stop();
    p->setLoops(loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    p->setSource(QUrl::fromLocalFile(absolutePath));
    p->play();
}

extern "C" Q_DECL_EXPORT void quillmereSoundStop()
{
    if (!g_player)
        return;
    g_player->stop();
    // Lets go of the file, so the user can replace or delete it.
    g_player->setSource(QUrl());
}
