/*
 * The dialog in which a reminder is made or changed. The constructor builds the message,
 * kind-and-time and file groups once, and the same widgets are reused for every run. A caller
 * fills them with prepareNew or prepareEdit, runs the dialog, and after acceptance reads row(),
 * which turns the widgets back into a ReminderRow through ReminderFields and makeReminderRow, with
 * the captions and formats shown. kindChanged, updateOk and setFile keep the date picker, the OK
 * button and the file button in step with the widgets they depend on. m_file holds the chosen path
 * apart from the button's shortened text.
 */
#include "gui/reminders/reminder_editor.h"

#include "core/editor/date_stamp.h"
#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order matters: index i is weekday i+1 with Monday as 1, the numbering of QDate::dayOfWeek,
// which prepareNew (dayOfWeek()-1), prepareEdit (weekday-1) and row() (currentIndex()+1) all rely
// on; a Wednesday, 3, selects index 2.
const char *const WeekdayNames[]
    = { "Mondays", "Tuesdays", "Wednesdays", "Thursdays", "Fridays", "Saturdays", "Sundays" };

} // namespace

ReminderEditor::ReminderEditor(const QString &newCaption, const QString &editCaption, QWidget *parent)
    : QDialog(parent)
    , m_newCaption(newCaption)
    , m_editCaption(editCaption)
{
    setObjectName(QStringLiteral("ReminderEditor"));
    setWindowFlags(fixedDialogFlags());
    m_header = new DialogHeader(QStyle::SP_MessageBoxInformation, this);
    m_header->text()->setText(translateText(QStringLiteral(
        "Create a Reminder to help you keep track of important events. A Reminder can also play a sound (See "
        "the Preferences window) or execute a file.")));
    m_header->setMinimumHeight(63);

    // The message.
    auto *message = new QGroupBox(
        QLatin1Char(' ') + translateCaption(QStringLiteral("Message:")) + QLatin1Char(' '), this);
    m_titleEdit = new QLineEdit(message);
    m_titleEdit->setObjectName(QStringLiteral("titleEdit"));
    // This is only the typing limit; prepareNew and prepareEdit raise it before setting a longer
    // title.
    m_titleEdit->setMaxLength(64);
    m_messageEdit = new QPlainTextEdit(message);
    m_messageEdit->setObjectName(QStringLiteral("messageEdit"));
    m_messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_messageEdit->setTabChangesFocus(true);
    auto *titleLabel = new QLabel(translateCaption(QStringLiteral("Reminder Title:")), message);
    titleLabel->setBuddy(m_titleEdit);
    auto *textLabel = new QLabel(translateCaption(QStringLiteral("Reminder Message:")), message);
    textLabel->setBuddy(m_messageEdit);
    auto *m = new QVBoxLayout(message);
    m->addWidget(titleLabel);
    m->addWidget(m_titleEdit);
    m->addWidget(textLabel);
    m->addWidget(m_messageEdit, 1);

    // The kind and the time. A group box title takes "&" for a mnemonic, as
    // a label does: "&&" is how it shows one ampersand.
    auto *when = new QGroupBox(
        QLatin1Char(' ') + translateCaption(QStringLiteral("Reminder Type && Time:")) + QLatin1Char(' '),
        this);
    m_onceRadio = new QRadioButton(translateCaption(QStringLiteral("Once")), when);
    m_onceRadio->setObjectName(QStringLiteral("onceRadio"));
    m_dailyRadio = new QRadioButton(translateCaption(QStringLiteral("Daily")), when);
    m_dailyRadio->setObjectName(QStringLiteral("dailyRadio"));
    m_weeklyRadio = new QRadioButton(translateCaption(QStringLiteral("Weekly")), when);
    m_weeklyRadio->setObjectName(QStringLiteral("weeklyRadio"));
    m_onceRadio->setChecked(true);
    m_dateEdit = new QDateEdit(when);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setCalendarPopup(true);
    m_timeEdit = new QTimeEdit(when);
    m_timeEdit->setObjectName(QStringLiteral("timeEdit"));
    // Seconds are not shown, and prepareNew and row() drop them too, so a reminder time is always
    // whole minutes.
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_weekdayCombo = new QComboBox(when);
    m_weekdayCombo->setObjectName(QStringLiteral("weekdayCombo"));
    // The names go in translated, and row() reads the weekday name for the list back from the
    // combo's current text.
    for (const char *name : WeekdayNames)
        m_weekdayCombo->addItem(translateCaption(QString::fromLatin1(name)));
    // The weekday list stands where the date picker stands.
    auto *dayOrDate = new QStackedLayout;
    dayOrDate->addWidget(m_dateEdit);
    dayOrDate->addWidget(m_weekdayCombo);
    auto *w = new QGridLayout(when);
    w->addWidget(m_onceRadio, 0, 0);
    w->addWidget(m_dailyRadio, 0, 1);
    w->addWidget(m_weeklyRadio, 0, 2);
    w->addLayout(dayOrDate, 1, 0, 1, 2);
    w->addWidget(m_timeEdit, 1, 2);
    for (QRadioButton *r : { m_onceRadio, m_dailyRadio, m_weeklyRadio })
        connect(r, &QRadioButton::toggled, this, &ReminderEditor::kindChanged);
    // Index 1 is the weekday combo, added second; Once and Daily bring the date picker back, and
    // kindChanged disables it for Daily.
    connect(m_weeklyRadio, &QRadioButton::toggled, this,
        [dayOrDate](bool on) { dayOrDate->setCurrentIndex(on ? 1 : 0); });

    // The file: the group's title is its check box, which turns the file
    // buttons on and off with it.
    auto *fileGroup = new QGroupBox(translateCaption(QStringLiteral("Execute File:")), this);
    m_executeFileGroup = fileGroup;
    m_executeFileGroup->setObjectName(QStringLiteral("executeFileGroup"));
    m_executeFileGroup->setCheckable(true);
    m_chooseFileButton = new QPushButton(QStringLiteral("..."), fileGroup);
    m_chooseFileButton->setObjectName(QStringLiteral("chooseFileButton"));
    m_testFileButton = new QToolButton(fileGroup);
    m_testFileButton->setObjectName(QStringLiteral("testFileButton"));
    m_testFileButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_testFileButton->setToolTip(translateText(QStringLiteral("Test")));
    auto *f = new QGridLayout(fileGroup);
    f->addWidget(m_chooseFileButton, 0, 0);
    f->addWidget(m_testFileButton, 0, 1);
    f->setColumnStretch(0, 1);
    connect(m_chooseFileButton, &QPushButton::clicked, this, &ReminderEditor::chooseFile);
    connect(m_testFileButton, &QToolButton::clicked, this, [this] {
        // The test opens only a path that exists now; a missing file or an unset openFile does
        // nothing and reports nothing.
        if (!m_file.isEmpty() && QFileInfo::exists(m_file) && openFile)
            openFile(m_file);
    });

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // OK goes through acceptReminder, which checks the title again rather than accepting straight
    // away.
    connect(m_okButton, &QPushButton::clicked, this, &ReminderEditor::acceptReminder);
    connect(m_titleEdit, &QLineEdit::textChanged, this, &ReminderEditor::updateOk);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addWidget(message, 1);
    body->addWidget(when);
    body->addWidget(fileGroup);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_header);
    outer->addLayout(body, 1);
    resize(380, 470);
    // The starting state: no file, the file group unchecked, the date enabled for Once, and OK
    // enabled only if an empty title passes reminderTitleUsable.
    setFile(QString());
    m_executeFileGroup->setChecked(false);
    kindChanged();
    updateOk();
    translateWindow(this);
}

