/*
 * Builds and runs the frameless notes window. The constructor makes the widgets and menus, reads
 * the settings, opens the note store and wires the store's hooks to float sections, reminders and
 * floating windows. The editor is made lazily: setVisible calls ensureContent, which builds it
 * once and then replays the settings kept in members until then. At the close saveAtClose runs
 * once, and text that cannot be written goes through keepUnsavedForRecovery into a recovery file,
 * or for autolocked notes into a locked file or only a message. The destructor sets m_destroying
 * first, then removes the parts that call back into the window.
 */
#include "gui/notes_window/notes_window.h"

#include "gui/about/about_window.h"
#include "gui/about/introduction_window.h"
#include "gui/capture/clipboard_capture.h"
#include "gui/floating/floating_note_window.h"
#include "gui/history/history_window.h"
#include "gui/notes_window/notes_window_util.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/reminders/reminder_centre.h"
#include "gui/search/search_window.h"

#include "core/floating/float_sections.h"
#include "core/ini/ini_file.h"
#include "core/io/private_files.h"
#include "core/locking/autolock_marks.h"
#include "core/locking/secure_wipe.h"
#include "core/notes/note_names.h"
#include "core/notes/note_text.h"
#include "core/notes/recovery_file.h"
#include "core/paths/program_folder.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"
#include "core/shell/frame_rules.h"
#include "core/shell/tab_layout.h"
#include "gui/common/colours.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/highlight_shape.h"
#include "gui/editor/note_editor.h"
#include "gui/exchange/export_notes_dialog.h"
#include "gui/exchange/import_notes_dialog.h"
#include "gui/locking/lock_note_dialog.h"
#include "gui/locking/unlock_note_dialog.h"
#include "gui/notes/arrange_notes_dialog.h"
#include "gui/notes/note_name_dialog.h"
#include "gui/notes/tab_strip.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/notes_visibility.h"
#include "gui/todo/todo_panel.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace mainwindow;

// A non-empty notesFolderOverride replaces the NotesFolder setting.
NotesWindow::NotesWindow(const QString &programFolder, Platform *platform, const IniFile &settings,
    QWidget *parent, const QString &notesFolderOverride)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , m_programFolder(programFolder)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("NotesWindow"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setMinimumSize(MinWindowWidth, MinWindowHeight);

    // Design fonts; styles read from the settings are added to these.
    m_editorFont = QFont(QStringLiteral("Tahoma"), 7);
    m_tabFont = QFont(QStringLiteral("Small Fonts"), 6);

    // The language is loaded before anything is built, so captions made by buildWidgets and
    // buildMenus through translateText and translateCaption come out translated.
    loadLanguage(settings);
    buildWidgets();
    buildMenus();
    initShell();

    // The start, in its order.
    makePrivateFolder(QDir(m_programFolder).filePath(QStringLiteral("Languages")));
    loadSettings(settings);
    translateWindow(this);
    const QString notesFolder = chosenNotesFolder(m_programFolder,
        notesFolderOverride.isEmpty() ? readSetting(settings, SettingKeys::Settings::NotesFolder)
                                      : notesFolderOverride);
    // An empty choice opens the store in the program folder.
    if (notesFolder.isEmpty())
        m_store.open(m_programFolder);
    else
        m_store.openFolder(notesFolder);
    NoteStore::Hooks hooks;
    const QString ftabs = ftabsPath();
    // The path is captured by value, so the float-section hooks keep the path worked out here.
    hooks.renameFloatSection
        = [ftabs](const QString &o, const QString &n) { renameFloatSection(ftabs, o, n); };
    hooks.eraseFloatSection = [ftabs](const QString &name) { eraseFloatSection(ftabs, name); };
    hooks.retitleReminder = [this](const QString &o, const QString &n) { m_reminders->retitle(o, n); };
    hooks.renameFloatingWindows = [this](const QString &o, const QString &n) { renameFloatingWindows(o, n); };
    hooks.destroyFloatingWindows = [this](const QString &name) { destroyFloatingWindows(name); };
    // Lets the store ask whether this window still holds unsaved text for a note.
    hooks.noteInUse = [this](const QString &name) { return noteHeldUnsaved(name); };
    m_store.setHooks(hooks);
    // readStartNote starts from the first tab.
    m_currentTab = 0;
    readStartNote();

    // Only the screen that is primary at construction is followed.
    if (QScreen *s = QGuiApplication::primaryScreen())
        connect(s, &QScreen::geometryChanged, this, [this](const QRect &g) { followScreenSize(g.size()); });
    // A screen that goes away may take the windows with it.
    connect(
        qApp, &QGuiApplication::screenRemoved, this, [this] { keepWindowsOnScreen(); }, Qt::QueuedConnection);
    // Leaving the program commits what is being typed on the desktop.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The destructor sets m_destroying, and a state change reported during destruction must
        // not reach the editors.
        if (state != Qt::ApplicationActive && !m_destroying)
            commitFloatingEditors();
    });
    connect(this, &NotesWindow::floatMenuRequested, this, &NotesWindow::floatMenuAt);
}

