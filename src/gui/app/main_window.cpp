/*
 * The program's main notes window: a frameless tool window that shows one note at a time in an
 * editor, with a tab strip along its bottom, a side panel of five toggles and a gradient frame
 * that moves and resizes it. The constructor builds the widgets and menus first, then reads
 * Settings.ini, opens the note store and builds the tabs. CurrentTab is the index shared by the
 * store, the tab strip and the editor. Switching notes saves the shown one unless told not to,
 * then LoadTab reads the new one. Closing writes the note, the note list and the settings exactly
 * once, guarded by m_closed.
 */
#include "app/main_window.h"

#include "app/launch_panel.h"
#include "app/prompts.h"
#include "app/translate.h"
#include "controls/colours.h"
#include "controls/gradient_panel.h"
#include "controls/highlight_shape.h"
#include "editor/note_editor.h"
#include "floating/float_sections.h"
#include "ini/ini_file.h"
#include "notes/arrange_dialog.h"
#include "notes/name_dialog.h"
#include "notes/note_names.h"
#include "notes/note_text.h"
#include "notes/tab_strip.h"
#include "platform.h"
#include "settings/setting_ranges.h"
#include "settings/settings_keys.h"
#include "shell/frame_rules.h"
#include "shell/tab_layout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

namespace {

// How far the editor and tab strip shift left when the side panel is hidden. layoutFrame computes
// editorLeft as 16 - m_editorLeftShift, which gives 16 with the panel shown and 4 with it hidden.
constexpr int SidePanelWidth = 12;
// PositionTabs grows the window until the editor is at least this tall.
constexpr int MinEditorHeight = 34;

// A plain QWidget paints its palette's Window colour only when auto-fill is on, so both steps are
// needed.
void fill(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Opposite corners share a diagonal cursor: top-left and bottom-right use one, top-right and
// bottom-left the other. Grip::None, and anything not listed, falls through to the arrow.
Qt::CursorShape gripCursor(Grip g)
{
    switch (g) {
    case Grip::TopLeft:
    case Grip::BottomRight: return Qt::SizeFDiagCursor;
    case Grip::TopRight:
    case Grip::BottomLeft: return Qt::SizeBDiagCursor;
    case Grip::Top:
    case Grip::Bottom: return Qt::SizeVerCursor;
    case Grip::Left:
    case Grip::Right: return Qt::SizeHorCursor;
    case Grip::None: break;
    }
    return Qt::ArrowCursor;
}

} // namespace

// The order matters. loadsettings sets the check states of menu actions and toggles and may hide
// the side panel, so buildWidgets and buildMenus must run before it. The store's hooks must be set
// before CreateTabs uses the store.
TForm1::TForm1(const QString &programFolder, Platform *platform, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , m_programFolder(programFolder)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setMinimumSize(MinWindowWidth, MinWindowHeight);

    // Design fonts; styles read from the settings are added to these.
    EditorFont = QFont(QStringLiteral("Tahoma"), 7);
    TabFont = QFont(QStringLiteral("Small Fonts"), 6);

    buildWidgets();
    buildMenus();
    buildEditorParts();
    initShell();

    // FormCreate, in its order.
    QDir(m_programFolder).mkpath(QStringLiteral("Languages"));
    loadsettings();
    m_store.open(m_programFolder);
    // Renaming or erasing a note also renames or erases the matching section of FTabs.ini in the
    // program folder. The lambdas capture that file's path by value.
    NoteStore::Hooks hooks;
    const QString ftabs = QDir(m_programFolder).filePath(QStringLiteral("FTabs.ini"));
    hooks.renameFloatSection = [ftabs](const QString &o, const QString &n) { RenameFloatSection(ftabs, o, n); };
    hooks.eraseFloatSection = [ftabs](const QString &name) { eraseFloatSection(ftabs, name); };
    m_store.setHooks(hooks);
    CreateTabs();
    // noSave is true, so nothing is written back while the program starts; the first note is
    // shown.
    SelectCertainTab(0, true);
    PosPanel();

    // When the primary screen's geometry changes, the window is placed again from the fractions
    // kept by recordRelativePosition.
    if (QScreen *s = QGuiApplication::primaryScreen())
        connect(s, &QScreen::geometryChanged, this, [this](const QRect &g) { WMDisplayChange(g.size()); });
}

TForm1::~TForm1() = default;

// Either dialog may be null. The commands that open it then return without doing anything. The
// callbacks hand the dialogs' results back to createNamedNote, renameNote and replaceOrder.
void TForm1::setDialogs(TForm5 *nameDialog, TForm6 *arrangeDialog)
{
    m_nameDialog = nameDialog;
    m_arrangeDialog = arrangeDialog;
    if (m_nameDialog) {
        m_nameDialog->createNote = [this](const QString &n, bool todo) { return createNamedNote(n, todo); };
        m_nameDialog->renameNote = [this](const QString &o, const QString &n, int i) { return renameNote(o, n, i); };
    }
    if (m_arrangeDialog)
        m_arrangeDialog->replaceOrder = [this](const QStringList &names) { replaceOrder(names); };
}

void TForm1::buildWidgets()
{
    // A vertical gradient covering the window inside a 1 px border. Its event filter handles
    // moving and resizing. Mouse tracking lets the grip cursor change on hover with no button
    // held. A right click opens the note menu; eventFilter lets right presses through for this.
    GPanel1 = new TGPanel(this);
    GPanel1->setObjectName(QStringLiteral("GPanel1"));
    GPanel1->setHorizontal(false);
    GPanel1->setMouseTracking(true);
    GPanel1->installEventFilter(this);
    GPanel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GPanel1, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { PopupMenu3->popup(GPanel1->mapToGlobal(p)); });

