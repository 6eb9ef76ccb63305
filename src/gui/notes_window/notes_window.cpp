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

NotesWindow::NotesWindow(
    const QString &programFolder, Platform *platform, const IniFile &settings, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , m_programFolder(programFolder)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("NotesWindow"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setMinimumSize(MinWindowWidth, MinWindowHeight);

    // Design fonts; styles read from the settings are added to these.
    EditorFont = QFont(QStringLiteral("Tahoma"), 7);
    TabFont = QFont(QStringLiteral("Small Fonts"), 6);

    loadLanguage(settings);
    buildWidgets();
    buildMenus();
    initShell();

    // FormCreate, in its order.
    makePrivateFolder(QDir(m_programFolder).filePath(QStringLiteral("Languages")));
    loadsettings(settings);
    TranslateForm(this);
    m_store.open(m_programFolder);
    NoteStore::Hooks hooks;
    const QString ftabs = ftabsPath();
    hooks.renameFloatSection
        = [ftabs](const QString &o, const QString &n) { RenameFloatSection(ftabs, o, n); };
    hooks.eraseFloatSection = [ftabs](const QString &name) { eraseFloatSection(ftabs, name); };
    hooks.retitleReminder = [this](const QString &o, const QString &n) { m_reminders->retitle(o, n); };
    hooks.renameFloatingWindows = [this](const QString &o, const QString &n) { renameFloatingWindows(o, n); };
    hooks.destroyFloatingWindows = [this](const QString &name) { destroyFloatingWindows(name); };
    m_store.setHooks(hooks);
    CurrentTab = 0;
    readStartNote();

    if (QScreen *s = QGuiApplication::primaryScreen())
        connect(s, &QScreen::geometryChanged, this, [this](const QRect &g) { WMDisplayChange(g.size()); });
    // A screen that goes away may take the windows with it.
    connect(
        qApp, &QGuiApplication::screenRemoved, this, [this] { keepWindowsOnScreen(); }, Qt::QueuedConnection);
    // Leaving the program commits what is being typed on the desktop.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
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
    forgetUnlockPassword();
    // The floating windows call back into this window: they go with it.
    // Their sections were written at the close, if there was one.
    for (const QPointer<FloatingNoteWindow> &w : std::as_const(m_floating))
        delete w.data();
    if (m_visibility) {
        removeEventFilter(m_visibility);
        if (RichEdit1)
            RichEdit1->removeEventFilter(m_visibility);
    }
}

NoteNameDialog *NotesWindow::nameDialog()
{
    if (!m_nameDialog) {
        m_ownNameDialog = std::make_unique<NoteNameDialog>();
        setDialogs(m_ownNameDialog.get(), m_arrangeDialog);
    }
    return m_nameDialog;
}

ArrangeNotesDialog *NotesWindow::arrangeDialog()
{
    if (!m_arrangeDialog) {
        m_ownArrangeDialog
            = std::make_unique<ArrangeNotesDialog>(TranslateStr(ArangeTabs1->text()).chopped(3));
        setDialogs(m_nameDialog, m_ownArrangeDialog.get());
    }
    return m_arrangeDialog;
}

void NotesWindow::setDialogs(NoteNameDialog *nameDialog, ArrangeNotesDialog *arrangeDialog)
{
    m_nameDialog = nameDialog;
    m_arrangeDialog = arrangeDialog;
    if (m_nameDialog) {
        m_nameDialog->createNote = [this](const QString &n, bool todo) { return createNamedNote(n, todo); };
        m_nameDialog->renameNote
            = [this](const QString &o, const QString &n, int i) { return renameNote(o, n, i); };
    }
    if (m_arrangeDialog)
        m_arrangeDialog->replaceOrder = [this](const QStringList &names) { replaceOrder(names); };
}

void NotesWindow::buildWidgets()
{
    GPanel1 = new GradientPanel(this);
    GPanel1->setObjectName(QStringLiteral("GPanel1"));
    GPanel1->setHorizontal(false);
    GPanel1->setMouseTracking(true);
    GPanel1->installEventFilter(this);
    GPanel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GPanel1, &QWidget::customContextMenuRequested, this,
        [this](QPoint p) { PopupMenu3->popup(GPanel1->mapToGlobal(p)); });

    GPanel3 = new QWidget(this);
    GPanel3->setObjectName(QStringLiteral("GPanel3"));
    GPanel3->setGeometry(0, -50, 1, 1);

    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));

    Panel1 = new QLabel(TranslateText(QStringLiteral(" This Tab is Locked! Press F11 to unlock it. ")), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->hide();

    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->hide();

    Panel4 = new TabStrip(this);
    connect(Panel4, &TabStrip::tabPressed, this, &NotesWindow::tabPressed);
    connect(Panel4, &TabStrip::tabMoved, this, &NotesWindow::tabMoved);
    connect(Panel4, &TabStrip::tabReleased, this, &NotesWindow::tabReleased);
    connect(Panel4, &TabStrip::tabDoubleClicked, this, [this](int) { RenameTab1Click(); });
    connect(Panel4, &TabStrip::overflowClicked, this, &NotesWindow::Panel5Click);

    for (const SideToggle &t : SideToggles) {
        auto *s = new HighlightShape(this);
        s->setObjectName(QLatin1String(t.objectName));
        s->setGeometry(4, t.top, 6, 10);
        connect(s, &HighlightShape::OnMouseEnter, this, &NotesWindow::toggleEntered);
        connect(s, &HighlightShape::OnMouseLeave, this, &NotesWindow::toggleLeft);
        connect(s, &HighlightShape::mouseDown, this, &NotesWindow::toggleClicked);
        this->*t.shape = s;
    }

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(4, 3);
    Panel2->hide();
}

