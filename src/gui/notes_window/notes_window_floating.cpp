// The notes window's part in floating notes: the registry of floating
// windows in creation order, attaching, restoring at start, and what renames,
// deletes, locks, saves and the close do to them.
#include "gui/notes_window/notes_window.h"

#include "core/floating/float_placement.h"
#include "core/floating/floating_list.h"
#include "core/ini/ini_file.h"
#include "core/notes/note_text.h"
#include "core/shell/on_screen.h"
#include "gui/common/drop_shadow.h"
#include "gui/common/prompts.h"
#include "gui/common/screens.h"
#include "gui/common/translate.h"
#include "gui/editor/note_editor.h"
#include "gui/floating/floating_note_window.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <cstdio>

namespace {

// More windows than anyone floats, so that a damaged list cannot flood the
// desktop.
constexpr int MaxRestoredWindows = 64;

// Fits the widget into the screen work areas through keepOnScreen, given its minimum size. The
// size is set before the position.
void placeOnScreen(QWidget *w)
{
    const QRect placed = keepOnScreen(w->pos(), w->size(), w->minimumSize(), screenWorkAreas());
    w->resize(placed.size());
    w->move(placed.topLeft());
}

} // namespace

QString NotesWindow::ftabsPath() const
{
    // FTabs.ini lives in the program folder, apart from the notes folder.
    return QDir(m_programFolder).filePath(QStringLiteral("FTabs.ini"));
}

QList<FloatingNoteWindow *> NotesWindow::floatingWindows() const
{
    // m_floating holds guarded pointers in creation order. A deleted window reads as null, and a
    // window that reports closed is skipped too, so callers only get live, open windows.
    QList<FloatingNoteWindow *> list;
    for (const QPointer<FloatingNoteWindow> &w : m_floating)
        if (w && !w->closed())
            list.append(w);
    return list;
}

FloatingNoteWindow *NotesWindow::makeFloatingWindow(const QString &name)
{
    // The host bundles callbacks into this window. They are how the floating window finds note
    // paths, writes text, shows its note here and asks for the topmost state to be set again.
    FloatingHost host;
    host.modal = this;
    host.platform = m_platform;
    host.ftabsPath = ftabsPath();
    host.defaults = preferences().Float;
    host.notePath = [this](const QString &n) { return m_store.textPath(n); };
    // The encoding the floating window read the note in, whether or not the
    // note is the one shown here.
    host.writeNoteText = [this](const QString &n, const QString &text, TextEncoding enc, QString *error) {
        if (!writeNote(n, text, enc, error)) {
            // Kept like any text that could not be saved: the next save
            // retries it, and the close puts it in a recovery file.
            m_unsaved.insert(n, { text, enc });
            return false;
        }
        // The editor takes the written text only when the note is the one shown here and the
        // editor is what shows it (no locked banner, no to-do panel). It is then marked
        // unmodified.
        if (m_editor && n == currentName() && !lockedBannerVisible() && !toDoPanelVisible()) {
            const int caret = m_editor->textCursor().position();
            m_editor->setPlainText(text);
            QTextCursor c = m_editor->textCursor();
            // characterCount includes the final paragraph separator, so the last valid position is
            // count - 1. With "abc", the count is 4 and a caret at 10 is clamped to 3.
            c.setPosition(qMin(caret, int(m_editor->document()->characterCount()) - 1));
            m_editor->setTextCursor(c);
            m_editor->setModified(false);
        }
        return true;
    };
    host.showNote = [this](const QString &n) { showNoteFromFloating(n); };
    host.updateTopMosts = [this] { updateTopmost(true); };
    auto *w = new FloatingNoteWindow(host, name);
    // The null guards left by deleted windows are dropped before the new window is appended, so
    // the list does not keep dead entries.
    m_floating.removeAll(QPointer<FloatingNoteWindow>());
    m_floating.append(w);
    w->loadSettings();
    DropShadow::apply(w, m_platform, preferences().FloatDropShadow);
    return w;
}

void NotesWindow::showNoteFromFloating(const QString &name)
{
    // Only a name that is exactly in the list is shown. Any other name does nothing.
    if (!m_store.containsExactly(name))
        return;
    showNotes();
    if (currentName() != name)
        selectNote(m_store.noteList().indexOf(name), false);
    activateWindow();
    m_editor->setFocus();
}

void NotesWindow::restoreFloatingNotes(const QString &listText)
{
    int made = 0;
    for (const QString &name : parseFloatingList(listText)) {
        // Only windows actually made count toward the cap. Skipped names do not.
        if (made >= MaxRestoredWindows)
            break;
        // A list copied from elsewhere may name notes that are not here, or
        // that are locked now: neither comes onto the desktop.
        if (!m_store.containsExactly(name) || m_store.kind(name) == NoteKind::Locked)
            continue;
        FloatingNoteWindow *w = makeFloatingWindow(name);
        // Whatever geometry the window has after makeFloatingWindow is fitted to the current
        // screens before it is shown.
        placeOnScreen(w);
        // If the file cannot be read, the window still shows, with no text set here.
        if (const auto text = readNoteTextFile(m_store.textPath(name)))
            w->setNoteText(*text);
        w->show();
        ++made;
    }
}

void NotesWindow::saveFloatingList(const QStringList &names)
{
    const QString path = ftabsPath();
    // Nothing floats and nothing ever did: no file is made for it.
    if (names.isEmpty() && !QFileInfo::exists(path))
        return;
    // An existing FTabs.ini that IniFile does not report as read from disk is not overwritten.
    // Only a line goes to stderr.
    if (QFileInfo::exists(path) && !IniFile(path).existedOnDisk()) {
        std::fprintf(stderr, "Quillmere: %s could not be read and is left as it is\n", qUtf8Printable(path));
        return;
    }
    QString error;
    if (!saveFloatingNames(path, names, &error))
        Prompts::error(this, error);
}

