/*
 * Runs find, replace and find-again for the notes editor, keeping the search state in public
 * members that both dialogs feed. dialog creates each dialog on first use and wires its buttons to
 * lambdas that copy its text and options in with takeFrom, run search, replaceOne or replaceAll,
 * then clear m_asking. A search passes the editor text, the current selection bounds and the
 * options to ::findText and selects the match. Replacing works on the selection or, for Replace
 * All, on every match in one undo step. Messages go through reportNotFound and tell.
 */
#include "gui/editor/find_replace.h"

#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/find_dialog.h"
#include "gui/editor/note_editor.h"

#include <QScreen>
#include <QTextCursor>

namespace {

QString findCaption()
{
    return translateCaption(QStringLiteral("Find"));
}

QString replaceCaption()
{
    return translateCaption(QStringLiteral("Replace"));
}

} // namespace

FindReplace::FindReplace(NoteEditor *editor, QWidget *owner)
    : QObject(editor)
    , m_editor(editor)
    , m_owner(owner)
{
    // The dialogs start searching down.
    options.down = true;
}

void FindReplace::setShowDialogs(bool on)
{
    // Only switching off acts at once; switching on opens nothing by itself.
    m_showDialogs = on;
    if (!on)
        closeDialogs();
}

void FindReplace::closeDialogs()
{
    // A QPointer turns null once its dialog is deleted, so a dialog never made or already
    // destroyed is skipped.
    for (FindDialog *d : { m_find.data(), m_replace.data() })
        if (d)
            d->close();
}

bool FindReplace::editorAvailable() const
{
    return !m_editor->isHidden() && !m_editor->isReadOnly();
}

FindDialog *FindReplace::dialog(bool replace)
{
    // A reference to the member itself, so a new dialog is stored straight into m_find or
    // m_replace.
    QPointer<FindDialog> &d = replace ? m_replace : m_find;
    if (!d) {
        d = new FindDialog(replace ? FindDialog::Kind::Replace : FindDialog::Kind::Find, m_owner);
        // A new dialog starts from the current options, such as the direction of the last search.
        d->setOptions(options);
        // The lambdas capture this raw pointer, but they are connected to dlg's own signals, which
        // stop with dlg.
        FindDialog *dlg = d;
        connect(dlg, &FindDialog::findNextClicked, this, [this, dlg] {
            takeFrom(dlg);
            // A Find Next from either dialog reports failure under that dialog's title.
            search(dlg->windowTitle());
            // Clearing it after each run sends later Find Again messages over the owner instead of
            // a dialog.
            m_asking = nullptr;
        });
        connect(dlg, &FindDialog::replaceClicked, this, [this, dlg] {
            takeFrom(dlg);
            replaceOne();
            m_asking = nullptr;
        });
        connect(dlg, &FindDialog::replaceAllClicked, this, [this, dlg] {
            takeFrom(dlg);
            replaceAll();
            m_asking = nullptr;
        });
    }
    return d;
}

void FindReplace::takeFrom(const FindDialog *d)
{
    // The const_cast is only for storing it in m_asking; the dialog is only read here.
    m_asking = const_cast<FindDialog *>(d);
    findText = d->findText();
    // A Find dialog does not overwrite replaceText, so the text kept from the Replace dialog
    // survives a Find.
    if (d->kind() == FindDialog::Kind::Replace)
        replaceText = d->replaceText();
    options = d->options();
}

void FindReplace::openFind()
{
    setShowDialogs(true);
    FindDialog *d = dialog(false);
    d->setFindText(findText);
    open(d);
}

void FindReplace::open(FindDialog *d)
{
    // Only a dialog not already showing is placed; reopening a visible one leaves it where it is.
    const bool place = !d->isVisible();
    if (place)
        placeBeside(d, d->sizeHint());
    d->show();
    // Only a shown dialog knows its frame; where the window system gives it
    // one at once, the place is made good for it.
    if (place && d->frameGeometry().size() != d->sizeHint())
        placeBeside(d, d->frameGeometry().size());
    d->raise();
    d->activateWindow();
    // Every opening puts the focus on the search text, selected.
    d->focusFindText();
}

