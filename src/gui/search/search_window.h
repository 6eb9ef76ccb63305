#pragma once

#include "core/search/note_search.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SearchHost;

// "Search all Notes": a field, the results while typing (note, line, the
// line with the match in bold), and how many locked notes were skipped.
// Searches run on a worker thread, so typing never waits; each key press
// cancels the search before it. The notes are read once, in the background
// as soon as the window opens, and let go when it closes.
class SearchWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SearchWindow(SearchHost *host, QWidget *parent = nullptr);
    ~SearchWindow() override;

    // Shows the window (a new session when it was closed) with the field
    // focused and its text selected.
    void open();
    // Notes were locked, deleted or renamed: what the session read is let
    // go (a locked note's text above all) and, when open, read again and
    // the search run again.
    void notesChanged();
    // A search runs whose results are not on screen yet.
    bool searching() const { return m_pending; }

signals:
    // A search's results are on screen (tests wait on it).
    void resultsShown();

protected:
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct SearchWindowInside;

    // A session, and the search of the field's text, when there is none.
    void resume();
    void startSession();
    void startSearch();
    void showOutcome(quint64 generation, const SearchOutcome &outcome);
    void jumpTo(QTreeWidgetItem *item);
    void endSession();

    SearchHost *m_host;
    QLineEdit *m_searchEdit;
    QCheckBox *m_exactCaseCheck;
    QTreeWidget *m_results;
    QLabel *m_statusLabel;

    std::shared_ptr<SearchSession> m_session;
    std::shared_ptr<std::atomic_bool> m_cancel;
    quint64 m_generation = 0;
    bool m_pending = false;
};
