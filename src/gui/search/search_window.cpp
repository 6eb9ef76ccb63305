/*
 * Runs the note search behind the "Search all Notes" window. Each edit of the field or toggle of
 * the case box starts a search of a shared SearchSession on the global thread pool, and it raises
 * the previous search's cancel flag. The worker posts its outcome back to the application's
 * thread, where showOutcome keeps it only if its generation number is still current. The rows fill
 * a three-column tree, and MatchDelegate paints their text with the match in bold. Activating a
 * row, or pressing Return in the field, passes the note, line, column and length to the host.
 * Hiding or closing the window ends the session, and open or notesChanged start a new one.
 */
#include "gui/search/search_window.h"

#include "gui/common/translate.h"
#include "gui/search/search_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column positions in the results tree. Only TextColumn is painted by MatchDelegate.
enum Column
{
    NoteColumn,
    LineColumn,
    TextColumn
};

// Per-item data read back by the delegate and by jumpTo. The match roles are stored on the text
// column, and the line and column roles on the note column.
enum Role
{
    MatchStartRole = Qt::UserRole, // in the excerpt
    MatchLengthRole,
    LineRole, // from 0
    ColumnRole, // in the note's line
};

// The line with its match in bold.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style first draws the cell's background, selection and focus with the text removed. The
    // text is then drawn in three runs: the part before the match, the match in bold, and the
    // rest. Each run starts where the previous one's width ended.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // Clamping keeps left() and mid() inside the text. For example, with 10 characters, a
        // start of 12 becomes 10 and the length becomes 0, so the whole line is drawn plain. With
        // no roles set, both values are 0 and nothing is bold.
        const qsizetype start
            = std::clamp<qsizetype>(index.data(MatchStartRole).toLongLong(), 0, text.size());
        const qsizetype length
            = std::clamp<qsizetype>(index.data(MatchLengthRole).toLongLong(), 0, text.size() - start);
        painter->save();
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Insets the text 4 pixels from the left edge and 2 from the right.
        QRect r = opt.rect.adjusted(4, 0, -2, 0);
        QFont bold = opt.font;
        bold.setBold(true);
        const QString parts[3] = { text.left(start), text.mid(start, length), text.mid(start + length) };
        for (int i = 0; i < 3 && r.width() > 0; ++i) {
            const QFont &font = i == 1 ? bold : opt.font;
            painter->setFont(font);
            const QFontMetrics fm(font);
            const QString shown = fm.elidedText(parts[i], Qt::ElideRight, r.width());
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
            r.setLeft(r.left() + fm.horizontalAdvance(shown));
            // Once a run has been elided there is no room left, so the runs after it are not
            // drawn. If the bold match ends in an ellipsis, the tail is dropped.
            if (shown != parts[i])
                break;
        }
        painter->restore();
    }
};

// Tabs and other control characters drawn as blanks, so the line stays one line.
QString shownLine(const QString &text)
{
    // Each control character becomes exactly one blank, so the length and every offset stay the
    // same. The match positions stored with the row therefore still point at the right characters.
    QString out = text;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return out;
}

} // namespace

SearchWindow::SearchWindow(SearchHost *host, QWidget *parent)
    // Above the notes window, which is topmost unless its toggle says not.
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("SearchWindow"));
    // Lets the end-to-end harness find the window.
    setWindowRole(QStringLiteral("search"));
    setWindowTitle(translateCaption(QStringLiteral("Search all Notes")));
    resize(560, 380);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setPlaceholderText(translateCaption(QStringLiteral("Search for")));
    m_searchEdit->setClearButtonEnabled(true);
    // The filter is installed on both the field and the list, so Escape closes the window from
    // either. Return and Down are handled only in the field.
    m_searchEdit->installEventFilter(this);

    m_exactCaseCheck = new QCheckBox(translateCaption(QStringLiteral("Match case")), this);
    m_exactCaseCheck->setObjectName(QStringLiteral("exactCaseCheck"));

    m_results = new QTreeWidget(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setColumnCount(3);
    m_results->setHeaderLabels({ translateCaption(QStringLiteral("Note")),
        translateCaption(QStringLiteral("Line")), translateCaption(QStringLiteral("Text")) });
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setAllColumnsShowFocus(true);
    m_results->setItemDelegateForColumn(TextColumn, new MatchDelegate(m_results));
    m_results->header()->setStretchLastSection(true);
    m_results->setColumnWidth(NoteColumn, 130);
    m_results->setColumnWidth(LineColumn, 50);
    m_results->installEventFilter(this);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_searchEdit, 1);
    top->addWidget(m_exactCaseCheck);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_statusLabel);

    // Any change of the text or of the case box starts a new search, which replaces the one still
    // running.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &SearchWindow::startSearch);
    connect(m_exactCaseCheck, &QCheckBox::toggled, this, &SearchWindow::startSearch);
    connect(m_results, &QTreeWidget::itemActivated, this, &SearchWindow::jumpTo);
}

