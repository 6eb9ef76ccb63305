#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Searching all notes at once. A session reads the notes once, when its
// first search runs, and keeps them (with their folded form) until it is
// dropped; searches of the session may run on another thread, one at a
// time or together, and stop early when told to.

struct SearchOptions
{
    // Off: case and accents are ignored. On: the text as written.
    bool exactCase = false;
    // More matches than this end the search (the window shows the first).
    int maxHits = 1000;
};

struct SearchHit
{
    QString note;
    // The line in the note's text, from 0 (the editor's block). For a to-do
    // list, line k is its row k - 1.
    int line = 0;
    // Where the searched part of the line begins: 0 in a plain note, after
    // "[d,p]" or "[---]" in a to-do list.
    int lineOffset = 0;
    // The match in the searched part of the line.
    qsizetype start = 0;
    qsizetype length = 0;
    // The part of the line shown: the whole of a short line, else a window
    // around the match; excerptStart is where it begins in the searched part.
    QString excerpt;
    qsizetype excerptStart = 0;
};

struct SearchOutcome
{
    QList<SearchHit> hits;
    bool truncated = false; // more than maxHits
    bool cancelled = false;
    int lockedSkipped = 0; // locked notes are never searched
    QStringList unreadable; // notes whose file could not be read
};

class SearchSession
{
public:
    // The notes of a folder, in list order.
    SearchSession(const QString &notesPath, const QStringList &names);
    ~SearchSession();

    // Loads the notes on first use (an empty query only loads them); a
    // search that comes while another loads waits for that load. `cancel`
    // (optional) is polled between notes and while matching; a cancelled
    // search returns what it had.
    SearchOutcome search(
        const QString &query, const SearchOptions &options, const std::atomic_bool *cancel = nullptr);

    // How many times a note file was read: once per note per session.
    int filesRead() const { return m_filesRead; }

    struct Note;

private:
    void load();

    QString m_notesPath;
    QStringList m_names;
    std::once_flag m_loaded;
    std::vector<Note> m_notes;
    int m_locked = 0;
    QStringList m_unreadable;
    int m_filesRead = 0;
};