NotesWindow::~NotesWindow()
{
    // The window system still reports the window's deactivation while it is
    // being destroyed, after the note store and the editor are gone: nothing
    // may reach them from here on.
    m_destroying = true;
    // An Introduction still open ends its modal scope while this window is
    // whole.
    if (m_introWindow && m_introWindow->isVisible())
        m_introWindow->reject();
    // The capture's dialog and timers reach this window: they go first.
    m_capture.reset();
    // So do the search and history windows.
    m_searchWindow.reset();
    m_historyWindow.reset();
    // The held unlock password is dropped while the window is still whole.
    forgetUnlockPassword();
    // The floating windows call back into this window: they go with it.
    // Their sections were written at the close, if there was one.
    for (const QPointer<FloatingNoteWindow> &w : std::as_const(m_floating))
        delete w.data();
    // The editor's filter is removed only if the editor was ever made, since ensureContent
    // installs it there.
    if (m_visibility) {
        removeEventFilter(m_visibility);
        if (m_editor)
            m_editor->removeEventFilter(m_visibility);
    }
}

NoteNameDialog *NotesWindow::nameDialog()
{
    if (!m_nameDialog) {
        // The window owns the dialog it makes; the current arrange dialog is passed along so
        // setDialogs does not drop it.
        m_ownNameDialog = std::make_unique<NoteNameDialog>();
        setDialogs(m_ownNameDialog.get(), m_arrangeDialog);
    }
    return m_nameDialog;
}

ArrangeNotesDialog *NotesWindow::arrangeDialog()
{
    if (!m_arrangeDialog) {
        // chopped(3) drops the last three characters of the translated caption: "Arrange Notes..."
        // gives "Arrange Notes".
        m_ownArrangeDialog
            = std::make_unique<ArrangeNotesDialog>(translateCaption(m_arrangeNotesAction->text()).chopped(3));
        setDialogs(m_nameDialog, m_ownArrangeDialog.get());
    }
    return m_arrangeDialog;
}

// Dialogs passed in are not owned and either may be null; the callbacks capture this, so they must
// not be used after the window is gone.
void NotesWindow::setDialogs(NoteNameDialog *nameDialog, ArrangeNotesDialog *arrangeDialog)
{
    m_nameDialog = nameDialog;
    m_arrangeDialog = arrangeDialog;
    if (m_nameDialog) {
        m_nameDialog->createNote = [this](const QString &n, bool todo) { return createNamedNote(n, todo); };
        m_nameDialog->renameNote
            = [this](const QString &o, const QString &n, int i) { return renameNote(o, n, i); };
        // The dialog asks the store why a name would be refused.
        m_nameDialog->nameRefusal = [this](const QString &n) { return m_store.nameRefusal(n); };
    }
    if (m_arrangeDialog)
        m_arrangeDialog->replaceOrder = [this](const QStringList &names) { replaceOrder(names); };
}