SearchWindow::~SearchWindow()
{
    // Raises the cancel flag of any running search. A result already posted is dropped by the
    // QPointer check, because the window is gone.
    endSession();
}

void SearchWindow::open()
{
    show();
    raise();
    activateWindow();
    m_searchEdit->setFocus();
    m_searchEdit->selectAll();
    // An existing session means the window is already open, so it is only brought forward. The
    // note is saved only when a new session is about to read the notes.
    if (m_session)
        return;
    // What is on screen is what is searched.
    m_host->saveCurrentNote();
    resume();
}

void SearchWindow::resume()
{
    if (m_session)
        return;
    // With text already in the field, startSearch creates the session itself and searches at once.
    if (!m_searchEdit->text().isEmpty()) {
        startSearch();
        return;
    }
    // The notes are read while the first word is being typed: 10 MB of
    // notes take longer to read than a search of them does.
    startSession();
    // An empty search that only makes the session read the notes; its outcome is discarded. The
    // lambda holds its own copy of the shared pointer, so the session outlives an endSession that
    // happens meanwhile.
    QThreadPool::globalInstance()->start([session = m_session] { session->search(QString(), {}); });
}

void SearchWindow::startSession()
{
    // Takes the folder and the list of note names as they are at this moment. Notes added later
    // are not in it until a new session starts.
    m_session = std::make_shared<SearchSession>(m_host->notesFolder(), m_host->noteNames());
}

void SearchWindow::notesChanged()
{
    // With no session there is nothing read that could be stale.
    if (!m_session)
        return;
    endSession();
    // Cleared because the rows may name notes that were renamed, deleted or locked.
    m_results->clear();
    // Read again once the notes window has finished what it is doing (a
    // lock, say), and without saving its note: that is for it to decide.
    // Not brought to the front either: the change came from there.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            resume();
    });
}

void SearchWindow::endSession()
{
    if (m_cancel)
        m_cancel->store(true);
    // Dropping the flag pointer leaves the running worker its own copy, which is already set.
    m_cancel.reset();
    // A search still running holds its own reference; the notes go with it.
    m_session.reset();
    // Bumping the generation makes showOutcome ignore any outcome already queued. Clearing
    // m_pending makes searching() report false at once.
    ++m_generation;
    m_pending = false;
}

void SearchWindow::closeEvent(QCloseEvent *e)
{
    endSession();
    QWidget::closeEvent(e);
}

