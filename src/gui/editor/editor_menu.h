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

// The notes editor's menu (PopupMenu4) and the commands behind it:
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
    void PopupMenu4Popup();

    void OpeninCurrentTab1Click();
    void SaveCurrentTabAs1Click();
    void CurentDate1Click();
    void CurentTime1Click();
    void BothDateandTime1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Undo1Click();
    void SelectAll1Click();
    void Delete1Click();
    // Closes the find and replace dialogs (the note they searched is gone
    // or put away).
    void closeFindDialogs();

    void Find1Click();
    void FindAgain1Click();
    void Replace1Click();
    void Print1Click();

    QMenu *PopupMenu4, *File2, *Insert1;
    QAction *OpeninCurrentTab1, *SaveCurrentTabAs1, *CurentDate1, *CurentTime1, *BothDateandTime1, *Cut1,
        *Copy1, *Paste1, *Undo1, *SelectAll1, *Delete1, *Find1, *FindAgain1, *Replace1, *Print1;

    EditorLinks *Links;
    FindReplace *FindReplace1;
    // The editor's lines as they were when printing began.
    QStringList PrintLines;

    // The clock and locale of the date and time inserts (the default locale:
    // the language's, else the system's); tests fix them.
    std::function<QDateTime()> now = &QDateTime::currentDateTime;
    QLocale locale;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insertAtSelectionStart(const QString &text);
    // Runs a dialog with the tray icon off and the topmost windows demoted.
    template <typename F> auto framed(F &&f);

    QWidget *m_form;
    ModalHost *m_modalHost;
    NoteEditor *m_editor;
};
