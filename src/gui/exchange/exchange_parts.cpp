/*
 * Builds the widgets that the export and import dialogs share, with helpers around them.
 * makeNotesList and fillNotesList set up a three-column list whose rows all start checked, and
 * checkedNames reads back the names still checked, in list order. DataFileBox holds a path that
 * only its file dialog sets; it emits changed on every text change and chosen after a pick.
 * TransferProgress wraps a window-modal progress dialog and hands out a callback that moves its
 * bar and reports a cancel.
 */
#include "gui/exchange/exchange_parts.h"

#include "core/exchange/file_times.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

QString dataFileFilter()
{
    return translateCaption(QStringLiteral("Quillmere Datafiles")) + QStringLiteral(" (*.qmx)");
}

QTreeWidget *makeNotesList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("notesList"));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({ translateText(QStringLiteral("Tab name")),
        translateText(QStringLiteral("Locked")), translateText(QStringLiteral("Last modified")) });
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(false);
    list->setMinimumHeight(140);
    return list;
}

QString modifiedText(double oleDate)
{
    const QDateTime t = fromOleDate(oleDate);
    // When fromOleDate gives an invalid time, the column stays blank.
    if (!t.isValid())
        return QString();
    return QLocale().toString(t.date(), QLocale::ShortFormat) + QStringLiteral("  ")
        + t.time().toString(QStringLiteral("hh:mm"));
}

void fillNotesList(QTreeWidget *list, const QList<NoteRow> &rows)
{
    list->clear();
    // The translated word is looked up once for the whole list; unlocked notes get an empty cell.
    const QString yes = translateCaption(QStringLiteral("Yes"));
    for (const NoteRow &row : rows) {
        auto *item = new QTreeWidgetItem(
            list, { row.name, row.locked ? yes : QString(), modifiedText(row.modified) });
        // Rows are made checkable and start checked, so a list left untouched transfers every
        // note.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
    }
}

QStringList checkedNames(const QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // Only column 0 is read, so two rows with the same name give that name twice.
        if (item->checkState(0) == Qt::Checked)
            names << item->text(0);
    }
    return names;
}

DataFileBox::DataFileBox(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("dataFileBox"));
    m_edit = new QLineEdit(this);
    // Typed paths are not offered: the file dialog checks what it returns.
    m_edit->setReadOnly(true);
    m_browseButton = new QToolButton(this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setText(QStringLiteral("..."));
    connect(m_browseButton, &QToolButton::clicked, this, &DataFileBox::browse);
    // changed follows every change of the text, setPath from code included, while chosen follows
    // only a pick in the dialog.
    connect(m_edit, &QLineEdit::textChanged, this, &DataFileBox::changed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_edit, 1);
    row->addWidget(m_browseButton);
}

QString DataFileBox::path() const
{
    return m_edit->text();
}

void DataFileBox::setPath(const QString &path)
{
    m_edit->setText(path);
}

void DataFileBox::browse()
{
    QString start = path();
    QString file;
    // Loops until the file needs no question or its replacement is confirmed; an empty answer
    // (dialog cancelled) returns and leaves the path as it was.
    for (;;) {
        file = m_mode == Mode::Open ? Prompts::openFileName(this, m_title, start, dataFileFilter())
                                    : Prompts::saveFileName(this, m_title, start, dataFileFilter());
        if (file.isEmpty())
            return;
        // In Open mode, or for a Save name that already has a suffix, the dialog's answer is taken
        // as it is.
        if (m_mode != Mode::Save || !QFileInfo(file).suffix().isEmpty())
            break;
        // For example "notes" becomes "notes.qmx", a name the dialog itself never checked.
        file += QLatin1Char('.') + QLatin1String(kDataFileSuffix);
        // The file dialog asked about the name as typed, not this one.
        // Answered No, it comes again for another name, as if it had stayed
        // open.
        if (!QFileInfo::exists(file)
            || Prompts::confirm(this,
                translateText(QStringLiteral("%1 already exists. Do you want to replace it?"))
                    .arg(QDir::toNativeSeparators(file))))
            break;
        // The next dialog opens at the rejected name.
        start = file;
    }
    setPath(file);
    emit chosen(file);
}

// The maximum is at least 1, so a transfer of zero notes still gives the bar a valid range.
TransferProgress::TransferProgress(QWidget *parent, const QString &label, qsizetype total)
    : m_dialog(std::make_unique<QProgressDialog>(
        label, translateCaption(QStringLiteral("Cancel")), 0, int(std::max<qsizetype>(total, 1)), parent))
{
    m_dialog->setObjectName(QStringLiteral("TransferProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Quillmere"));
    m_dialog->setWindowModality(Qt::WindowModal);
    // With auto reset and auto close off, reaching the maximum neither resets nor hides the
    // dialog; it goes when this object is destroyed.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // Otherwise shown only when the transfer looks like lasting longer than this.
    m_dialog->setMinimumDuration(total >= kManyNotes ? 0 : 500);
}

TransferProgress::~TransferProgress() = default;

ExchangeProgress TransferProgress::step()
{
    // The lambda captures this, so it must not be called once the TransferProgress is gone. Its
    // second argument is ignored because the maximum is fixed at construction.
    return [this](qsizetype done, qsizetype) {
        // Shown, it also lets the Cancel button be pressed.
        m_dialog->setValue(int(done));
        return !m_dialog->wasCanceled();
    };
}
