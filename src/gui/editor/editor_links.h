#pragma once

#include "core/editor/link_spans.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class LinkHighlighter;
class NoteEditor;
class QAction;
class QMenu;

// Links in the notes editor: highlighting switched on and off,
// a left click on a link opens it, a right click opens the link menu.
class EditorLinks : public QObject
{
    Q_OBJECT
public:
    EditorLinks(NoteEditor *editor, QWidget *menuParent);

    void setOn(bool on);
    bool isOn() const { return m_on; }

    // The link under a point of the editor's viewport, with its start in
    // document positions; none when highlighting is off.
    std::optional<LinkSpan> linkAt(QPoint viewportPos) const;

    // A right click: over a link it selects the link and opens the link menu
    // (true); anywhere else it leaves the editor's own menu its turn.
    bool contextMenuAt(QPoint viewportPos, QPoint globalPos);

    void openInBrowser();
    void openInNewBrowser();
    void copyLinkLocation();

    // The text of the link last clicked or right-clicked.
    const QString &currentLink() const { return m_currentLink; }
    QMenu *linkMenu() const { return m_linkMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectLink(const LinkSpan &span);
    void collapseSelection();
    void openCurrentLink();

    NoteEditor *m_editor;
    QWidget *m_viewport; // the editor's, which the filter watches
    LinkHighlighter *m_highlighter;
    bool m_on = false;
    QString m_currentLink;
    QMenu *m_linkMenu;
    QAction *m_openAction, *m_openInNewBrowserAction, *m_copyLocationAction;
};
