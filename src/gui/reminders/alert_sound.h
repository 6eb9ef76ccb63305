#pragma once

#include <QString>

// The one sound player of the program, made the first time a sound plays
// (Qt Multimedia is not loaded before). The newest sound replaces any that
// plays. A file that is missing or cannot be played stays silent: no
// message, no error.
namespace AlertSound {
// Plays the file, again and again while loop is on, until stop().
void play(const QString &path, bool loop);
void stop();
// Whether the player was made (tests check that nothing is made without a
// sound to play).
bool made();
} // namespace AlertSound