    GPanel3 = new QWidget(this);
    GPanel3->setObjectName(QStringLiteral("GPanel3"));
    // GPanel3 is parked above the window at 1x1. Only its hidden state is used, as the record of
    // whether the side panel is shown (sidePanelShown).
    GPanel3->setGeometry(0, -50, 1, 1);

    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));

    RichEdit1 = new NoteEditor(this);
    RichEdit1->setContextMenuPolicy(Qt::DefaultContextMenu);

    // The locked banner. PosPanel lays it exactly over the editor, and LoadTab shows it only for
    // locked notes.
    Panel1 = new QLabel(TranslateStr(QStringLiteral(" This Tab is Locked! Press F11 to unlock it. ")), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->hide();

    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->hide();

    Panel4 = new TabStrip(this);
    connect(Panel4, &TabStrip::tabPressed, this, &TForm1::tabPressed);
    connect(Panel4, &TabStrip::tabMoved, this, &TForm1::tabMoved);
    connect(Panel4, &TabStrip::tabReleased, this, &TForm1::tabReleased);
    connect(Panel4, &TabStrip::tabDoubleClicked, this, [this](int) { RenameTab1Click(); });
    connect(Panel4, &TabStrip::overflowClicked, this, &TForm1::Panel5Click);

    // The five toggles are stacked 12 px apart at x 4 in the side panel. The arrays pair up by
    // position: HighlightShape1 at 2, 6 at 14, 2 at 26, 3 at 38 and 4 at 50.
    const int tops[] = {2, 14, 26, 38, 50};
    THighlightShape **shapes[] = {&HighlightShape1, &HighlightShape6, &HighlightShape2, &HighlightShape3,
                                  &HighlightShape4};
    const char *names[] = {"HighlightShape1", "HighlightShape6", "HighlightShape2", "HighlightShape3",
                           "HighlightShape4"};
    for (int i = 0; i < 5; ++i) {
        auto *s = new THighlightShape(this);
        s->setObjectName(QLatin1String(names[i]));
        s->setGeometry(4, tops[i], 6, 10);
        connect(s, &THighlightShape::OnMouseEnter, this, &TForm1::toggleEntered);
        connect(s, &THighlightShape::OnMouseLeave, this, &TForm1::toggleLeft);
        connect(s, &THighlightShape::mouseDown, this, &TForm1::toggleClicked);
        *shapes[i] = s;
    }

    // Panel2 is the hover hint for the toggles. toggleEntered places and colours it each time it
    // is shown.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(4, 3);
    Panel2->hide();
}

void TForm1::buildMenus()
{
    // Each caption is passed through TranslateStr. The key and the slot are optional: an empty
    // sequence or a null slot leaves that part unset.
    auto action = [this](const QString &caption, const QKeySequence &key, void (TForm1::*slot)()) {
        auto *a = new QAction(TranslateStr(caption), this);
        // The window's key handler runs these keys; the menus only show them.
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    NewTab1 = action(QStringLiteral("Create a new Note / To-Do-list"), QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::NewTab1Click);
    CreateanewNote1 = action(QStringLiteral("Create a new Note (Quick)"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                             &TForm1::CreateanewNote1Click);
    RenameTab1 = action(QStringLiteral("Rename Note"), QKeySequence(Qt::Key_F2), &TForm1::RenameTab1Click);
    DeleteTab1 = action(QStringLiteral("Delete Note"), QKeySequence(Qt::ALT | Qt::Key_Delete), &TForm1::DeleteTab1Click);
    // These three actions get their shortcuts set separately, then are disabled just below.
    AttachanalarmtothisTab1 = action(QStringLiteral("Create a new Reminder from this Note"), QKeySequence(), nullptr);
    AttachanalarmtothisTab1->setShortcut(QKeySequence(Qt::Key_F8));
    LockUnlockTab1 = action(QStringLiteral("Lock/Unlock Note"), QKeySequence(), nullptr);
    LockUnlockTab1->setShortcut(QKeySequence(Qt::Key_F11));
    CreateaFloatingNote1 = action(QStringLiteral("Attach Note to Desktop"), QKeySequence(), nullptr);
    ArangeTabs1 = action(QStringLiteral("Arrange Notes..."), QKeySequence(Qt::ALT | Qt::Key_A), &TForm1::ArangeTabs1Click);
    // Commands whose windows are not part of the program yet.
    for (QAction *a : {AttachanalarmtothisTab1, LockUnlockTab1, CreateaFloatingNote1})
        a->setEnabled(false);

    // The note menu, opened from the frame, from a right press on a tab, and through the menu's
    // aboutToShow.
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
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TForm1::PopupMenu3Popup);

    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));

    // A checkable QAction has already flipped its check by the time triggered is emitted. The
    // lambda flips it back, and the slot (such as Lock1Click) flips it once more itself. Without
    // the undo the check would flip twice and end up unchanged.
    auto toggle = [this, &action](const QString &caption, void (TForm1::*slot)()) {
        QAction *a = action(caption, QKeySequence(), nullptr);
        a->setCheckable(true);
        // The handlers flip the state themselves, as the toggles do.
        connect(a, &QAction::triggered, this, [this, a, slot] {
            a->setChecked(!a->isChecked());
            (this->*slot)();
        });
        return a;
    };
    Lock1 = toggle(QStringLiteral("Stay Visible"), &TForm1::Lock1Click);
    AlwaysonTop1 = toggle(QStringLiteral("Always on Top"), &TForm1::AlwaysonTop1Click);
    LockPosition1 = toggle(QStringLiteral("Lock Position"), &TForm1::LockPosition1Click);
    ShowSidePanel1 = toggle(QStringLiteral("Show Side-Panel"), &TForm1::ShowSidePanel1Click);
    WordWrap1 = toggle(QStringLiteral("WordWrap"), &TForm1::WordWrap1Click);
    // Only its check is kept in step with ShowCompleted, in loadsettings.
    ShowCompletedTasks1 = action(QStringLiteral("Show Completed Tasks"), QKeySequence(), nullptr);
    ShowCompletedTasks1->setCheckable(true);
}

