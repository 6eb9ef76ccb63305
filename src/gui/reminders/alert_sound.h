#pragma once

#include <QString>

// The one sound player of the program, in the quillmere-sound module that is
// loaded the first time a sound plays (Qt Multimedia is not loaded before).
// The newest sound replaces any that plays. A file that is missing or cannot
// be played, or a missing module, stays silent: no message, no error.
namespace AlertSound {
// Plays the file, again and again while loop is on, until stop().
void play(const QString &path, bool loop);
void stop();
// Whether the module was looked for (tests check that nothing is loaded
// without a sound to play).
bool made();
} // namespace AlertSound
