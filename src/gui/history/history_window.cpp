/*
 * Lists the kept versions of one note with a read-only preview and hands a chosen version's text
 * to the HistoryHost to restore. showNote sets the note, and refresh rereads its versions from the
 * host's notes folder through NoteHistory, keeping the selection where it can. showPreview follows
 * the current row, and restoreSelected reads the file again before handing it over. m_versions and
 * the list's top-level items match row for row, so a row index picks its version directly.
 */
#include "gui/history/history_window.h"

#include "core/io/file_messages.h"
#include "core/notes/note_text.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/history/history_host.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(HistoryHost *host, QWidget *parent)
    // Above the notes window, which is topmost unless its toggle says not.
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    // Lets the end-to-end harness find the window.
    setWindowRole(QStringLiteral("history"));
    resize(620, 400);

    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));

    m_versionList = new QTreeWidget(this);
    m_versionList->setObjectName(QStringLiteral("versionList"));
    m_versionList->setColumnCount(2);
    m_versionList->setHeaderLabels(
        { translateCaption(QStringLiteral("Saved")), translateCaption(QStringLiteral("Size")) });
    m_versionList->setRootIsDecorated(false);
    m_versionList->setAllColumnsShowFocus(true);
    // The time column takes the spare width, and the size column is only as wide as its text.
    m_versionList->header()->setStretchLastSection(false);
    m_versionList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_versionList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Escape is caught both in the list and in the window itself, so it closes the window from
    // either; see eventFilter.
    m_versionList->installEventFilter(this);
    installEventFilter(this);

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    m_restoreButton = new QPushButton(translateCaption(QStringLiteral("Restore")), this);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    m_closeButton = new QPushButton(translateCaption(QStringLiteral("Close")), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));

    auto *split = new QSplitter(this);
    split->addWidget(m_versionList);
    split->addWidget(m_preview);
    split->setStretchFactor(1, 1);
    split->setSizes({ 220, 400 });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_noteLabel);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // Moving the selection updates the preview, and activating a row (by click or double-click, as
    // the platform has it, or by Enter) restores it as Restore does.
    connect(m_versionList, &QTreeWidget::currentItemChanged, this, &HistoryWindow::showPreview);
    connect(m_versionList, &QTreeWidget::itemActivated, this, &HistoryWindow::restoreSelected);
    connect(m_restoreButton, &QPushButton::clicked, this, &HistoryWindow::restoreSelected);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void HistoryWindow::showNote(const QString &name)
{
    m_name = name;
    refresh();
}

void HistoryWindow::refresh()
{
    setWindowTitle(translateCaption(QStringLiteral("Note History")) + QStringLiteral(" - ") + m_name);
    // The version selected stays selected while newer ones come in front
    // of it (a save, a restore); when it is gone, the row it was in.
    const int keepRow
        = m_versionList->currentItem() ? m_versionList->indexOfTopLevelItem(m_versionList->currentItem()) : 0;
    // Both are taken from the old list before m_versions is replaced; an out-of-range row gives an
    // empty path, which matches nothing.
    const QString keepPath
        = keepRow >= 0 && keepRow < m_versions.size() ? m_versions[keepRow].path : QString();
    m_versions
        = m_name.isEmpty() ? QList<NoteVersion>() : NoteHistory(m_host->notesFolder()).versions(m_name);
    m_versionList->clear();
    const QLocale locale;
    // Example: row 2 is selected and a save puts one newer version in front. Its path is now at
    // row 3, so row 3 is selected. If that file has gone and only two versions remain, row 2 is
    // clamped to row 1 below.
    int selectRow = keepRow;
    for (const NoteVersion &v : m_versions) {
        if (!keepPath.isEmpty() && v.path == keepPath)
            selectRow = m_versionList->topLevelItemCount();
        auto *item = new QTreeWidgetItem(m_versionList);
        // When the text was saved; the name's time is when it was replaced.
        const QDateTime saved = v.written.isValid() ? v.written : v.time;
        // Local time in the locale's short format; the size is in traditional units (1024 bytes to
        // the kilobyte) with one decimal.
        item->setText(0, locale.toString(saved.toLocalTime(), QLocale::ShortFormat));
        item->setText(1, locale.formattedDataSize(v.size, 1, QLocale::DataSizeTraditionalFormat));
        item->setData(1, Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
    }
    m_noteLabel->setText(m_versions.isEmpty()
            ? translateCaption(QStringLiteral("No earlier text of this Note has been kept yet."))
            : translateCaption(QStringLiteral("Earlier texts of %1:")).arg(m_name));
    if (!m_versions.isEmpty())
        m_versionList->setCurrentItem(
            m_versionList->topLevelItem(std::clamp(selectRow, 0, int(m_versions.size()) - 1)));
    // Called directly so that the preview and the Restore button match the list even when it is
    // empty.
    showPreview();
}

void HistoryWindow::noteRenamed(const QString &oldName, const QString &newName)
{
    if (oldName == m_name)
        showNote(newName);
}

void HistoryWindow::noteGone(const QString &name)
{
    if (name == m_name)
        showNote(QString());
}

void HistoryWindow::showPreview()
{
    const int row = m_versionList->currentItem()
        ? m_versionList->indexOfTopLevelItem(m_versionList->currentItem())
        : -1;
    m_restoreButton->setEnabled(row >= 0);
    if (row < 0 || row >= m_versions.size()) {
        m_preview->clear();
        return;
    }
    // The file is read each time the selection moves; a file that cannot be read shows the
    // read-failure message in place of text.
    const auto text = readNoteTextFile(m_versions[row].path);
    m_preview->setPlainText(text ? *text : unableToReadText(m_versions[row].path));
}

void HistoryWindow::restoreSelected()
{
    const int row = m_versionList->currentItem()
        ? m_versionList->indexOfTopLevelItem(m_versionList->currentItem())
        : -1;
    if (row < 0 || row >= m_versions.size())
        return;
    // Read again now: the file may have gone since the list was made.
    const auto text = readNoteTextFile(m_versions[row].path);
    if (!text) {
        Prompts::error(this, unableToReadText(m_versions[row].path));
        // The list is reread so that a version whose file has gone drops out.
        refresh();
        return;
    }
    // On success the list is reread and the replaced text appears as a new version. On refusal the
    // host has already said why, so the list stays as it is.
    if (m_host->restoreNoteText(m_name, *text))
        refresh();
}

bool HistoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Escape is consumed and closes the window; every other event goes on as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
