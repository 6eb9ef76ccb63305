#pragma once

#include "core/about/web_rules.h"
#include "core/capture/capture_choices.h"
#include "core/capture/capture_rules.h"
#include "core/exchange/note_exchange.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/strong_locked_file.h"
#include "core/notes/note_store.h"
#include "core/settings/colour_text.h"
#include "core/settings/exchange_settings.h"
#include "core/settings/preferences_state.h"
#include "core/text/text_codec.h"
#include "gui/capture/capture_host.h"
#include "gui/history/history_host.h"
#include "gui/preferences/preferences_host.h"
#include "gui/search/search_host.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/notes_window_view.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class EditorMenu;
class IniFile;
class NoteEditor;
class NotesVisibility;
class QFileSystemWatcher;
class QTimer;
class GlobalHotKey;
class TrayIcon;
class Platform;
class QAction;
class QLabel;
class QMenu;
class NoteNameDialog;
class FloatingNoteWindow;
class ArrangeNotesDialog;
class LockNoteDialog;
class UnlockNoteDialog;
class ImportNotesDialog;
class ExportNotesDialog;
class GradientPanel;
class HighlightShape;
class TabStrip;
class TodoPanel;
class ReminderCentre;
class ClipboardCapture;
class AboutWindow;
class IntroductionWindow;
class HistoryWindow;
class SearchWindow;
class PreferencesDialog;