void NotesWindow::ensureContent()
{
    if (RichEdit1)
        return;
    RichEdit1 = new NoteEditor(this);
    RichEdit1->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Its place among the frame's children, as if made with them.
    RichEdit1->stackUnder(Panel1);
    buildEditorParts();
    // Walked again for the new menus; captions done before are left alone.
    TranslateForm(this);
    if (m_visibility)
        RichEdit1->installEventFilter(m_visibility);
    // What the settings and the side panel said, kept until now.
    RichEdit1->setWordWrap(WordWrapOn);
    applyColours();
    SetTabStops(TabSize);
    applyHideScrollbars(m_hideScrollbars);
    setLinkHighlighting(UrlOn);
    ToDoList->setShowCompleted(ShowCompleted);
    layoutFrame();
    CreateTabs();
    PosPanel();
}

void NotesWindow::setVisible(bool visible)
{
    if (visible)
        ensureContent();
    QWidget::setVisible(visible);
}

void NotesWindow::buildMenus()
{
    auto action = [this](const QString &caption, const QKeySequence &key, void (NotesWindow::*slot)()) {
        auto *a = new QAction(TranslateStr(caption), this);
        // The window's key handler runs these keys; the menus only show them.
        // A shortcut of the window's context would act a second time.
        a->setShortcutContext(Qt::WidgetShortcut);
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    NewTab1 = action(QStringLiteral("Create a new Note / To-Do-list"), QKeySequence(Qt::CTRL | Qt::Key_N),
        &NotesWindow::NewTab1Click);
    CreateanewNote1 = action(QStringLiteral("Create a new Note (Quick)"), QKeySequence(Qt::CTRL | Qt::Key_Q),
        &NotesWindow::CreateanewNote1Click);
    RenameTab1
        = action(QStringLiteral("Rename Note"), QKeySequence(Qt::Key_F2), &NotesWindow::RenameTab1Click);
    DeleteTab1 = action(
        QStringLiteral("Delete Note"), QKeySequence(Qt::ALT | Qt::Key_Delete), &NotesWindow::DeleteTab1Click);
    AttachanalarmtothisTab1 = action(QStringLiteral("Create a new Reminder from this Note"), QKeySequence(),
        &NotesWindow::AttachanalarmtothisTab1Click);
    AttachanalarmtothisTab1->setShortcut(QKeySequence(Qt::Key_F8));
    LockUnlockTab1
        = action(QStringLiteral("Lock/Unlock Note"), QKeySequence(), &NotesWindow::LockUnlockTab1Click);
    LockUnlockTab1->setShortcut(QKeySequence(Qt::Key_F11));
    CreateaFloatingNote1 = action(
        QStringLiteral("Attach Note to Desktop"), QKeySequence(), &NotesWindow::CreateaFloatingNote1Click);
    ArangeTabs1 = action(QStringLiteral("Arrange Notes..."), QKeySequence(Qt::ALT | Qt::Key_A),
        &NotesWindow::ArangeTabs1Click);
    SearchallNotes1 = action(QStringLiteral("Search all Notes..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &NotesWindow::SearchallNotes1Click);
    SearchallNotes1->setObjectName(QStringLiteral("SearchallNotes1"));
    NoteHistory1 = action(QStringLiteral("Note History..."), QKeySequence(), &NotesWindow::NoteHistory1Click);
    NoteHistory1->setObjectName(QStringLiteral("NoteHistory1"));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(NewTab1);
    PopupMenu3->addAction(CreateanewNote1);
    PopupMenu3->addSeparator();
    PopupMenu3->addAction(RenameTab1);
    PopupMenu3->addAction(DeleteTab1);
    PopupMenu3->addSeparator();
    PopupMenu3->addAction(AttachanalarmtothisTab1);
    PopupMenu3->addAction(LockUnlockTab1);
    PopupMenu3->addSeparator();
    PopupMenu3->addAction(CreateaFloatingNote1);
    PopupMenu3->addSeparator();
    PopupMenu3->addAction(ArangeTabs1);
    PopupMenu3->addSeparator();
    PopupMenu3->addAction(SearchallNotes1);
    PopupMenu3->addAction(NoteHistory1);
    connect(PopupMenu3, &QMenu::aboutToShow, this, &NotesWindow::PopupMenu3Popup);

    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));

    auto toggle = [this, &action](const QString &caption, void (NotesWindow::*slot)()) {
        QAction *a = action(caption, QKeySequence(), nullptr);
        a->setCheckable(true);
        // The handlers flip the state themselves, as the toggles do.
        connect(a, &QAction::triggered, this, [this, a, slot] {
            a->setChecked(!a->isChecked());
            (this->*slot)();
        });
        return a;
    };
    Lock1 = toggle(QStringLiteral("Stay Visible"), &NotesWindow::Lock1Click);
    AlwaysonTop1 = toggle(QStringLiteral("Always on Top"), &NotesWindow::AlwaysonTop1Click);
    LockPosition1 = toggle(QStringLiteral("Lock Position"), &NotesWindow::LockPosition1Click);
    ShowSidePanel1 = toggle(QStringLiteral("Show Side-Panel"), &NotesWindow::ShowSidePanel1Click);
    WordWrap1 = toggle(QStringLiteral("WordWrap"), &NotesWindow::WordWrap1Click);
    ShowCompletedTasks1 = action(QStringLiteral("Show Completed Tasks"), QKeySequence(), nullptr);
    ShowCompletedTasks1->setCheckable(true);
}

// ---------------------------------------------------------------- start and end

void NotesWindow::FormCloseQuery()
{
    if (m_closed)
        return;
    m_closed = true;
    saveCurrentNote();
    // The floating windows close first: an edit in place that cannot be
    // written is then kept with the rest.
    closeAllFloatingWindows();
    keepUnsavedForRecovery();
    m_store.saveList();
    savesettings();
    m_reminders->saveAtExit();
    // The autostart entry follows the preference: written, or removed.
    if (m_platform) {
        QString error;
        const QString program = autostartProgram(QCoreApplication::applicationFilePath(),
            QStandardPaths::findExecutable(QStringLiteral("quillmere")));
        if (!m_platform->setAutostart(QStringLiteral("Quillmere"), program, preferences().AutoStart, &error))
            Prompts::error(this, error);
    }
}

QString NotesWindow::keepUnsavedForRecovery()
{
    const QList<KeptNote> kept = unsavedNotes();
    if (kept.isEmpty())
        return QString();
    QList<RecoveredNote> notes;
    for (const KeptNote &k : kept)
        notes.append({ k.name, k.text });
    const QString path = writeRecoveryFile(recoveryFolders(), notes, QDateTime::currentDateTime());
    if (path.isEmpty()) {
        std::fprintf(
            stderr, "Quillmere: the text of %d note(s) could not be saved anywhere\n", int(kept.size()));
        return QString();
    }
    std::fprintf(stderr, "Quillmere: text that could not be saved was kept in %s\n",
        qUtf8Printable(QDir::toNativeSeparators(path)));
    if (!Prompts::unattended())
        Prompts::information(this,
            TranslateText(QStringLiteral("Some text could not be saved. It was kept in:")) + QLatin1Char('\n')
                + QDir::toNativeSeparators(path));
    return path;
}

void NotesWindow::saveTextBeforeFailing()
{
    if (m_closed)
        return;
    if (RichEdit1 && RichEdit1->isModified() && !m_unreadable) {
        const QString text = RichEdit1->noteText();
        if (!writeNote(currentName(), text, m_encoding, nullptr))
            m_unsaved.insert(currentName(), { text, m_encoding });
    }
    retryUnsaved(currentName());
    const bool wasUnattended = Prompts::unattended();
    Prompts::setUnattended(true);
    keepUnsavedForRecovery();
    Prompts::setUnattended(wasUnattended);
}

void NotesWindow::closeEvent(QCloseEvent *e)
{
    FormCloseQuery();
    e->accept();
    QCoreApplication::quit();
}