void NotesWindow::buildWidgets()
{
    m_background = new GradientPanel(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setHorizontal(false);
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);
    m_background->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up at the press point mapped to screen coordinates.
    connect(m_background, &QWidget::customContextMenuRequested, this,
        [this](QPoint p) { m_noteMenu->popup(m_background->mapToGlobal(p)); });

    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(QStringLiteral("sidePanel"));
    // At y -50 and 1 by 1, the panel stays out of view until it is placed.
    m_sidePanel->setGeometry(0, -50, 1, 1);

    m_editorFrame = new QWidget(this);
    m_editorFrame->setObjectName(QStringLiteral("editorFrame"));

    m_lockedBanner
        = new QLabel(translateText(QStringLiteral(" This Tab is Locked! Press F11 to unlock it. ")), this);
    m_lockedBanner->setObjectName(QStringLiteral("lockedBanner"));
    m_lockedBanner->setAlignment(Qt::AlignCenter);
    m_lockedBanner->setWordWrap(true);
    m_lockedBanner->hide();

    m_todoArea = new QWidget(this);
    m_todoArea->setObjectName(QStringLiteral("todoArea"));
    m_todoArea->hide();

    m_tabStrip = new TabStrip(this);
    connect(m_tabStrip, &TabStrip::tabPressed, this, &NotesWindow::tabPressed);
    connect(m_tabStrip, &TabStrip::tabMoved, this, &NotesWindow::tabMoved);
    connect(m_tabStrip, &TabStrip::tabReleased, this, &NotesWindow::tabReleased);
    // A double-click on any tab renames the current note; the index is ignored.
    connect(m_tabStrip, &TabStrip::tabDoubleClicked, this, [this](int) { renameCurrentNote(); });
    connect(m_tabStrip, &TabStrip::overflowClicked, this, &NotesWindow::showOverflowMenu);

    // Each entry names a member pointer, and the made shape is stored through it, so SideToggles
    // decides which field gets which shape.
    for (const SideToggle &t : SideToggles) {
        auto *s = new HighlightShape(this);
        s->setObjectName(QLatin1String(t.objectName));
        s->setGeometry(4, t.top, 6, 10);
        connect(s, &HighlightShape::entered, this, &NotesWindow::toggleEntered);
        connect(s, &HighlightShape::left, this, &NotesWindow::toggleLeft);
        connect(s, &HighlightShape::pressed, this, &NotesWindow::toggleClicked);
        this->*t.shape = s;
    }

    m_toggleHint = new QWidget(this);
    m_toggleHint->setObjectName(QStringLiteral("toggleHint"));
    m_toggleHintLabel = new QLabel(m_toggleHint);
    m_toggleHintLabel->setObjectName(QStringLiteral("toggleHintLabel"));
    m_toggleHintLabel->move(4, 3);
    m_toggleHint->hide();
}

void NotesWindow::ensureContent()
{
    // After the first call the editor exists and nothing is built again.
    if (m_editor)
        return;
    m_editor = new NoteEditor(this);
    m_editor->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Its place among the frame's children, as if made with them.
    m_editor->stackUnder(m_lockedBanner);
    buildEditorParts();
    // Walked again for the new menus; captions done before are left alone.
    translateWindow(this);
    // Installed only if the visibility filter exists now; the destructor removes it again.
    if (m_visibility)
        m_editor->installEventFilter(m_visibility);
    // What the settings and the side panel said, kept until now.
    m_editor->setWordWrap(m_wordWrap);
    applyColours();
    setTabStops(m_tabSize);
    applyHideScrollbars(m_hideScrollbars);
    setLinkHighlighting(m_linkHighlighting);
    m_todoPanel->setShowCompleted(m_showCompleted);
    // Layout first, then the tabs, then what sits over the editor.
    layoutFrame();
    rebuildTabs();
    placeOverEditor();
}

void NotesWindow::setVisible(bool visible)
{
    // Content is built on the first show, not at construction, so a window that starts hidden does
    // not build the editor.
    if (visible)
        ensureContent();
    QWidget::setVisible(visible);
}