// ---------------------------------------------------------------- notes

QString TForm1::currentName() const
{
    // With an empty store or an out-of-range CurrentTab, the result is whatever nameAt returns.
    return m_store.nameAt(CurrentTab);
}

bool TForm1::lockedBannerVisible() const
{
    return !Panel1->isHidden();
}

bool TForm1::toDoPanelVisible() const
{
    return !Panel6->isHidden();
}

void TForm1::showToDoPanel(bool on)
{
    Panel6->setVisible(on);
}

// First the unlock password and the editor are cleared, then the note's kind picks one of three
// layouts. It ends with the modified flag cleared, so loading never counts as an edit and the next
// Savenote writes nothing unless the user types.
void TForm1::LoadTab(const QString &name)
{
    AttachanalarmtothisTab1->setEnabled(false); // reminders are not part of the program yet
    UnlockPassword.clear();
    RichEdit1->clear();

    // This acts only if the to-do panel is still up from the previous note. It restores word wrap
    // and link highlighting before showToDoPanel(false) hides the panel.
    const auto restoreEditor = [this] {
        if (toDoPanelVisible()) {
            RichEdit1->setWordWrap(WordWrapOn);
            if (UrlOn)
                setLinkHighlighting(true);
        }
    };
    // Focus moves to the editor only when the editor is shown and the window is visible, so
    // loading a note while the window is hidden takes no focus.
    const auto focusEditor = [this] {
        if (!RichEdit1->isHidden() && isVisible())
            RichEdit1->setFocus();
    };

    const NoteKind kind = m_store.kind(name);
    if (kind == NoteKind::Plain || kind == NoteKind::ToDo) {
        restoreEditor();
        // A missing or unreadable text file gives an empty editor, not an error.
        RichEdit1->setPlainText(readNoteTextFile(m_store.textPath(name)).value_or(QString()));
        RichEdit1->setReadOnly(false);
        Panel1->hide();
        showToDoPanel(false);
        if (RichEdit1->document()->firstBlock().text() == QLatin1String(ToDoMarker)) {
            ToDo();
            RichEdit1->hide();
        } else {
            RichEdit1->show();
        }
        focusEditor();
    } else if (kind == NoteKind::Locked) {
        RichEdit1->clear();
        RichEdit1->setReadOnly(true);
        QPalette p = Panel1->palette();
        p.setColor(QPalette::Window, editorColor());
        p.setColor(QPalette::WindowText, editorFontColor());
        Panel1->setPalette(p);
        Panel1->setAutoFillBackground(true);
        Panel1->setFont(EditorFont);
        Panel1->show();
        Panel1->raise();
        showToDoPanel(false);
        AttachanalarmtothisTab1->setEnabled(false);
        RichEdit1->hide();
    } else {
        restoreEditor();
        RichEdit1->clear();
        RichEdit1->setReadOnly(false);
        Panel1->hide();
        showToDoPanel(false);
        RichEdit1->show();
        focusEditor();
    }
    RichEdit1->setModified(false);
}

// Text is written only when the editor is marked modified. The name is passed in, not taken from
// CurrentTab, so renameNote can write under the new name.
void TForm1::Savenote(const QString &name)
{
    if (RichEdit1->isModified()) {
        QString error;
        if (writeNoteTextFile(m_store.textPath(name), RichEdit1->toPlainText(), &error)) {
            RichEdit1->setModified(false);
        } else {
            // The text stays in the editor, still marked as modified, so
            // nothing is lost and the next save tries again.
            Prompts::error(this, error);
        }
    }
    // Re-locking under autolock comes with locked notes.
}

void TForm1::saveCurrentNote()
{
    Savenote(currentName());
}

// The strip is rebuilt from the store's list and the selection is clamped to the last note. For
// example, with 5 notes and CurrentTab 5 after a delete, note 4 is shown. noSave is true because
// callers have already saved or dropped the editor's text. With no notes, last is -1 and
// SelectCertainTab ignores it.
void TForm1::CreateTabs()
{
    Panel4->rebuild(m_store.noteList(), Panel4->x());
    FormResize();
    const int last = m_store.count() - 1;
    SelectCertainTab(CurrentTab < last ? CurrentTab : last, true);
    PositionTabs();
}