QStringList NotesWindow::floatingNames() const
{
    QStringList names;
    for (FloatingNoteWindow *w : floatingWindows())
        names.append(w->noteName());
    return names;
}

void NotesWindow::closeAllFloatingWindows()
{
    // The names are taken before the windows close, because closed windows drop out of
    // floatingWindows().
    const QStringList names = floatingNames();
    for (FloatingNoteWindow *w : floatingWindows())
        w->close();
    m_floating.clear();
    saveFloatingList(names);
}

void NotesWindow::floatCurrentNote()
{
    // floatRefusal returns true when it refused and has already told the user why.
    if (!floatRefusal(currentName()))
        attachToDesktop(true);
}

bool NotesWindow::floatRefusal(const QString &name)
{
    QString message;
    // The checks run in order, so a locked note gets the lock message even if it is already
    // floating.
    if (lockedBannerVisible())
        message = QStringLiteral("A locked Note cannot float. Please unlock it first.");
    else if (toDoPanelVisible())
        message = QStringLiteral("A ToDo-list cannot float.");
    else if (floatingNames().contains(name))
        message = QStringLiteral("This Note is already floating.");
    if (message.isEmpty())
        return false;
    Prompts::information(this, translateText(message));
    return true;
}

void NotesWindow::attachToDesktop(bool atCentre)
{
    const QString name = currentName();
    FloatingNoteWindow *w = makeFloatingWindow(name);
    if (atCentre) {
        const QScreen *s = QGuiApplication::primaryScreen();
        // Without a primary screen, QSize() is -1 by -1. Halving that gives 0 by 0, so the window
        // goes to 0,0 before placeOnScreen.
        const QSize screen = s ? s->geometry().size() : QSize();
        // The window's top-left, not its centre, goes to the screen centre: on a 1920×1080 screen
        // it lands at 960,540.
        w->move(screen.width() / 2, screen.height() / 2);
    } else {
        // m_floatMenuPos is where floatMenuAt last opened the menu.
        w->move(m_floatMenuPos);
    }
    placeOnScreen(w);
    // A note attached where another one floats does not hide it.
    QList<QPoint> taken;
    for (FloatingNoteWindow *other : floatingWindows())
        if (other != w)
            taken.append(other->pos());
    // cascadedFloatPlace is given the other windows' top-left corners. When it returns a new
    // place, the window is fitted on screen again.
    if (const QPoint place = cascadedFloatPlace(w->pos(), taken); place != w->pos()) {
        w->move(place);
        placeOnScreen(w);
    }
    // m_editor is dereferenced on the next line, so ensureContent runs first.
    ensureContent();
    w->setNoteText(m_editor->noteText());
    w->show();
    // After show the window has a handle that the platform layer can make topmost.
    if (w->alwaysOnTop() && m_platform)
        m_platform->setTopmost(w->windowHandle(), true);
}

void NotesWindow::floatMenuAt(QPoint globalPos)
{
    // The menu and its action are made once, on first use.
    if (!m_floatMenu) {
        m_floatMenu = new QMenu(this);
        m_floatMenu->setObjectName(QStringLiteral("floatMenu"));
        m_attachToDesktopAction
            = m_floatMenu->addAction(translateCaption(QStringLiteral("Attach Note to Desktop")));
        connect(m_attachToDesktopAction, &QAction::triggered, this, [this] { attachToDesktop(false); });
    }
    m_floatMenuPos = globalPos;
    m_floatMenu->popup(globalPos);
}

void NotesWindow::closeFloatingNotes(const QString &name)
{
    for (FloatingNoteWindow *w : floatingWindows())
        if (w->noteName() == name)
            w->close();
}

void NotesWindow::refreshFloatingNotes(const QString &name)
{
    for (FloatingNoteWindow *w : floatingWindows())
        if (w->noteName() == name)
            w->reloadFromFile();
}

void NotesWindow::refreshFloatingText(const QString &name, const QString &text)
{
    for (FloatingNoteWindow *w : floatingWindows())
        if (w->noteName() == name)
            w->setNoteText(text);
}

void NotesWindow::destroyFloatingWindows(const QString &name)
{
    for (FloatingNoteWindow *w : floatingWindows())
        if (w->noteName() == name)
            w->destroyWithoutSaving();
}

void NotesWindow::renameFloatingWindows(const QString &oldName, const QString &newName)
{
    for (FloatingNoteWindow *w : floatingWindows())
        if (w->noteName() == oldName)
            w->renameNote(newName);
}

void NotesWindow::commitFloatingEditors()
{
    for (FloatingNoteWindow *w : floatingWindows())
        w->commitEdit();
}

void NotesWindow::updateFloatingTopMosts(bool flag)
{
    if (!m_platform)
        return;
    for (FloatingNoteWindow *w : floatingWindows())
        if (w->windowHandle())
            m_platform->setTopmost(w->windowHandle(), flag && w->alwaysOnTop());
}

void NotesWindow::floatingFollowScreen(QSize screenSize)
{
    for (FloatingNoteWindow *w : floatingWindows())
        w->followScreenSize(screenSize);
}

void NotesWindow::keepFloatingOnScreen()
{
    for (FloatingNoteWindow *w : floatingWindows())
        placeOnScreen(w);
}