void NotesWindow::buildMenus()
{
    // Every action is made here with a translated caption; slot may be null, leaving the caller to
    // connect it.
    auto action = [this](const QString &caption, const QKeySequence &key, void (NotesWindow::*slot)()) {
        auto *a = new QAction(translateCaption(caption), this);
        // The window's key handler runs these keys; the menus only show them.
        // A shortcut of the window's context would act a second time.
        a->setShortcutContext(Qt::WidgetShortcut);
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_newNoteAction = action(QStringLiteral("Create a new Note / To-Do-list"),
        QKeySequence(Qt::CTRL | Qt::Key_N), &NotesWindow::newNote);
    m_quickNoteAction = action(QStringLiteral("Create a new Note (Quick)"),
        QKeySequence(Qt::CTRL | Qt::Key_Q), &NotesWindow::createQuickNote);
    m_renameNoteAction
        = action(QStringLiteral("Rename Note"), QKeySequence(Qt::Key_F2), &NotesWindow::renameCurrentNote);
    m_deleteNoteAction = action(QStringLiteral("Delete Note"), QKeySequence(Qt::ALT | Qt::Key_Delete),
        &NotesWindow::deleteCurrentNote);
    m_newReminderAction = action(QStringLiteral("Create a new Reminder from this Note"), QKeySequence(),
        &NotesWindow::newReminderFromNote);
    // Gives F8 the same way as passing it to the helper.
    m_newReminderAction->setShortcut(QKeySequence(Qt::Key_F8));
    m_lockUnlockAction
        = action(QStringLiteral("Lock/Unlock Note"), QKeySequence(), &NotesWindow::lockOrUnlockNote);
    m_lockUnlockAction->setShortcut(QKeySequence(Qt::Key_F11));
    m_floatNoteAction
        = action(QStringLiteral("Attach Note to Desktop"), QKeySequence(), &NotesWindow::floatCurrentNote);
    m_arrangeNotesAction = action(
        QStringLiteral("Arrange Notes..."), QKeySequence(Qt::ALT | Qt::Key_A), &NotesWindow::arrangeNotes);
    m_searchNotesAction = action(QStringLiteral("Search all Notes..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &NotesWindow::searchAllNotes);
    m_searchNotesAction->setObjectName(QStringLiteral("searchNotesAction"));
    m_noteHistoryAction
        = action(QStringLiteral("Note History..."), QKeySequence(), &NotesWindow::showNoteHistory);
    m_noteHistoryAction->setObjectName(QStringLiteral("noteHistoryAction"));

    // prepareNoteMenu runs before each show, so the items can be set for the current note.
    m_noteMenu = new QMenu(this);
    m_noteMenu->setObjectName(QStringLiteral("noteMenu"));
    m_noteMenu->addAction(m_newNoteAction);
    m_noteMenu->addAction(m_quickNoteAction);
    m_noteMenu->addSeparator();
    m_noteMenu->addAction(m_renameNoteAction);
    m_noteMenu->addAction(m_deleteNoteAction);
    m_noteMenu->addSeparator();
    m_noteMenu->addAction(m_newReminderAction);
    m_noteMenu->addAction(m_lockUnlockAction);
    m_noteMenu->addSeparator();
    m_noteMenu->addAction(m_floatNoteAction);
    m_noteMenu->addSeparator();
    m_noteMenu->addAction(m_arrangeNotesAction);
    m_noteMenu->addSeparator();
    m_noteMenu->addAction(m_searchNotesAction);
    m_noteMenu->addAction(m_noteHistoryAction);
    connect(m_noteMenu, &QMenu::aboutToShow, this, &NotesWindow::prepareNoteMenu);

    m_overflowMenu = new QMenu(this);
    m_overflowMenu->setObjectName(QStringLiteral("overflowMenu"));

    // action is captured by reference, which holds because toggle is only called inside
    // buildMenus.
    auto toggle = [this, &action](const QString &caption, void (NotesWindow::*slot)()) {
        QAction *a = action(caption, QKeySequence(), nullptr);
        a->setCheckable(true);
        // The handlers flip the state themselves, as the toggles do.
        connect(a, &QAction::triggered, this, [this, a, slot] {
            // A checkable action has already flipped its check when triggered fires; flipping it
            // back leaves the change to the handler. Unchecked: Qt checks it, this unchecks it,
            // the handler checks it.
            a->setChecked(!a->isChecked());
            (this->*slot)();
        });
        return a;
    };
    m_stayVisibleAction = toggle(QStringLiteral("Stay Visible"), &NotesWindow::toggleStayVisible);
    m_alwaysOnTopAction = toggle(QStringLiteral("Always on Top"), &NotesWindow::toggleAlwaysOnTop);
    m_lockPositionAction = toggle(QStringLiteral("Lock Position"), &NotesWindow::toggleLockPosition);
    m_showSidePanelAction = toggle(QStringLiteral("Show Side-Panel"), &NotesWindow::toggleSidePanel);
    m_wordWrapAction = toggle(QStringLiteral("WordWrap"), &NotesWindow::toggleWordWrap);
    // Checkable, with no slot connected here.
    m_showCompletedAction = action(QStringLiteral("Show Completed Tasks"), QKeySequence(), nullptr);
    m_showCompletedAction->setCheckable(true);
}

// ---------------------------------------------------------------- start and end

void NotesWindow::saveAtClose()
{
    // m_closed makes saveAtClose run once; saveTextBeforeFailing also stops once it is set.
    if (m_closed)
        return;
    m_closed = true;
    // The current note is written before anything else.
    saveCurrentNote();
    // The floating windows close first: an edit in place that cannot be
    // written is then kept with the rest.
    closeAllFloatingWindows();
    // Runs after the floating windows close, so their unwritten edits are kept as well.
    keepUnsavedForRecovery();
    m_store.saveList();
    saveSettings();
    if (m_preferencesDialog) {
        QString error;
        // A failure to save the applied icon is only reported; the close goes on.
        if (!m_preferencesDialog->saveAppliedIcon(&error))
            Prompts::error(this, error);
    }
    m_reminders->saveAtExit();
    // The autostart entry follows the preference: written, or removed.
    if (m_platform) {
        QString error;
        // The program entry is worked out from the running file path and the one found on the
        // search path.
        const QString program = autostartProgram(QCoreApplication::applicationFilePath(),
            QStandardPaths::findExecutable(QStringLiteral("quillmere")));
        // With AutoStart off the entry is removed rather than written.
        if (!m_platform->setAutostart(QStringLiteral("Quillmere"), program, preferences().AutoStart, &error))
            Prompts::error(this, error);
    }
}

void NotesWindow::keepUnlockedForRecovery(const QString &name, const QString &text)
{
    // The message always goes to stderr, and to a dialog only when prompts are attended.
    const auto tell = [this](const QString &message) {
        std::fprintf(stderr, "Quillmere: %s\n", qUtf8Printable(message));
        if (!Prompts::unattended())
            Prompts::information(this, message);
    };
    QString path;
    // A locked copy is possible only for the current note with a remembered unlock password; any
    // other autolocked note gets only the message.
    if (name == currentName() && !m_unlockPassword.isEmpty())
        path = writeLockedRecoveryFile(
            recoveryFolders(), name, text, m_unlockPassword, QDateTime::currentDateTime(), m_unlockFormat);
    // An empty path means no locked copy was written or none was tried.
    if (!path.isEmpty()) {
        tell(
            translateText(QStringLiteral("The text of the Note \"%1\" could not be saved. It was locked with "
                                         "the Note's password and kept in:"))
                .arg(name)
            + QLatin1Char('\n') + QDir::toNativeSeparators(path));
        return;
    }
    tell(translateText(QStringLiteral("The text of the Note \"%1\" could not be saved. The Note was unlocked "
                                      "with autolock, so its text is not written anywhere unlocked."))
             .arg(name));
}

QString NotesWindow::keepUnsavedForRecovery()
{
    const QList<KeptNote> kept = unsavedNotes();
    if (kept.isEmpty())
        return QString();
    // Notes carrying an autolock mark in the notes folder are kept out of the plain recovery file.
    const QStringList marked = AutolockMarks(m_store.notesPath()).names();
    QList<RecoveredNote> notes;
    for (const KeptNote &k : kept) {
        // A marked note, or the current note while an unlock password is held, goes the locked
        // way; the rest collect for one plain file.
        if (marked.contains(k.name) || (k.name == currentName() && !m_unlockPassword.isEmpty()))
            keepUnlockedForRecovery(k.name, k.text);
        else
            notes.append({ k.name, k.text });
    }
    // Every kept note may have gone the locked way, leaving nothing for the plain file.
    if (notes.isEmpty())
        return QString();
    const QString path = writeRecoveryFile(recoveryFolders(), notes, QDateTime::currentDateTime());
    // When no recovery folder can be written, the only report is on stderr.
    if (path.isEmpty()) {
        std::fprintf(
            stderr, "Quillmere: the text of %d note(s) could not be saved anywhere\n", int(notes.size()));
        return QString();
    }
    std::fprintf(stderr, "Quillmere: text that could not be saved was kept in %s\n",
        qUtf8Printable(QDir::toNativeSeparators(path)));
    if (!Prompts::unattended())
        Prompts::information(this,
            translateText(QStringLiteral("Some text could not be saved. It was kept in:")) + QLatin1Char('\n')
                + QDir::toNativeSeparators(path));
    return path;
}

void NotesWindow::saveTextBeforeFailing()
{
    // After saveAtClose has run, there is nothing left to do here.
    if (m_closed)
        return;
    // Only a modified editor is written, and not while m_unreadable is set; a failed write keeps
    // the text and encoding in m_unsaved for the recovery step.
    if (m_editor && m_editor->isModified() && !m_unreadable) {
        const QString text = m_editor->noteText();
        if (!writeNote(currentName(), text, m_encoding, nullptr))
            m_unsaved.insert(currentName(), { text, m_encoding });
    }
    retryUnsaved(currentName());
    // Prompts are forced unattended so recovery messages go to stderr without dialogs, and the
    // previous mode is restored afterwards.
    const bool wasUnattended = Prompts::unattended();
    Prompts::setUnattended(true);
    keepUnsavedForRecovery();
    Prompts::setUnattended(wasUnattended);
}

void NotesWindow::closeEvent(QCloseEvent *e)
{
    // Saving comes first; closing this window then quits the whole application.
    saveAtClose();
    e->accept();
    QCoreApplication::quit();
}