// Indices outside 0..count-1 are ignored. The save has to come before CurrentTab changes, because
// saveCurrentNote names the note through CurrentTab.
void TForm1::SelectCertainTab(int index, bool noSave)
{
    if (index < 0 || index >= m_store.count())
        return;
    if (!noSave)
        saveCurrentNote();
    Panel4->setSelected(index);
    LoadTab(m_store.nameAt(index));
    CurrentTab = index;
    FormResize();
}

void TForm1::PositionTabs()
{
    // The strip sits 3 px above the bottom, and the editor runs from y 4 to 4 px above the strip.
    // For example, with a height of 50 and labels 12 tall, the strip is 14 high at 33 and the
    // editor is 29. That is 5 short of 34, so the window grows to 55.
    const int stripHeight = Panel4->labelHeight() + 2;
    int stripTop = height() - stripHeight - 3;
    int editorHeight = stripTop - 4;
    if (editorHeight < MinEditorHeight) {
        resize(width(), height() + MinEditorHeight - editorHeight);
        stripTop = height() - stripHeight - 3;
        editorHeight = stripTop - 4;
    }
    layoutFrame();
    FormResize();
}

// The side panel's state reaches the layout only through m_editorLeftShift. Shape1 is drawn 2 px
// outside the editor on each side and shows as its border. The strip starts 2 px right of the
// editor's left edge. PosPanel runs last, because it copies the editor's new geometry.
void TForm1::layoutFrame()
{
    const int w = width();
    const int h = height();
    GPanel1->setGeometry(1, 1, w - 2, h - 2);
    const int editorLeft = 16 - m_editorLeftShift;
    const int stripHeight = Panel4->labelHeight() + 2;
    const int stripTop = h - stripHeight - 3;
    const int editorWidth = std::max(1, w - editorLeft - 6);
    const int editorHeight = std::max(1, stripTop - 4);
    RichEdit1->setGeometry(editorLeft, 4, editorWidth, editorHeight);
    Shape1->setGeometry(editorLeft - 2, 2, editorWidth + 3, editorHeight + 3);
    Panel4->setGeometry(18 - m_editorLeftShift, stripTop, Panel4->width(), stripHeight);
    PosPanel();
}

void TForm1::NextTab()
{
    // Both directions wrap around: past the last note back to 0, and before 0 to the last. With an
    // empty store, PrevTab passes -1, which SelectCertainTab ignores.
    SelectCertainTab(CurrentTab < m_store.count() - 1 ? CurrentTab + 1 : 0, false);
}

void TForm1::PrevTab()
{
    SelectCertainTab(CurrentTab > 0 ? CurrentTab - 1 : m_store.count() - 1, false);
}

// During the modal loop the tray is disabled and the window drops its topmost state. Afterwards
// the window is topmost again only if AlwaysOnTop is set.
void TForm1::runModal(QDialog *dialog)
{
    m_trayEnabled = false;
    UpdateTopMosts(false);
    dialog->exec();
    UpdateTopMosts(true);
    m_trayEnabled = true;
}

void TForm1::CreateanewNote1Click()
{
    // The default name is picked from the list before anything changes. The later SelectCertainTab
    // saves again, but that writes nothing, since the first save cleared the modified flag.
    const QString name = nextFreeDefaultName(m_store.noteList());
    saveCurrentNote();
    m_store.appendName(name);
    m_store.saveList();
    CreateTabs();
    SelectCertainTab(m_store.count() - 1, false);
}

void TForm1::NewTab1Click()
{
    if (!m_nameDialog)
        return;
    m_nameDialog->prepareNew(NewTab1->text(), nextFreeDefaultName(m_store.noteList()));
    runModal(m_nameDialog);
}

// A name already in the store returns false and changes nothing. For a to-do list, the new editor
// gets the marker and is marked modified, so the next save writes it to the file and LoadTab will
// recognise the note later.
bool TForm1::createNamedNote(const QString &name, bool toDo)
{
    if (m_store.contains(name))
        return false;
    saveCurrentNote();
    m_store.createNamed(name);
    CreateTabs();
    SelectCertainTab(m_store.count() - 1, false);
    if (toDo) {
        RichEdit1->setPlainText(QLatin1String(ToDoMarker));
        RichEdit1->setModified(true);
        ToDo();
        RichEdit1->hide();
    }
    return true;
}

// A locked note is refused first, even when no name dialog is set.
void TForm1::RenameTab1Click()
{
    if (lockedBannerVisible()) {
        Prompts::information(this, TranslateStr(QStringLiteral("A locked Note cannot be renamed. Please unlock it first.")));
        return;
    }
    if (!m_nameDialog)
        return;
    m_nameDialog->prepareRename(currentName(), CurrentTab);
    runModal(m_nameDialog);
}

bool TForm1::renameNote(const QString &oldName, const QString &newName, int index)
{
    // The editor is marked modified before the rename, so Savenote writes its text under the new
    // name even if it was never edited.
    RichEdit1->setModified(true);
    if (m_store.rename(index, newName) == NoteStore::RenameResult::Clash)
        return false;
    // The editor's text goes to the note's file under its new name, so an
    // unsaved edit is not lost with the rename.
    Savenote(newName);
    CreateTabs();
    return true;
}

