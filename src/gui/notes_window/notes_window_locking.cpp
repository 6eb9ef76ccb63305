// The notes window's part in locking notes: the Lock/Unlock command, lockNote,
// unlocking, and the password kept for autolock.
#include "gui/notes_window/notes_window.h"

#include "core/locking/autolock_marks.h"
#include "core/locking/note_lock_steps.h"
#include "core/locking/secure_wipe.h"
#include "core/notes/note_kind.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/note_editor.h"
#include "gui/locking/lock_note_dialog.h"
#include "gui/locking/unlock_note_dialog.h"
#include "platform/system/core_dumps.h"

void NotesWindow::forgetUnlockPassword()
{
    secureWipe(m_unlockPassword);
}

void NotesWindow::lockOrUnlockNote()
{
    // A note whose file could not be read has no text to lock.
    if (m_unreadable)
        return;
    // Whether the note is locked shows in the content.
    ensureContent();
    // A password, and then a note's plain text, are about to be in memory.
    keepSecretsOutOfCoreDumps();
    const QString name = currentName();
    // Unlocked with autolock: locking is what the next save does anyway,
    // under the remembered password. Opening the Lock dialog would take the
    // focus, and the save that comes with losing it would lock the note
    // under the dialog.
    if (!m_unlockPassword.isEmpty()) {
        saveCurrentNote();
        return;
    }
    if (lockedBannerVisible()) {
        if (!m_unlockDialog) {
            m_unlockDialog = std::make_unique<UnlockNoteDialog>();
            m_unlockDialog->unlockNote = [this](const QString &n, const QString &p, bool autolock) {
                return unlockNote(n, p, autolock);
            };
        }
        m_unlockDialog->setNoteName(name);
        runModal(m_unlockDialog.get());
    } else {
        if (!m_lockDialog) {
            m_lockDialog = std::make_unique<LockNoteDialog>();
            m_lockDialog->lockNote = [this](const QString &n, const QString &p, bool strong) {
                lockNote(n, p, true, strong ? LockFormat::Strong : LockFormat::Compatible);
            };
        }
        m_lockDialog->setNoteName(name);
        m_lockDialog->setStrongByDefault(m_prefs->StrongLock || m_unlockedStrong.contains(name));
        runModal(m_lockDialog.get());
    }
}

void NotesWindow::lockNote(const QString &name, const QString &password, bool save, LockFormat format)
{
    ensureContent();
    closeFloatingNotes(name);
    m_editor->setModified(true);
    if (save) {
        // Saved without autolock: this lock is the one that counts.
        QString kept = std::exchange(m_unlockPassword, QString());
        saveNote(name);
        m_unlockPassword = std::move(kept);
        // The text could not be written: locking the file on disk would lock
        // older text, and the newer would stay in the open. saveNote has
        // said why; the note stays as it is.
        if (m_editor->isModified())
            return;
    }
    const CipherResult result = lockNoteFiles(m_store.notesPath(), name, password, format);
    forgetUnlockPassword();
    if (result.ok()) {
        m_unlockedStrong.remove(name);
        // Locked again: nothing is left to report at the next start.
        AutolockMarks(m_store.notesPath()).remove(name);
        historyNoteGone(name);
    }
    if (!result.ok())
        Prompts::error(this,
            translateText(QStringLiteral("An error occurred while trying to encrypt the Note"))
                + QLatin1Char('\n') + result.error);
    loadNote(name);
}

CipherResult NotesWindow::unlockNote(const QString &name, const QString &password, bool autolock)
{
    // Marked before the plain text is written: if the program does not live
    // to lock it again, the next start says so. A mark that cannot be
    // written does not keep the user from the note.
    AutolockMarks marks(m_store.notesPath());
    if (autolock)
        marks.add(name);
    const LockFormat format = lockedFileFormat(noteLockedPath(m_store.notesPath(), name));
    const CipherResult result = unlockNoteFiles(m_store.notesPath(), name, password);
    if (!result.ok()) {
        marks.remove(name);
        return result;
    }
    if (format == LockFormat::Strong)
        m_unlockedStrong.insert(name);
    loadNote(name);
    if (autolock) {
        // A copy of its own: the dialog wipes the buffer it handed over.
        m_unlockPassword = QString(password.constData(), password.size());
        m_unlockFormat = format;
        // So that the next save writes the note and locks it.
        m_editor->setModified(true);
    }
    return result;
}

void NotesWindow::offerToLockAgain()
{
    // Nobody to answer: the marks wait for a start with someone there.
    if (Prompts::unattended())
        return;
    AutolockMarks marks(m_store.notesPath());
    for (const QString &name : marks.notesLeftPlain(m_store.noteList())) {
        const int index = m_store.indexOf(name);
        const QString question = translateText(
            QStringLiteral("The Note \"%1\" was unlocked with autolock when Quillmere last ended, and it was "
                           "not locked again: its text is stored unlocked. Lock it again now?"))
                                     .arg(name);
        if (!Prompts::confirm(this, question)) {
            marks.remove(name);
            continue;
        }
        // Locked as the user locks any note: shown, then the Lock dialog,
        // whose lock removes the mark. Cancelled, it is asked again next time.
        selectNote(index, false);
        if (currentName() == name && !lockedBannerVisible())
            lockOrUnlockNote();
    }
}