// The notes window: a borderless, skinned frame around the editor, the tab
// strip along its bottom and the side panel of toggles at its left.
class NotesWindow : public QWidget,
                    public NotesWindowView,
                    private CaptureHost,
                    private SearchHost,
                    private HistoryHost,
                    private PreferencesHost
{
    Q_OBJECT
public:
    // settings: the one parse of Settings.ini made at start-up.
    // notesFolderOverride: a notes folder given for this run only, in place
    // of the NotesFolder setting.
    NotesWindow(const QString &programFolder, Platform *platform, const IniFile &settings,
        QWidget *parent = nullptr, const QString &notesFolderOverride = QString());
    ~NotesWindow() override;

    // The dialogs this window opens; made at start-up in their fixed order.
    // Tests hand in their own dialogs; the program's are made on first use.
    void setDialogs(NoteNameDialog *nameDialog, ArrangeNotesDialog *arrangeDialog);
    // The arrange command's caption (the arrange dialog's title comes from it).

    // The editor, its menu and checklist, and the tab strip's layout need
    // the fonts, which a start to the tray never loads: they are built when
    // the window is first shown, or first used while hidden. The note list
    // and the current note's state are loaded at start without them.
    void ensureContent();
    bool contentBuilt() const { return m_editor != nullptr; }
    // Watches the notes folder for what other programs change there (a sync
    // engine, another copy, quillmere-tool); begun once the tray is up.
    void startWatchingFolder();
    void setVisible(bool visible) override;

    const QString &programFolder() const { return m_programFolder; }
    NoteStore &store() { return m_store; }
    Platform *platform() const { return m_platform; }

    // --- notes and tabs
    void loadNote(const QString &name);
    void saveNote(const QString &name);
    void saveCurrentNote() override;
    QString currentName() const;
    void rebuildTabs();
    void selectNote(int index, bool noSave);
    void fitEditorAboveTabs();
    void nextNote();
    void previousNote();

    void createQuickNote();
    void newNote();
    void renameCurrentNote();
    void deleteCurrentNote();
    void arrangeNotes();
    // A reminder from the current note: its name and its whole text.
    void newReminderFromNote();
    // "Search all Notes..." (note menu, tray menu, Ctrl+Shift+F) and "Note
    // History..." (note menu): their windows are made on first use.
    void searchAllNotes();
    void showNoteHistory();
    void prepareNoteMenu();
    // Store operations the dialogs call; false on a name clash.
    bool createNamedNote(const QString &name, bool toDo);
    bool renameNote(const QString &oldName, const QString &newName, int index);
    void replaceOrder(const QStringList &names);
    // Tells the user when the last change of the list could not be written.
    void reportListError();

    bool lockedBannerVisible() const;
    bool toDoPanelVisible() const;

    // --- locking (notes_window_locking.cpp)
    // F11: the Unlock dialog on a locked note, else the Lock dialog.
    void lockOrUnlockNote();
    // Locks the note with the password in the format given; save: the
    // editor is saved to it first. Shows the note as its files then are.
    void lockNote(
        const QString &name, const QString &password, bool save, LockFormat format = LockFormat::Compatible);
    // Unlocks the note and shows it; autolock: the next save locks it again.
    CipherResult unlockNote(const QString &name, const QString &password, bool autolock);
    // At start: a note unlocked with autolock that the last run did not
    // lock again (it was killed, or crashed) is reported, and locking it is
    // offered through the Lock dialog. A note declined is not asked again.
    void offerToLockAgain();
    // --- export and import (notes_window_exchange.cpp)
    void exportNotes();
    void chooseImport();
    ImportResult importNotes(
        const QString &file, const QStringList &chosen, bool overwrite, const ExchangeProgress &progress);

    // --- frame
    void setSidePanelShown(bool show);
    void placeOverEditor();
    void updateTopmost(bool flag) override;
    void toggleStayVisible();
    void toggleAlwaysOnTop();
    void toggleLockPosition();
    void toggleSidePanel();
    void toggleWordWrap();
    void setLinkHighlighting(bool on) override;
    // --- the editor's commands and links (editor/notes_window_editor.cpp)
    void highlightLinks(bool on);
    void setTabStops(int n);
    // No scroll bars in the editor and the checklist.
    void applyHideScrollbars(bool hide) override;
    // --- the to-do view (todo/notes_window_todo.cpp)
    void showToDoList();
    // Space and Del while the to-do list is shown.
    void todoSpace();
    void todoDelete();
    bool sidePanelShown() const;
    void applyTabOverflow();
    // A change of the screen's size: the window keeps its relative place.
    void followScreenSize(QSize screen);
    // Puts the notes window and the launch panel back on a screen, at a size
    // that fits it, after screens changed.
    void keepWindowsOnScreen();
    void recordRelativePosition();

    // --- settings
    QString settingsPath() const;
    // Applies the window's keys read from the start-up parse.
    void loadSettings(const IniFile &settings);
    // Resolves the Language key and loads that file's table for the run;
    // before any caption is made, so that every window built after it
    // comes out translated.
    void loadLanguage(const IniFile &settings);
    // The close's one save: this window's keys, then the launch panel's.
    void saveSettings();
    // The looks of colours and fonts, applied to every part of the window.
    void applyColours();

    // --- start and end
    // The saves of a close, run once: current note, note list, settings.
    void saveAtClose();
    // The unexpected-error path: keeps the user's unsaved text, nothing else.
    void saveTextBeforeFailing();

    // Text of notes whose save failed, kept in memory until a save succeeds.
    struct KeptNote
    {
        QString name;
        QString text;
    };
    QList<KeptNote> unsavedNotes() const;
    // Writes what could not be saved to a recovery file and says where;
    // the path, or empty when there was nothing to keep or nowhere to keep it.
    // The text of a note unlocked with autolock is never written unlocked:
    // it is locked under the remembered password into a file of its own, or,
    // without one, not written at all, and the user is told.
    QString keepUnsavedForRecovery();
    void keepUnlockedForRecovery(const QString &name, const QString &text);

    // The tray-enabled flag: cleared while a modal dialog or menu of the
    // program is open.
    bool trayEnabled() const override { return m_trayEnabled; }
    void setTrayEnabled(bool on) override { m_trayEnabled = on; }
    // The program's dialogs stand over this window while it is shown; when
    // one closes, the editor (or the checklist) takes the keyboard back.
    QWidget *dialogOwner() override { return this; }
    void focusAfterDialog() override;

    // --- calling the window up and putting it away (notes_window_shell.cpp; the
    // work is done by NotesVisibility)
    void showNotes();
    void hideNotes();
    void toggleNotes();
    NotesVisibility *visibility() const { return m_visibility; }
    ReminderCentre *reminders() const { return m_reminders; }
    // The Preferences values this window reads; defaults until set.
    const PreferencesState &preferences() const override { return *m_prefs; }
    void setPreferences(const PreferencesState *prefs);
    // The program's own preferences, which the Preferences dialog edits;
    // also set as the values this window reads.
    void setLivePreferences(PreferencesState *prefs);
    // --- the Preferences dialog (notes_window_preferences.cpp), made on first use
    void showPreferences();
    PreferencesDialog *preferencesDialog();
    void setLaunchPanel(LaunchPanel *panel);
    LaunchPanel *launchPanel() const;
    void toggleLaunchPanel();
    // The tray icon is shown unless the launch panel is and the preference
    // says to hide the icon then.
    void applyTrayIconVisibility() override;
    // The end of the splash phase: the tray icon's visibility, then the
    // post-start step.
    void endSplashPhase();
    // Another copy was started and handed over: the notes are shown, and
    // when that happens during the splash, once the splash phase has ended.
    void secondCopyStarted();
    // Another copy was started with --toggle: the notes are hidden when
    // shown and shown when hidden (shown once the splash phase has ended).
    // While a modal dialog is open they are only ever shown.
    void secondCopyToggled();
    void postStartStep();
    // --- clipboard capture (notes_window_capture.cpp)
    // Starts or ends the clipboard watch as the preference says: an idle
    // program with capture off is not woken by copies.
    void applyCapturePreference();
    ClipboardCapture *capture() const { return m_capture.get(); }
    // --- About, Introduction, support (notes_window_about.cpp)
    void showAbout();
    void showIntroduction();
    void openDonatePage();
    // After the first start: the Introduction, modal to the program but
    // without holding up the post-start step that shows it.
    void showFirstIntroduction();
    // Made on first use.
    AboutWindow *aboutWindow();
    IntroductionWindow *introWindow();
    // Starts watching for a tray host; without one after graceMs the launch
    // panel stands in until one appears.
    void watchForTrayHost(int graceMs);
    void trayMissing();
    void trayArrived();
    // The window's own keys. True when the window acted on the key, which
    // then does not reach the focused control.
    bool handleWindowKey(int key, Qt::KeyboardModifiers modifiers);

    // The colours as set, for the windows that take the notes window's look.
    QColor gradientStart() const;
    QColor gradientEnd() const;
    QColor frameColor() const;
    QColor editorColor() const;
    QColor editorFontColor() const;
    LaunchPanel::Look launchPanelLook() const;

    // What the shell needs of this window.
    QWidget *notesWidget() override { return this; }
    NoteEditor *noteEditor() const override { return m_editor; } // null until built
    bool stayVisible() const override { return m_stayVisible; }
    bool alwaysOnTop() const override { return m_alwaysOnTop; }
    bool trayIconVisible() const override;
    void keepLaunchPanelAbove() override;

signals:
    // A tab was dropped away from the strip: the float menu's turn.
    void floatMenuRequested(QPoint globalPos);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests look inside through this, and only they.
    friend struct NotesWindowInside;

    GlobalHotKey *m_hotKey;
    TrayIcon *m_trayIcon;
    QTimer *m_postStartTimer; // runs postStartStep() once the splash is over

    // --- state
    int m_currentTab = 0;
    QString m_unlockPassword;
    // The format the note unlocked with autolock was in: it is locked again
    // in the same one, never a strong note in the weaker format.
    LockFormat m_unlockFormat = LockFormat::Compatible;
    // Notes unlocked from the strong format: the Lock dialog offers it again.
    QSet<QString> m_unlockedStrong;
    bool m_stayVisible = false;
    bool m_alwaysOnTop = true;
    bool m_lockPosition = false;
    bool m_showSidePanel = true;
    bool m_wordWrap = true;
    bool m_linkHighlighting = false;
    bool m_visibleOnStartup = false;
    bool m_firstLaunch = true;
    bool m_showCompleted = true;
    bool m_launchPanelVisible = false;
    int m_tabSize = 30;
    int m_schemeIndex = 0;
    QString m_languageFile;
    QString m_languagePath;
    double m_relativeLeft = 0;
    double m_relativeTop = 0;
    // Colours as the settings hold them (names survive a round trip): the
    // background's gradient and the frame.
    ColourValue m_gradientStart = 0x00DBE4E6, m_gradientEnd = 0x0098ACB1, m_frameColor = 0x00808080;
    ColourValue m_editorColor = 0x00F0FBFF;
    ColourValue m_editorFontColor = 0xFF000008;
    ColourValue m_tabFontColor = 0;
    QFont m_editorFont;
    QFont m_tabFont;
    bool m_tabDragArmed = false;
    QPoint m_tabDragStart;

    // --- widgets and menus
    GradientPanel *m_background;
    QWidget *m_editorFrame; // the frame-coloured edge around the editor
    NoteEditor *m_editor = nullptr; // these three: made by ensureContent()
    TabStrip *m_tabStrip;
    QLabel *m_lockedBanner; // stands in for the editor on a locked note
    QWidget *m_todoArea; // holds the to-do panel, over the editor
    TodoPanel *m_todoPanel = nullptr; // its checklist and header, inside m_todoArea
    EditorMenu *m_editorMenu = nullptr; // the editor's menu and commands
    QWidget *m_sidePanel; // its visibility: the side panel is shown
    HighlightShape *m_stayVisibleToggle, *m_alwaysOnTopToggle, *m_lockPositionToggle, *m_wordWrapToggle,
        *m_linkHighlightingToggle;
    QWidget *m_toggleHint; // a toggle's hint box
    QLabel *m_toggleHintLabel;
    QMenu *m_noteMenu; // right click on a tab
    QMenu *m_overflowMenu; // the tabs that do not fit
    QAction *m_newNoteAction, *m_quickNoteAction, *m_renameNoteAction, *m_deleteNoteAction,
        *m_newReminderAction, *m_lockUnlockAction, *m_floatNoteAction, *m_arrangeNotesAction;
    QAction *m_stayVisibleAction, *m_alwaysOnTopAction, *m_lockPositionAction, *m_showSidePanelAction,
        *m_wordWrapAction, *m_showCompletedAction;

    // The side panel's toggles, top to bottom: the shape, its menu action
    // (none for link highlighting), the state it shows, its hint and what a
    // click runs.
    struct SideToggle
    {
        HighlightShape *NotesWindow::*shape;
        const char *objectName;
        int top;
        QAction *NotesWindow::*action;
        bool NotesWindow::*state;
        const char *hint;
        void (NotesWindow::*click)();
    };
    static const SideToggle SideToggles[5];
    void toggleLinkHighlighting();

    void initShell();
    void buildWidgets();
    void buildMenus();
    void buildEditorParts();
    // The current note's file state at start, without the editor: its
    // encoding, whether it could be read (told at once, as a load would).
    void readStartNote();
    bool m_hideScrollbars = false; // applied to the editor when it is made
    QString m_unreadableTold; // the start told that this note cannot be read
    void layoutFrame();
    // Where the tab strip's left edge goes, laid out or not yet.
    int stripLeft() const;
    void setToggle(HighlightShape *shape, bool on);
    void toggleEntered(HighlightShape *shape);
    void toggleLeft(HighlightShape *shape);
    void toggleClicked(HighlightShape *shape);
    const SideToggle &sideToggle(const HighlightShape *shape) const;
    void updateGripCursor(QPoint windowPos);

    void tabPressed(int index, Qt::MouseButton button, QPoint globalPos);
    void tabMoved(int index, Qt::MouseButtons buttons, QPoint globalPos);
    void tabReleased(int index, Qt::MouseButton button, QPoint globalPos);
    void showOverflowMenu(QPoint globalPos);
    void showToDoPanel(bool on);
    void runModal(QDialog *dialog);
    bool writeNote(const QString &name, const QString &text, TextEncoding encoding, QString *error);
    // Empties m_unlockPassword, overwriting the memory that held it.
    void forgetUnlockPassword();
    // Floating notes (notes_window_floating.cpp).
    void closeFloatingNotes(const QString &name); // a note is being locked: its floating windows close
    void refreshFloatingNotes(const QString &name); // a note was imported: its floating windows reload
    void refreshFloatingText(const QString &name, const QString &text); // the editor's text is being saved
    void destroyFloatingWindows(const QString &name); // a note is deleted
    void renameFloatingWindows(const QString &oldName, const QString &newName);
    void commitFloatingEditors(); // the program lost the focus
    void updateFloatingTopMosts(bool flag);
    void floatingFollowScreen(QSize screenSize);
    void keepFloatingOnScreen();
    QString ftabsPath() const;
    QList<FloatingNoteWindow *> floatingWindows() const; // the registry, in creation order
    QStringList floatingNames() const;
    FloatingNoteWindow *makeFloatingWindow(const QString &name);
    void restoreFloatingNotes(const QString &listText);
    void saveFloatingList(const QStringList &names);
    void closeAllFloatingWindows(); // the close: windows first, then the list
    void floatCurrentNote();
    // The three refusals, told to the user; true when the note may not float.
    bool floatRefusal(const QString &name);
    void attachToDesktop(bool atCentre);
    void floatMenuAt(QPoint globalPos);
    void showNoteFromFloating(const QString &name);
    QList<QPointer<FloatingNoteWindow>> m_floating;
    QMenu *m_floatMenu = nullptr; // made on first use
    QAction *m_attachToDesktopAction = nullptr;
    QPoint m_floatMenuPos;
    void retryUnsaved(const QString &skip);

    // What the capture needs of this window.
    NoteStore &captureStore() override { return m_store; }
    const PreferencesState &capturePreferences() const override { return *m_prefs; }
    QString shownNoteName() const override { return currentName(); }
    bool saveShownNote() override;
    void reloadShownNote() override;
    void noteListChanged() override;
    // Floating notes come later: their windows will reload the note here.
    void refreshFloatingNote(const QString &name, const QString &file) override;
    const CaptureChoices &captureChoices() const override { return m_captureChoices; }
    void rememberCaptureChoices(const CaptureChoices &choices) override;

    // What the Preferences dialog needs of this window.
    QString preferencesFolder() const override { return m_programFolder; }
    SchemeLook currentLook() const override;
    int currentSchemeIndex() const override { return m_schemeIndex; }
    bool linkHighlightingOn() const override { return m_linkHighlighting; }
    int currentTabSize() const override { return m_tabSize; }
    bool visibleOnStartup() const override { return m_visibleOnStartup; }
    QString chosenLanguageFile() const override { return m_languageFile; }
    QStringList clipboardNoteChoices() const override;
    void enableHotKey(bool on) override;
    bool hideForApply() override;
    void applyScheme(int schemeIndex, const SchemeLook &look) override;
    void preferencesApplied() override;
    void setVisibleOnStartup(bool on) override { m_visibleOnStartup = on; }
    void setTrayIconPicture(const QIcon &icon) override;
    void applyEditorLook(const SchemeLook &look) override;
    void setTabSize(int pixels) override;
    void setHiddenFromAltTab(bool hidden) override;
    void setLanguageFile(const QString &fileName) override { m_languageFile = fileName; }
    void restoreAfterApply(bool wasShown) override;
    // The custom tray icon of the preferences, or the built-in one.
    void applyCustomIcon();
    // The drop shadows of the notes window, the launch panel and the
    // floating notes, as the preferences say.
    void applyDropShadows();

    QString m_programFolder;
    Platform *m_platform;
    std::unique_ptr<PreferencesDialog> m_preferencesDialog;
    PreferencesState *m_livePrefs = nullptr;
    PreferencesState m_ownPrefs;
    NoteStore m_store;
    // The name and arrange dialogs: handed in, or made on first use (and
    // then owned here), so that start-up builds neither.
    NoteNameDialog *nameDialog();
    ArrangeNotesDialog *arrangeDialog();
    ReminderCentre *m_reminders = nullptr;
    std::unique_ptr<ClipboardCapture> m_capture;
    CaptureChoices m_captureChoices;
    // Written at the close once the capture dialog was confirmed.
    bool m_captureChoicesUsed = false;
    WebAddresses m_web;
    std::unique_ptr<AboutWindow> m_aboutWindow;
    std::unique_ptr<IntroductionWindow> m_introWindow;
    std::unique_ptr<SearchWindow> m_searchWindow;
    std::unique_ptr<HistoryWindow> m_historyWindow;
    QAction *m_searchNotesAction = nullptr;
    QAction *m_noteHistoryAction = nullptr;
    // SearchHost and HistoryHost.
    QString notesFolder() const override;
    QStringList noteNames() const override;
    void showNoteAt(const QString &name, int line, int column, int length) override;
    bool restoreNoteText(const QString &name, const QString &text) override;
    // The history window, when open, follows what happens to its note.
    void historyNoteRenamed(const QString &oldName, const QString &newName);
    void historyNoteGone(const QString &name);
    void historyNoteSaved(const QString &name);
    QPointer<NoteNameDialog> m_nameDialog;
    QPointer<ArrangeNotesDialog> m_arrangeDialog;
    std::unique_ptr<NoteNameDialog> m_ownNameDialog;
    std::unique_ptr<ArrangeNotesDialog> m_ownArrangeDialog;
    // Made on first use.
    std::unique_ptr<LockNoteDialog> m_lockDialog;
    std::unique_ptr<UnlockNoteDialog> m_unlockDialog;
    std::unique_ptr<ImportNotesDialog> m_importDialog;
    std::unique_ptr<ExportNotesDialog> m_exportDialog;
    // The export and import keys; written when either dialog has done its
    // work, and again at the close.
    ExchangeSettings m_exchange;
    bool m_exchangeUsed = false;
    void writeExchangeKeys(bool afterImport);
    bool m_trayEnabled = true;
    bool m_closed = false;
    bool m_splashPhaseEnded = false;
    bool m_showAfterSplash = false; // a second copy came during the splash
    bool m_destroying = false;
    NotesVisibility *m_visibility = nullptr;
    PreferencesState m_defaultPrefs;
    const PreferencesState *m_prefs = &m_defaultPrefs;
    QPointer<LaunchPanel> m_launchPanel;
    bool m_menuLoopCleared = false;
    bool m_panelForMissingTray = false;
    int m_editorLeftShift = 0; // 12 while the side panel is hidden

    // What a failed save could not write, by note name; written by the next
    // save that succeeds, and at the end into a recovery file.
    struct KeptText
    {
        QString text;
        TextEncoding encoding = TextEncoding::Utf8;
    };
    QHash<QString, KeptText> m_unsaved;

    // The notes folder as others change it (notes_window_folder.cpp).
    void watchShownNoteFile();
    void takeInFolderChanges();
    void takeInShownNoteChange();
    void reloadShownNoteKeepingPlace(const QString &name);
    bool noteHeldUnsaved(const QString &name) const;
    // Whether the note's file holds other bytes than those read (or written)
    // here last; a file deleted since is no change: the save puts it back.
    bool changedElsewhere(const QString &name) const;
    // Writes text as a new note "<name> (conflict …)" listed beside the note,
    // whose file keeps the text written elsewhere; false with *error when
    // the new note cannot be written (the text stays kept).
    bool saveAsConflictNote(const QString &name, const QString &text, TextEncoding encoding, QString *error);
    void tellConflictCopies(const QStringList &names);
    void takeInListConflictCopies();
    QFileSystemWatcher *m_folderWatch = nullptr;
    QTimer *m_folderSettle = nullptr;
    QHash<QString, DiskStamp> m_loadedStamps;
    QSet<QString> m_toldConflictCopies;
    // The encoding the current note was read in; its saves keep it.
    TextEncoding m_encoding = TextEncoding::Utf8;
    // The current note's file could not be read: it is shown read-only and
    // never written.
    bool m_unreadable = false;
    // A version that could not be kept is told once, until one is kept again:
    // the saves themselves go on.
    bool m_historyFailureTold = false;

    // Own move and resize tracking, so that snapping and the minimum size
    // hold on every system.
    enum class Drag
    {
        None,
        Move,
        Resize
    };
    Drag m_drag = Drag::None;
    int m_grip = 0;
    QPoint m_dragStartGlobal;
    QRect m_dragStartGeometry;
};