void TForm1::DeleteTab1Click()
{
    // The last remaining note cannot be deleted. PopupMenu3Popup disables the command for the same
    // case.
    if (m_store.count() <= 1)
        return;
    if (lockedBannerVisible()) {
        Prompts::information(this, TranslateStr(QStringLiteral("A locked Note cannot be deleted. Please unlock it first.")));
        return;
    }
    if (!Prompts::confirm(this, TranslateStr(QStringLiteral("Are you sure that you want to delete the current Note?"))))
        return;
    // CreateTabs then reselects the same index, clamped to the new last note, without saving.
    m_store.remove(CurrentTab);
    RichEdit1->setModified(false); // the deleted note's unsaved text goes with it
    CreateTabs();
}

void TForm1::PopupMenu3Popup()
{
    // Runs each time the note menu is about to show.
    DeleteTab1->setEnabled(m_store.count() > 1);
}

void TForm1::ArangeTabs1Click()
{
    if (!m_arrangeDialog)
        return;
    // The same steps as runModal, except that the dialog is filled with the current order before
    // the shown note is saved.
    m_trayEnabled = false;
    m_arrangeDialog->setNames(m_store.noteList());
    saveCurrentNote();
    UpdateTopMosts(false);
    m_arrangeDialog->exec();
    UpdateTopMosts(true);
    m_trayEnabled = true;
}

void TForm1::replaceOrder(const QStringList &names)
{
    // The new order is given to the store, then the tabs are rebuilt from it.
    m_store.setOrder(names);
    CreateTabs();
}

// ---------------------------------------------------------------- tabs

void TForm1::tabPressed(int index, Qt::MouseButton button, QPoint globalPos)
{
    // Pressing another tab switches notes like SelectCertainTab, but without its range check.
    // Every press arms a drag from globalPos. A right press opens the note menu after the switch,
    // so the menu acts on the pressed tab.
    if (index != Panel4->selected()) {
        saveCurrentNote();
        Panel4->setSelected(index);
        LoadTab(m_store.nameAt(index));
        CurrentTab = index;
    }
    TabDragArmed = true;
    DragStart = globalPos;
    FormResize();
    if (button == Qt::RightButton)
        PopupMenu3->popup(globalPos);
}

