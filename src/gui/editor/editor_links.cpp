#include "gui/editor/editor_links.h"

#include "gui/common/translate.h"
#include "gui/editor/link_highlighter.h"
#include "gui/editor/link_opener.h"
#include "gui/editor/note_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>

EditorLinks::EditorLinks(NoteEditor *editor, QWidget *menuParent)
    : QObject(editor)
    , m_editor(editor)
    , m_viewport(editor->viewport())
    , m_highlighter(new LinkHighlighter(this))
{
    m_highlighter->setLinkColour(editor->palette().color(QPalette::Link));
    m_viewport->installEventFilter(this);

    m_linkMenu = new QMenu(menuParent);
    m_linkMenu->setObjectName(QStringLiteral("linkMenu"));
    m_openAction = m_linkMenu->addAction(translateCaption(QStringLiteral("Open in Browser")));
    m_openInNewBrowserAction
        = m_linkMenu->addAction(translateCaption(QStringLiteral("Open in a New Browser")));
    m_linkMenu->addSeparator();
    m_copyLocationAction = m_linkMenu->addAction(translateCaption(QStringLiteral("Copy Link Location")));
    connect(m_openAction, &QAction::triggered, this, &EditorLinks::openInBrowser);
    connect(m_openInNewBrowserAction, &QAction::triggered, this, &EditorLinks::openInNewBrowser);
    connect(m_copyLocationAction, &QAction::triggered, this, &EditorLinks::copyLinkLocation);
}

void EditorLinks::setOn(bool on)
{
    m_on = on;
    m_editor->viewport()->setMouseTracking(on);
    if (!on) {
        // Taking the highlighter off the document removes every link look
        // at once; word wrap and the text are untouched.
        m_highlighter->setDocument(nullptr);
        m_editor->viewport()->setCursor(Qt::IBeamCursor);
        return;
    }
    // At once, for the text already there (the highlighter would otherwise
    // wait for the event loop).
    if (m_highlighter->document() != m_editor->document())
        m_highlighter->setDocument(m_editor->document());
    m_highlighter->rehighlight();
}

std::optional<LinkSpan> EditorLinks::linkAt(QPoint viewportPos) const
{
    if (!m_on)
        return std::nullopt;
    const QTextCursor cursor = m_editor->cursorForPosition(viewportPos);
    const QRect caret = m_editor->cursorRect(cursor);
    if (viewportPos.y() < caret.top() || viewportPos.y() > caret.bottom())
        return std::nullopt;
    // The nearest caret position lies after the character under the point
    // when the point is left of it.
    const qsizetype index = cursor.positionInBlock() - (viewportPos.x() < caret.x() ? 1 : 0);
    const QTextBlock block = cursor.block();
    for (LinkSpan span : findLinkSpans(block.text())) {
        if (index >= span.start && index < span.start + span.length) {
            span.start += block.position();
            return span;
        }
    }
    return std::nullopt;
}

void EditorLinks::selectLink(const LinkSpan &span)
{
    QTextCursor c = m_editor->textCursor();
    c.setPosition(int(span.start));
    c.setPosition(int(span.start + span.length), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
    m_currentLink = c.selectedText();
}

void EditorLinks::collapseSelection()
{
    QTextCursor c = m_editor->textCursor();
    c.setPosition(c.selectionStart());
    m_editor->setTextCursor(c);
    m_editor->viewport()->update();
}

void EditorLinks::openCurrentLink()
{
    openLink(linkTarget(m_currentLink), m_editor->window());
}

bool EditorLinks::contextMenuAt(QPoint viewportPos, QPoint globalPos)
{
    const auto span = linkAt(viewportPos);
    if (!span)
        return false;
    // The link stays selected while its menu is open.
    selectLink(*span);
    m_linkMenu->popup(globalPos);
    return true;
}

void EditorLinks::openInBrowser()
{
    openCurrentLink();
    collapseSelection();
}

void EditorLinks::openInNewBrowser()
{
    // The system's opener decides the window; a held Shift key reaches no
    // browser started through it, so both items open the same way.
    openCurrentLink();
    collapseSelection();
}

void EditorLinks::copyLinkLocation()
{
    QApplication::clipboard()->setText(m_editor->textCursor().selectedText());
    collapseSelection();
}

bool EditorLinks::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is compared as a pointer: while the editor is torn down it
    // still sends events (hide, leave) after its editor part is gone, and no
    // call on the editor may happen then. Only mouse events use it, and a
    // widget being destroyed gets none.
    if (watched != m_viewport || !m_on)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        const auto span = linkAt(me->position().toPoint());
        if (!span)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            selectLink(*span);
            openCurrentLink();
            collapseSelection();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->buttons() == Qt::NoButton)
            m_viewport->setCursor(
                linkAt(me->position().toPoint()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return false;
    }
    default:
        return false;
    }
}