void ReminderEditor::prepareNew(const QString &title, const QString &text, const QDateTime &now)
{
    m_editing = false;
    setWindowTitle(m_newCaption);
    // Only typing is held to 64 characters: a note's name may be longer.
    m_titleEdit->setMaxLength(std::max<int>(64, title.size()));
    m_titleEdit->setText(title);
    m_messageEdit->setPlainText(text);
    m_onceRadio->setChecked(true);
    m_dateEdit->setDate(now.date());
    // Seconds are dropped: 14:05:37 becomes 14:05.
    m_timeEdit->setTime(QTime(now.time().hour(), now.time().minute()));
    // Today's weekday is preselected even for Once, so switching to Weekly starts on today.
    m_weekdayCombo->setCurrentIndex(now.date().dayOfWeek() - 1);
    m_executeFileGroup->setChecked(false);
    setFile(QString());
    kindChanged();
    updateOk();
}

bool ReminderEditor::prepareEdit(const ReminderRow &row)
{
    // An empty result means the stored schedule does not read; the widgets are then left as the
    // last prepare set them.
    const std::optional<ReminderFields> f = reminderFields(row);
    if (!f)
        return false;
    m_editing = true;
    setWindowTitle(m_editCaption);
    m_titleEdit->setMaxLength(std::max<int>(64, f->title.size()));
    m_titleEdit->setText(f->title);
    m_messageEdit->setPlainText(f->text);
    (f->kind == ReminderKind::Once           ? m_onceRadio
            : f->kind == ReminderKind::Daily ? m_dailyRadio
                                             : m_weeklyRadio)
        ->setChecked(true);
    // For Once and Daily the combo keeps whatever it showed before.
    if (f->kind == ReminderKind::Weekly)
        m_weekdayCombo->setCurrentIndex(f->weekday - 1);
    // Rows without a valid date leave the picker at its previous date.
    if (f->date.isValid())
        m_dateEdit->setDate(f->date);
    m_timeEdit->setTime(f->time);
    setFile(f->file);
    // The group is checked exactly when the row has a file.
    m_executeFileGroup->setChecked(!f->file.isEmpty());
    kindChanged();
    updateOk();
    return true;
}