void TForm1::tabMoved(int, Qt::MouseButtons buttons, QPoint globalPos)
{
    // The drag counts only while the left button is held and the pointer has moved far enough for
    // dragStarted. The override cursor is set once; later moves find it already set.
    if (TabDragArmed && (buttons & Qt::LeftButton)
        && dragStarted(globalPos.x() - DragStart.x(), globalPos.y() - DragStart.y())
        && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

void TForm1::tabReleased(int, Qt::MouseButton, QPoint globalPos)
{
    // The override cursor is the only sign that a drag happened, so a plain click does nothing
    // here.
    if (!QApplication::overrideCursor())
        return;
    QApplication::restoreOverrideCursor();
    // Locked notes and to-do lists cannot float. Only a plain note leads to floatMenuRequested.
    if (lockedBannerVisible()) {
        Prompts::information(this, TranslateStr(QStringLiteral("A locked Note cannot float. Please unlock it first.")));
        return;
    }
    if (toDoPanelVisible()) {
        Prompts::information(this, TranslateStr(QStringLiteral("A ToDo-list cannot float.")));
        return;
    }
    // Floating windows and their menu come with floating notes.
    TabDragArmed = true;
    emit floatMenuRequested(globalPos);
}

void TForm1::Panel5Click(QPoint globalPos)
{
    // The menu is rebuilt on each click, listing only the tabs the strip hides. The shown note is
    // checked, and choosing an entry selects that note with a save.
    PopupMenu6->clear();
    for (int i : Panel4->hiddenTabs()) {
        QAction *a = PopupMenu6->addAction(m_store.nameAt(i));
        a->setCheckable(true);
        a->setChecked(i == CurrentTab);
        connect(a, &QAction::triggered, this, [this, i] { SelectCertainTab(i, false); });
    }
    // A hidden action whose caption is 55 spaces is added after the entries.
    QAction *spacer = PopupMenu6->addAction(QString(55, QLatin1Char(' ')));
    spacer->setVisible(false);
    PopupMenu6->popup(globalPos);
}

// ---------------------------------------------------------------- frame

bool TForm1::sidePanelShown() const
{
    return !GPanel3->isHidden();
}

void TForm1::HideShowPanel(bool show)
{
    // Hiding the panel shifts the editor left by SidePanelWidth, then the frame is laid out again
    // for the new left edge.
    m_editorLeftShift = show ? 0 : SidePanelWidth;
    GPanel3->setVisible(show);
    for (QWidget *t : {HighlightShape1, HighlightShape6, HighlightShape2, HighlightShape3, HighlightShape4})
        t->setVisible(show);
    layoutFrame();
    FormResize();
    PosPanel();
}

void TForm1::PosPanel()
{
    // The banner and the to-do panel cover the editor exactly. This must run after the editor's
    // geometry is set.
    Panel1->setGeometry(RichEdit1->geometry());
    Panel6->setGeometry(RichEdit1->geometry());
}

void TForm1::UpdateTopMosts(bool flag)
{
    // Without a platform object there is nothing to do. The launch panel is always made topmost;
    // this window is topmost only when flag and AlwaysOnTop are both set.
    if (!m_platform)
        return;
    if (m_launchPanel)
        m_platform->setTopmost(m_launchPanel->windowHandle(), true);
    m_platform->setTopmost(windowHandle(), flag && AlwaysOnTop);
}

void TForm1::setToggle(THighlightShape *shape, bool on)
{
    // The tag records the state: 1 for on, drawn in C2; 0 for off, drawn in C1. The hover and
    // click handlers read it.
    shape->tag = on ? 1 : 0;
    shape->setBrush(on ? c2() : c1());
}

void TForm1::Lock1Click()
{
    // Each of these handlers flips its own action, then copies the check into the matching field
    // and toggle. The menu lambda and toggleClicked both rely on that flip.
    Lock1->setChecked(!Lock1->isChecked());
    StayVisible = Lock1->isChecked();
    setToggle(HighlightShape1, StayVisible);
}

void TForm1::AlwaysonTop1Click()
{
    AlwaysonTop1->setChecked(!AlwaysonTop1->isChecked());
    AlwaysOnTop = AlwaysonTop1->isChecked();
    setToggle(HighlightShape6, AlwaysOnTop);
    UpdateTopMosts(true);
}

void TForm1::LockPosition1Click()
{
    LockPosition1->setChecked(!LockPosition1->isChecked());
    LockPosition = LockPosition1->isChecked();
    setToggle(HighlightShape2, LockPosition);
    unsetCursor();
}

void TForm1::ShowSidePanel1Click()
{
    ShowSidePanel1->setChecked(!ShowSidePanel1->isChecked());
    const bool want = ShowSidePanel1->isChecked();
    // The side panel is re-laid out only when its shown state actually differs.
    if (want != sidePanelShown())
        HideShowPanel(want);
    ShowSidePanel = want;
}

void TForm1::WordWrap1Click()
{
    WordWrap1->setChecked(!WordWrap1->isChecked());
    WordWrapOn = WordWrap1->isChecked();
    RichEdit1->setWordWrap(WordWrapOn);
    setToggle(HighlightShape3, WordWrapOn);
    // After wrapping changes, links are marked again when URL highlighting is on.
    if (UrlOn)
        AutoLink(true);
}

void TForm1::setLinkHighlighting(bool on)
{
    UrlOn = on;
    setToggle(HighlightShape4, on);
    AutoLink(on);
}

QString TForm1::toggleHint(THighlightShape *shape) const
{
    if (shape == HighlightShape1)
        return QStringLiteral("Stay Visible");
    if (shape == HighlightShape6)
        return QStringLiteral("Always on Top");
    if (shape == HighlightShape2)
        return QStringLiteral("Lock Position");
    if (shape == HighlightShape3)
        return QStringLiteral("WordWrap");
    // Any shape not matched above, which means HighlightShape4, gets the URL hint.
    return QStringLiteral("URL-Highlighting");
}

void TForm1::toggleEntered(THighlightShape *shape)
{
    Label2->setFont(TabFont);
    Label2->setText(TranslateStr(toggleHint(shape)));
    Label2->adjustSize();
    // The hint sits at x 21, 7 px below the top of the shape, padded 9 px wider and 6 px taller
    // than its label. An off toggle shows the on colour while hovered, and its outline turns
    // black.
    Panel2->setGeometry(21, shape->y() + 7, Label2->width() + 9, Label2->height() + 6);
    QPalette p = Panel2->palette();
    p.setColor(QPalette::Window, c1());
    Panel2->setPalette(p);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { border: 1px solid %1; background: %2; }")
                              .arg(c3().name(), c1().name()));
    Panel2->show();
    Panel2->raise();
    if (shape->tag == 0)
        shape->setBrush(c2());
    shape->setPen(Qt::black);
}

void TForm1::toggleLeft(THighlightShape *shape)
{
    Panel2->hide();
    // An off toggle goes back to C1; an on one keeps C2.
    if (shape->tag == 0)
        shape->setBrush(c1());
    shape->setPen(c3());
}

void TForm1::toggleClicked(THighlightShape *shape)
{
    // The tag is flipped here first. For the first four shapes, the click handler then flips its
    // action and setToggle sets the tag again from that. For example, Stay Visible off (tag 0)
    // becomes tag 1 and StayVisible true. Only the URL toggle takes its new state from the tag
    // itself.
    Panel2->hide();
    shape->setBrush(shape->tag ? c1() : c2());
    shape->tag = shape->tag ? 0 : 1;
    if (shape == HighlightShape1)
        Lock1Click();
    else if (shape == HighlightShape6)
        AlwaysonTop1Click();
    else if (shape == HighlightShape2)
        LockPosition1Click();
    else if (shape == HighlightShape3)
        WordWrap1Click();
    else
        setLinkHighlighting(shape->tag == 1);
}

void TForm1::FormResize()
{
    // The strip gets the window width and the side panel's state so it can decide which tabs
    // overflow.
    Panel4->applyOverflow(width(), sidePanelShown());
}

void TForm1::recordRelativePosition()
{
    // The position is stored as fractions of the screen size, not counting the screen's origin.
    // For example, x 512 on a screen 1024 wide gives 0.5. Without a screen the old fractions stay.
    const QScreen *s = screen();
    if (!s)
        return;
    RelLeft = double(x()) / s->geometry().width();
    RelTop = double(y()) / s->geometry().height();
}

void TForm1::WMDisplayChange(QSize screenSize)
{
    // placeByFractions turns the fractions back into a position on a screen of the new size.
    move(placeByFractions(RelLeft, RelTop, screenSize));
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutFrame();
    FormResize();
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The editor takes focus on every show, unless a to-do list or a locked note has hidden it.
    if (!RichEdit1->isHidden())
        RichEdit1->setFocus();
}

void TForm1::updateGripCursor(QPoint windowPos)
{
    // With the position locked there are no grips, so the cursor stays plain.
    const Grip g = LockPosition ? Grip::None : gripAt(windowPos, size());
    if (g == Grip::None)
        GPanel1->unsetCursor();
    else
        GPanel1->setCursor(gripCursor(g));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Only the gradient frame is handled here. Events for any other object go on to QWidget.
    if (watched != GPanel1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Right presses pass through to the context menu, and a locked position makes the frame
        // inert. Otherwise the grip under the press decides between moving and resizing.
        if (me->button() == Qt::RightButton || LockPosition)
            return false;
        const QPoint inWindow = GPanel1->mapTo(this, me->position().toPoint());
        const Grip g = gripAt(inWindow, size());
        m_drag = g == Grip::None ? Drag::Move : Drag::Resize;
        m_grip = int(g);
        // The start point and the start geometry are kept, so each move is computed from them
        // rather than step by step.
        m_dragStartGlobal = me->globalPosition().toPoint();
        m_dragStartGeometry = geometry();
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // With no button-drag under way, moving only updates the grip cursor and is not consumed.
        if (m_drag == Drag::None) {
            updateGripCursor(GPanel1->mapTo(this, me->position().toPoint()));
            return false;
        }
        const QPoint delta = me->globalPosition().toPoint() - m_dragStartGlobal;
        const QScreen *s = screen();
        const QRect workArea = s ? s->availableGeometry() : QRect();
        if (m_drag == Drag::Move) {
            QPoint to = m_dragStartGeometry.topLeft() + delta;
            // Moving snaps to the work area of the window's current screen. It moves freely when
            // no valid area is known. Resizing is not snapped.
            if (workArea.isValid())
                to = snapToWorkArea(to, size(), workArea);
            move(to);
        } else {
            setGeometry(resizeByGrip(m_dragStartGeometry, Grip(m_grip), delta));
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Only a finished move records the new fractions. The release is never consumed, because
        // m_drag has just been reset.
        if (m_drag == Drag::Move)
            recordRelativePosition();
        m_drag = Drag::None;
        return m_drag != Drag::None;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- looks and settings

QColor TForm1::c1() const { return toQColor(C1); }
// The colour accessors convert the stored values through toQColor on every call.
QColor TForm1::c2() const { return toQColor(C2); }
QColor TForm1::c3() const { return toQColor(C3); }
QColor TForm1::editorColor() const { return toQColor(EditorColor); }
QColor TForm1::editorFontColor() const { return toQColor(EditorFontColor); }

// Filling the window and Shape1 with C3 is what makes the outer border and the editor's border.
// The gradient runs from C1 to C2, and each toggle is redrawn from its tag. Whatever the stored
// colours are, this must run again after they change.
void TForm1::applyColours()
{
    fill(this, c3());
    fill(Shape1, c3());
    GPanel1->setColor1(c1());
    GPanel1->setColor2(c2());
    GPanel1->setPlainColor(c2());
    for (THighlightShape *s : {HighlightShape1, HighlightShape6, HighlightShape2, HighlightShape3, HighlightShape4}) {
        s->setPen(c3());
        s->setBrush(s->tag ? c2() : c1());
    }
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, editorColor());
    p.setColor(QPalette::Text, editorFontColor());
    RichEdit1->setPalette(p);
    RichEdit1->setFont(EditorFont);
    TabStrip::Look look;
    look.unselectedBack = c1();
    look.selectedBack = editorColor();
    look.selectedText = editorFontColor();
    look.buttonFrame = c3();
    look.font = TabFont;
    look.fontColor = toQColor(TabFontColor);
    Panel4->setLook(look);
}

QString TForm1::settingsPath() const
{
    // Settings.ini sits in the program folder.
    return QDir(m_programFolder).filePath(QLatin1String(SettingsFileName));
}

namespace {
QRect workArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // The fallback area of 1024x768 is used only when there is no primary screen.
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

void TForm1::loadsettings()
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    const IniFile ini(settingsPath());

    // LanguagePath stays empty unless the named file exists in Languages.
    LanguageFile = readSetting(ini, W::Language);
    const QString language = QDir(m_programFolder).filePath(QStringLiteral("Languages/") + LanguageFile);
    LanguagePath = !LanguageFile.isEmpty() && QFileInfo(language).isFile() ? language : QString();

    C1 = readSetting(ini, W::C1);
    C2 = readSetting(ini, W::C2);
    C3 = readSetting(ini, W::C3);
    ColorSchemeIndex = readSetting(ini, W::ColorScheme);
    ShowSidePanel = readSetting(ini, W::ShowSidePanel);
    // The panel is hidden before the size and position are applied.
    if (!ShowSidePanel)
        HideShowPanel(false);

    const QSize size(readSetting(ini, W::Width), readSetting(ini, W::Height));
    resize(size);
    const QRect area = workArea();
    // The stored position is read with the work area and the window's new size, so the size must
    // be applied first.
    move(readSetting(ini, W::XPos, area, this->size()), readSetting(ini, W::YPos, area, this->size()));

    StayVisible = readSetting(ini, W::StayVisible);
    LockPosition = readSetting(ini, W::LockPosition);
    AlwaysOnTop = readSetting(ini, W::AlwaysOnTop);
    WordWrapOn = readSetting(ini, W::WordWrap);
    FirstLaunch = readSetting(ini, W::FirstLaunch_100);
    VisOnStart = readSetting(ini, S::VisOnStart);
    // The fractions are taken from the position just read, ready for a later display change.
    recordRelativePosition();
    RichEdit1->setWordWrap(WordWrapOn);

    // The menu checks and the toggles are set straight from the fields, not through the click
    // handlers, which would flip them.
    Lock1->setChecked(StayVisible);
    setToggle(HighlightShape1, StayVisible);
    AlwaysonTop1->setChecked(AlwaysOnTop);
    setToggle(HighlightShape6, AlwaysOnTop);
    LockPosition1->setChecked(LockPosition);
    setToggle(HighlightShape2, LockPosition);
    WordWrap1->setChecked(WordWrapOn);
    setToggle(HighlightShape3, WordWrapOn);
    ShowSidePanel1->setChecked(ShowSidePanel);
    setLinkHighlighting(readSetting(ini, S::Url));

    LaunchPanelVisible = readSetting(ini, SettingKeys::LaunchPanel::Visible);

    EditorColor = readSetting(ini, W::Color);
    const FontSetting editorFont = readFont(ini, SettingKeys::EditorFont);
    EditorFontColor = editorFont.colour;
    // The design fonts from the constructor are what toQFont falls back on.
    EditorFont = toQFont(editorFont, EditorFont);
    const FontSetting tabFont = readFont(ini, SettingKeys::TabFont);
    TabFontColor = tabFont.colour;
    TabFont = toQFont(tabFont, TabFont);
    // Colours are applied only after the fonts, because applyColours also sets the editor and tab
    // fonts.
    applyColours();

    // The stored tab-stop value is clamped before use.
    TabSize = clampTabStops(readSetting(ini, S::TabStops));
    SetTabStops(TabSize);
    applyHideScrollbars(readSetting(ini, S::HideScrollbars));
    ShowCompleted = readSetting(ini, S::ShowCompleted);
    ShowCompletedTasks1->setChecked(ShowCompleted);
}

void TForm1::savesettings()
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    IniFile ini(settingsPath());
    writeSetting(ini, W::Language, LanguageFile);
    writeSetting(ini, W::ColorScheme, ColorSchemeIndex);
    writeSetting(ini, W::Width, width());
    writeSetting(ini, W::Height, height());
    writeSetting(ini, W::XPos, x());
    writeSetting(ini, W::YPos, y());
    writeSetting(ini, W::StayVisible, StayVisible);
    writeSetting(ini, W::AlwaysOnTop, AlwaysOnTop);
    writeSetting(ini, W::LockPosition, LockPosition);
    writeSetting(ini, W::WordWrap, WordWrapOn);
    writeSetting(ini, W::ShowSidePanel, ShowSidePanel);
    writeSetting(ini, W::Color, EditorColor);
    writeSetting(ini, W::FirstLaunch_100, FirstLaunch);
    writeFont(ini, SettingKeys::EditorFont, fromQFont(EditorFont, EditorFontColor));
    writeFont(ini, SettingKeys::TabFont, fromQFont(TabFont, TabFontColor));
    // The other Preferences flags are written by the Preferences dialog.
    writeSetting(ini, S::Url, UrlOn);
    writeSetting(ini, S::VisOnStart, VisOnStart);
    writeSetting(ini, S::ShowCompleted, ShowCompleted);
    writeSetting(ini, SettingKeys::LaunchPanel::Visible, LaunchPanelVisible);
    // The launch panel's position is written only when that panel exists.
    if (m_launchPanel) {
        writeSetting(ini, SettingKeys::LaunchPanel::XPos, m_launchPanel->x());
        writeSetting(ini, SettingKeys::LaunchPanel::YPos, m_launchPanel->y());
    }
    writeSetting(ini, S::TabStops, TabSize);
    QString error;
    // A failed save is shown to the user, and nothing else is done.
    if (!ini.save(&error))
        Prompts::error(this, error);
}

// ---------------------------------------------------------------- start and end

void TForm1::FormCloseQuery()
{
    // m_closed makes the close work run once, even when it is asked for more than once.
    if (m_closed)
        return;
    m_closed = true;
    saveCurrentNote();
    m_store.saveList();
    savesettings();
}

void TForm1::saveTextBeforeFailing()
{
    // After the close has saved, or when there is nothing unsaved, nothing is written. A write
    // error here is dropped.
    if (m_closed || !RichEdit1->isModified())
        return;
    writeNoteTextFile(m_store.textPath(currentName()), RichEdit1->toPlainText());
}

void TForm1::closeEvent(QCloseEvent *e)
{
    // Closing this window saves everything and then ends the program.
    FormCloseQuery();
    e->accept();
    QCoreApplication::quit();
}