void SearchWindow::hideEvent(QHideEvent *e)
{
    endSession();
    QWidget::hideEvent(e);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Escape closes from the field or the list, and the key is consumed either way.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == m_searchEdit) {
            // Return jumps to the current row, or to the first row when none is current. It is
            // consumed even when there are no rows.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                QTreeWidgetItem *item
                    = m_results->currentItem() ? m_results->currentItem() : m_results->topLevelItem(0);
                if (item)
                    jumpTo(item);
                return true;
            }
            // Down hands the focus to the list and selects the first row if none is current. With
            // no rows, the field keeps the key.
            if (key->key() == Qt::Key_Down && m_results->topLevelItemCount() > 0) {
                m_results->setFocus();
                if (!m_results->currentItem())
                    m_results->setCurrentItem(m_results->topLevelItem(0));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchWindow::startSearch()
{
    // Only the previous search's flag is raised. The new search gets a fresh flag below, so it is
    // not cancelled by the old one.
    if (m_cancel)
        m_cancel->store(true);
    // Taken before the empty-query check, so an outcome still arriving for older text is dropped
    // after the field is cleared.
    const quint64 generation = ++m_generation;
    const QString query = m_searchEdit->text();
    m_pending = false;
    if (query.isEmpty()) {
        m_results->clear();
        m_statusLabel->clear();
        // Emitted right away, so a test waiting on the signal also returns for an empty field.
        emit resultsShown();
        return;
    }
    if (!m_session)
        startSession();
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_pending = true;
    SearchOptions options;
    options.exactCase = m_exactCaseCheck->isChecked();
    // The queued lambda runs on the application object's thread. By then the window may be
    // destroyed, and the QPointer becomes null in that case.
    QPointer<SearchWindow> self(this);
    QThreadPool::globalInstance()->start(
        [self, session = m_session, cancel = m_cancel, query, options, generation] {
            SearchOutcome outcome = session->search(query, options, cancel.get());
            // A cancelled search posts nothing; the search that replaced it posts its own outcome.
            if (outcome.cancelled)
                return;
            QMetaObject::invokeMethod(
                qApp,
                [self, generation, outcome = std::move(outcome)] {
                    if (self)
                        self->showOutcome(generation, outcome);
                },
                Qt::QueuedConnection);
        });
}

void SearchWindow::showOutcome(quint64 generation, const SearchOutcome &outcome)
{
    // m_results of a search overtaken by a later key press are dropped.
    if (generation != m_generation)
        return;
    m_pending = false;
    // Repainting is paused while the rows are replaced, and all the rows are added in one call.
    m_results->setUpdatesEnabled(false);
    m_results->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(outcome.hits.size());
    for (const SearchHit &hit : outcome.hits) {
        auto *item = new QTreeWidgetItem;
        item->setText(NoteColumn, hit.note);
        // Lines are stored counting from 0 and shown counting from 1.
        item->setText(LineColumn, QString::number(hit.line + 1));
        QString excerpt = shownLine(hit.excerpt);
        // An excerpt that does not start at the line's start gets a leading ellipsis. The match
        // start then shifts one to the right: with start 40 and excerptStart 30, the bold run
        // begins at index 11 of the shown text.
        if (hit.excerptStart > 0)
            excerpt.prepend(QChar(0x2026));
        item->setText(TextColumn, excerpt);
        item->setToolTip(TextColumn, excerpt);
        item->setData(
            TextColumn, MatchStartRole, hit.start - hit.excerptStart + (hit.excerptStart > 0 ? 1 : 0));
        item->setData(TextColumn, MatchLengthRole, hit.length);
        item->setData(NoteColumn, LineRole, hit.line);
        // The column handed to the host is hit.lineOffset plus hit.start.
        item->setData(NoteColumn, ColumnRole, qlonglong(hit.lineOffset + hit.start));
        item->setData(LineColumn, Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
        items.append(item);
    }
    m_results->addTopLevelItems(items);
    // The first row becomes current, so Return in the field opens it.
    if (!items.isEmpty())
        m_results->setCurrentItem(items.first());
    m_results->setUpdatesEnabled(true);

    // One count message is chosen: no matches, truncated, or the full count. The locked and
    // unreadable notes are then added, and all parts are joined by single spaces.
    QStringList status;
    if (outcome.hits.isEmpty())
        status << translateCaption(QStringLiteral("No Note contains this text."));
    else if (outcome.truncated)
        status
            << translateCaption(QStringLiteral("The first %1 matches are shown.")).arg(outcome.hits.size());
    else
        status << translateCaption(QStringLiteral("%1 matches.")).arg(outcome.hits.size());
    if (outcome.lockedSkipped > 0)
        status
            << translateCaption(QStringLiteral("Locked Notes not searched: %1.")).arg(outcome.lockedSkipped);
    if (!outcome.unreadable.isEmpty())
        status << translateCaption(QStringLiteral("Notes that could not be read: %1."))
                      .arg(outcome.unreadable.join(QStringLiteral(", ")));
    m_statusLabel->setText(status.join(QLatin1Char(' ')));
    emit resultsShown();
}

void SearchWindow::jumpTo(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The note name comes from the cell text and the position from the stored roles. The length is
    // read from the text column, where it was stored.
    m_host->showNoteAt(item->text(NoteColumn), item->data(NoteColumn, LineRole).toInt(),
        int(item->data(NoteColumn, ColumnRole).toLongLong()),
        int(item->data(TextColumn, MatchLengthRole).toLongLong()));
}