void FindReplace::placeBeside(FindDialog *d, QSize size)
{
    // The owner's top-level window is used, or the editor's when there is no owner.
    const QWidget *window = m_owner ? m_owner->window() : m_editor->window();
    const QRect owner = window->frameGeometry();
    const QScreen *screen = window->screen();
    // Without a screen, the owner's frame serves as the bounds.
    const QRect room = screen ? screen->availableGeometry() : owner;
    // To the right of the window, or to its left when the screen ends
    // there; inside the screen either way.
    int x = owner.right() + 1;
    // right() is inclusive, hence the +1. With room 0..1919, owner right 1499 and width 500, x =
    // 1500 would end at 2000 > 1920, so the dialog goes to owner.left() - 500.
    if (x + size.width() > room.right() + 1)
        x = owner.left() - size.width();
    // qMax keeps the upper bound at least room.left() for a dialog wider than the screen, so
    // qBound never gets a maximum below its minimum; such a dialog sits at the screen's left edge.
    x = qBound(room.left(), x, qMax(room.left(), room.right() + 1 - size.width()));
    // The top is aligned with the owner's and bounded the same way, keeping the dialog's bottom on
    // screen.
    const int y = qBound(room.top(), owner.top(), qMax(room.top(), room.bottom() + 1 - size.height()));
    d->move(x, y);
}

void FindReplace::openReplace()
{
    setShowDialogs(true);
    FindDialog *d = dialog(true);
    d->setFindText(findText);
    d->setReplaceText(replaceText);
    open(d);
}

void FindReplace::findAgain()
{
    // Resetting from lastFindOptions drops any options taken from a dialog since the last
    // successful find.
    options = lastFindOptions;
    if (findText.isEmpty())
        return;
    search(findCaption());
}

bool FindReplace::search(const QString &caption)
{
    // A hidden editor is neither searched nor reported on.
    if (m_editor->isHidden())
        return false;
    QTextCursor c = m_editor->textCursor();
    // ::findText is the free search function, not the member string; both selection bounds go in,
    // so where the search resumes depends on the current selection.
    const auto match
        = ::findText(m_editor->toPlainText(), findText, c.selectionStart(), c.selectionEnd(), options);
    if (!match) {
        reportNotFound(caption);
        return false;
    }
    // The anchor goes to the match start and the caret to its end, selecting the match.
    c.setPosition(int(match->start));
    c.setPosition(int(match->start + match->length), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
    m_editor->ensureCursorVisible();
    // Only a match updates lastFindOptions.
    lastFindOptions = options;
    return true;
}

void FindReplace::reportNotFound(const QString &caption)
{
    QWidget *parent = m_owner;
    if (!m_showDialogs) {
        Prompts::show(parent, QMessageBox::NoIcon, translateText(QStringLiteral("Text not found!")));
        return;
    }
    QString text = translateText(QStringLiteral("Search string '%s' not found"));
    // The search text goes in after translation, and the inserted text is not scanned again, so a
    // "%s" typed into it stays as typed.
    text.replace(QLatin1String("%s"), findText);
    tell(caption, text);
}

void FindReplace::tell(const QString &caption, const QString &text)
{
    // Copied into a QPointer, so a dialog deleted while the message box runs reads as null
    // afterwards.
    const QPointer<FindDialog> asking = m_asking;
    QWidget *parent = asking && asking->isVisible() ? asking.data() : m_owner;
    Prompts::showTitled(parent, caption, QMessageBox::Information, text);
    if (asking && asking->isVisible()) {
        asking->raise();
        asking->activateWindow();
    }
}

void FindReplace::replaceOne()
{
    if (!editorAvailable())
        return;
    QTextCursor c = m_editor->textCursor();
    // Only a selection that matches is replaced; otherwise this just finds, so the first press of
    // Replace selects a match and the second replaces it.
    if (c.hasSelection() && selectionMatches(c.selectedText(), findText, options)) {
        c.insertText(replaceText);
        m_editor->setTextCursor(c);
    }
    // After a replacement the search runs on to select the next match.
    search(replaceCaption());
}

void FindReplace::replaceAll()
{
    if (!editorAvailable())
        return;
    // All matches are found in the text as it was before any change.
    const QList<TextMatch> matches = findAllMatches(m_editor->toPlainText(), findText, options);
    if (matches.isEmpty()) {
        reportNotFound(replaceCaption());
        return;
    }
    // One step of undo; from the end so that earlier places stay put.
    QTextCursor c(m_editor->document());
    c.beginEditBlock();
    // With matches of "ab" at 2 and 10 replaced by "xyz", changing 10 first keeps the offset 2
    // valid.
    for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
        c.setPosition(int(it->start));
        c.setPosition(int(it->start + it->length), QTextCursor::KeepAnchor);
        c.insertText(replaceText);
    }
    c.endEditBlock();
    QString text = translateText(QStringLiteral("%d occurence(s) of '%s' were replaced"));
    // The count first: the search text may itself hold "%d".
    text.replace(QLatin1String("%d"), QString::number(matches.size()));
    text.replace(QLatin1String("%s"), findText);
    tell(replaceCaption(), text);
}
