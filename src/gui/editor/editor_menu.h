#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QStringList>

#include <functional>

class EditorLinks;
class FindReplace;
class NoteEditor;
class QAction;
class ModalHost;
class QMenu;
class QWidget;

// The notes editor's menu and the commands behind it:
// clipboard, date and time, find and replace, printing and text files.
// Its shortcuts act while the editor has the focus.
class EditorMenu : public QObject
{
    Q_OBJECT
public:
    // window: the notes window (its dialogs' parent; hiding it ends the find
    // dialogs' turn); wordWrap: its word-wrap toggle, listed in the menu.
    EditorMenu(QWidget *window, ModalHost *modalHost, NoteEditor *editor, QAction *wordWrap);

    // Enabling, each time the menu opens: Cut, Copy and Delete need a
    // selection, Paste text on the clipboard, Undo something to undo.
    void prepareEditorMenu();

    void importFromTextFile();
    void exportToTextFile();
    void insertDate();
    void insertTime();
    void insertDateAndTime();
    void cut();
    void copy();
    void paste();
    void undo();
    void selectAll();
    void deleteSelection();
    // Closes the find and replace dialogs (the note they searched is gone
    // or put away).
    void closeFindDialogs();

    void find();
    void findAgain();
    void replace();
    void print();

    QMenu *editorMenu() const { return m_editorMenu; }
    EditorLinks *links() const { return m_links; }
    FindReplace *findReplace() const { return m_findReplace; }
    // The editor's lines as they were when printing began.
    const QStringList &printedLines() const { return m_printedLines; }

    // The clock and locale of the date and time inserts (the default locale:
    // the language's, else the system's); tests fix them.
    std::function<QDateTime()> now = &QDateTime::currentDateTime;
    QLocale locale;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct EditorMenuInside;

    void insertAtSelectionStart(const QString &text);
    // Runs a dialog with the tray icon off and the topmost windows demoted.
    template <typename F> auto framed(F &&f);

    QWidget *m_window;
    ModalHost *m_modalHost;
    NoteEditor *m_editor;
    QMenu *m_editorMenu, *m_fileMenu, *m_insertMenu;
    QAction *m_importAction, *m_exportAction, *m_dateAction, *m_timeAction, *m_dateAndTimeAction;
    QAction *m_cutAction, *m_copyAction, *m_pasteAction, *m_undoAction, *m_selectAllAction, *m_deleteAction;
    QAction *m_findAction, *m_findAgainAction, *m_replaceAction, *m_printAction;
    EditorLinks *m_links;
    FindReplace *m_findReplace;
    QStringList m_printedLines;
};