ReminderRow ReminderEditor::row() const
{
    ReminderFields f;
    f.title = m_titleEdit->text();
    // The three buttons are exclusive within one group box; if neither Once nor Daily is checked,
    // the kind reads as Weekly.
    f.kind = m_onceRadio->isChecked() ? ReminderKind::Once
        : m_dailyRadio->isChecked()   ? ReminderKind::Daily
                                      : ReminderKind::Weekly;
    // The date and the weekday are both taken from the widgets whatever the kind is.
    f.date = m_dateEdit->date();
    f.weekday = m_weekdayCombo->currentIndex() + 1;
    f.time = QTime(m_timeEdit->time().hour(), m_timeEdit->time().minute());
    // Checked with no file ever chosen stores none: there is nothing to open.
    f.file = m_executeFileGroup->isChecked() ? m_file : QString();
    f.text = m_messageEdit->toPlainText();
    const QLocale locale;
    ReminderDisplay d;
    // The type caption is the checked button's own translated text, so the list shows the kind in
    // the user's language.
    d.typeCaption = (f.kind == ReminderKind::Once ? m_onceRadio
            : f.kind == ReminderKind::Daily       ? m_dailyRadio
                                                  : m_weeklyRadio)
                        ->text();
    d.dateShown = locale.toString(f.date, QLocale::ShortFormat);
    d.everyDay = translateCaption(QStringLiteral("Every day"));
    d.weekdayName = m_weekdayCombo->currentText();
    // QDateTime needs a date, so a fixed day is used when f.date is invalid, as it is for kinds
    // without a date.
    d.timeShown = currentTimeText(QDateTime(f.date.isValid() ? f.date : QDate(2000, 1, 1), f.time), locale);
    return makeReminderRow(f, d);
}

void ReminderEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Every showing puts the focus on the title and selects it, so typing replaces a prepared
    // title.
    m_titleEdit->setFocus();
    m_titleEdit->selectAll();
}

void ReminderEditor::kindChanged()
{
    m_dateEdit->setEnabled(m_onceRadio->isChecked());
}

void ReminderEditor::updateOk()
{
    m_okButton->setEnabled(reminderTitleUsable(m_titleEdit->text()));
}

void ReminderEditor::chooseFile()
{
    const QString path = Prompts::openFileName(
        this, QString(), QFileInfo(m_file).absolutePath(), translateText(QStringLiteral("All files (*)")));
    // A cancelled file dialog returns an empty path, which keeps the current file.
    if (!path.isEmpty())
        setFile(path);
}

void ReminderEditor::setFile(const QString &path)
{
    m_file = path;
    if (path.isEmpty()) {
        m_chooseFileButton->setText(QStringLiteral("..."));
        m_chooseFileButton->setToolTip(QString());
        return;
    }
    const QString shown = QDir::toNativeSeparators(path);
    // The text gets the button's width less 16 pixels, but never under 40, since before layout the
    // button can be narrow; a 200-pixel button leaves 184 pixels, and a longer path loses its
    // middle to an ellipsis.
    const int room = std::max(40, m_chooseFileButton->width() - 16);
    m_chooseFileButton->setText(m_chooseFileButton->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    // The tooltip keeps the whole native path, since the text may be shortened.
    m_chooseFileButton->setToolTip(shown);
}

void ReminderEditor::acceptReminder()
{
    // The title is checked again so that the dialog is never accepted with a title
    // reminderTitleUsable rejects.
    if (!reminderTitleUsable(m_titleEdit->text()))
        return;
    accept();
}
