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

    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));

    Versions = new QTreeWidget(this);
    Versions->setObjectName(QStringLiteral("Versions"));
    Versions->setColumnCount(2);
    Versions->setHeaderLabels(
        { TranslateStr(QStringLiteral("Saved")), TranslateStr(QStringLiteral("Size")) });
    Versions->setRootIsDecorated(false);
    Versions->setAllColumnsShowFocus(true);
    Versions->header()->setStretchLastSection(false);
    Versions->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Versions->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Versions->installEventFilter(this);
    installEventFilter(this);

    Preview = new QPlainTextEdit(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setReadOnly(true);
    Preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    RestoreButton = new QPushButton(TranslateStr(QStringLiteral("Restore")), this);
    RestoreButton->setObjectName(QStringLiteral("RestoreButton"));
    CloseButton = new QPushButton(TranslateStr(QStringLiteral("Close")), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto *split = new QSplitter(this);
    split->addWidget(Versions);
    split->addWidget(Preview);
    split->setStretchFactor(1, 1);
    split->setSizes({ 220, 400 });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NoteLabel);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(Versions, &QTreeWidget::currentItemChanged, this, &HistoryWindow::showPreview);
    connect(Versions, &QTreeWidget::itemActivated, this, &HistoryWindow::RestoreClick);
    connect(RestoreButton, &QPushButton::clicked, this, &HistoryWindow::RestoreClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void HistoryWindow::showNote(const QString &name)
{
    m_name = name;
    refresh();
}

void HistoryWindow::refresh()
{
    setWindowTitle(TranslateStr(QStringLiteral("Note History")) + QStringLiteral(" - ") + m_name);
    // The version selected stays selected while newer ones come in front
    // of it (a save, a restore); when it is gone, the row it was in.
    const int keepRow = Versions->currentItem() ? Versions->indexOfTopLevelItem(Versions->currentItem()) : 0;
    const QString keepPath
        = keepRow >= 0 && keepRow < m_versions.size() ? m_versions[keepRow].path : QString();
    m_versions
        = m_name.isEmpty() ? QList<NoteVersion>() : NoteHistory(m_host->notesFolder()).versions(m_name);
    Versions->clear();
    const QLocale locale;
    int selectRow = keepRow;
    for (const NoteVersion &v : m_versions) {
        if (!keepPath.isEmpty() && v.path == keepPath)
            selectRow = Versions->topLevelItemCount();
        auto *item = new QTreeWidgetItem(Versions);
        // When the text was saved; the name's time is when it was replaced.
        const QDateTime saved = v.written.isValid() ? v.written : v.time;
        item->setText(0, locale.toString(saved.toLocalTime(), QLocale::ShortFormat));
        item->setText(1, locale.formattedDataSize(v.size, 1, QLocale::DataSizeTraditionalFormat));
        item->setData(1, Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
    }
    NoteLabel->setText(m_versions.isEmpty()
            ? TranslateStr(QStringLiteral("No earlier text of this Note has been kept yet."))
            : TranslateStr(QStringLiteral("Earlier texts of %1:")).arg(m_name));
    if (!m_versions.isEmpty())
        Versions->setCurrentItem(
            Versions->topLevelItem(std::clamp(selectRow, 0, int(m_versions.size()) - 1)));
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
    const int row = Versions->currentItem() ? Versions->indexOfTopLevelItem(Versions->currentItem()) : -1;
    RestoreButton->setEnabled(row >= 0);
    if (row < 0 || row >= m_versions.size()) {
        Preview->clear();
        return;
    }
    const auto text = readNoteTextFile(m_versions[row].path);
    Preview->setPlainText(text ? *text : unableToReadText(m_versions[row].path));
}

void HistoryWindow::RestoreClick()
{
    const int row = Versions->currentItem() ? Versions->indexOfTopLevelItem(Versions->currentItem()) : -1;
    if (row < 0 || row >= m_versions.size())
        return;
    // Read again now: the file may have gone since the list was made.
    const auto text = readNoteTextFile(m_versions[row].path);
    if (!text) {
        Prompts::error(this, unableToReadText(m_versions[row].path));
        refresh();
        return;
    }
    if (m_host->restoreNoteText(m_name, *text))
        refresh();
}

bool HistoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
