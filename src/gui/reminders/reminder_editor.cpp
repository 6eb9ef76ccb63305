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
    m_header->text()->setText(TranslateText(QStringLiteral(
        "Create a Reminder to help you keep track of important events. A Reminder can also play a sound (See "
        "the Preferences window) or execute a file.")));
    m_header->setMinimumHeight(63);

    // The message.
    auto *message
        = new QGroupBox(QLatin1Char(' ') + TranslateStr(QStringLiteral("Message:")) + QLatin1Char(' '), this);
    Edit1 = new QLineEdit(message);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(64);
    Memo1 = new QPlainTextEdit(message);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    auto *titleLabel = new QLabel(TranslateStr(QStringLiteral("Reminder Title:")), message);
    titleLabel->setBuddy(Edit1);
    auto *textLabel = new QLabel(TranslateStr(QStringLiteral("Reminder Message:")), message);
    textLabel->setBuddy(Memo1);
    auto *m = new QVBoxLayout(message);
    m->addWidget(titleLabel);
    m->addWidget(Edit1);
    m->addWidget(textLabel);
    m->addWidget(Memo1, 1);

    // The kind and the time. A group box title takes "&" for a mnemonic, as
    // a label does: "&&" is how it shows one ampersand.
    auto *when = new QGroupBox(
        QLatin1Char(' ') + TranslateStr(QStringLiteral("Reminder Type && Time:")) + QLatin1Char(' '), this);
    RadioButton1 = new QRadioButton(TranslateStr(QStringLiteral("Once")), when);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(TranslateStr(QStringLiteral("Daily")), when);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(TranslateStr(QStringLiteral("Weekly")), when);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton1->setChecked(true);
    DateTimePicker3 = new QDateEdit(when);
    DateTimePicker3->setObjectName(QStringLiteral("DateTimePicker3"));
    DateTimePicker3->setCalendarPopup(true);
    DateTimePicker4 = new QTimeEdit(when);
    DateTimePicker4->setObjectName(QStringLiteral("DateTimePicker4"));
    DateTimePicker4->setDisplayFormat(QStringLiteral("HH:mm"));
    ComboBox1 = new QComboBox(when);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const char *name : WeekdayNames)
        ComboBox1->addItem(TranslateStr(QString::fromLatin1(name)));
    // The weekday list stands where the date picker stands.
    auto *dayOrDate = new QStackedLayout;
    dayOrDate->addWidget(DateTimePicker3);
    dayOrDate->addWidget(ComboBox1);
    auto *w = new QGridLayout(when);
    w->addWidget(RadioButton1, 0, 0);
    w->addWidget(RadioButton2, 0, 1);
    w->addWidget(RadioButton3, 0, 2);
    w->addLayout(dayOrDate, 1, 0, 1, 2);
    w->addWidget(DateTimePicker4, 1, 2);
    for (QRadioButton *r : { RadioButton1, RadioButton2, RadioButton3 })
        connect(r, &QRadioButton::toggled, this, &ReminderEditor::kindChanged);
    connect(RadioButton3, &QRadioButton::toggled, this,
        [dayOrDate](bool on) { dayOrDate->setCurrentIndex(on ? 1 : 0); });

    // The file: the group's title is its check box, which turns the file
    // buttons on and off with it.
    auto *fileGroup = new QGroupBox(TranslateStr(QStringLiteral("Execute File:")), this);
    CheckBox1 = fileGroup;
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setCheckable(true);
    Button3 = new QPushButton(QStringLiteral("..."), fileGroup);
    Button3->setObjectName(QStringLiteral("Button3"));
    BitBtn2 = new QToolButton(fileGroup);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    BitBtn2->setToolTip(TranslateText(QStringLiteral("Test")));
    auto *f = new QGridLayout(fileGroup);
    f->addWidget(Button3, 0, 0);
    f->addWidget(BitBtn2, 0, 1);
    f->setColumnStretch(0, 1);
    connect(Button3, &QPushButton::clicked, this, &ReminderEditor::chooseFile);
    connect(BitBtn2, &QToolButton::clicked, this, [this] {
        if (!m_file.isEmpty() && QFileInfo::exists(m_file) && openFile)
            openFile(m_file);
    });

    const OkCancelRow buttons = makeOkCancelRow(this);
    Button1 = buttons.ok;
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = buttons.cancel;
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &ReminderEditor::Button1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &ReminderEditor::updateOk);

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
    setFile(QString());
    CheckBox1->setChecked(false);
    kindChanged();
    updateOk();
    TranslateForm(this);
}

void ReminderEditor::prepareNew(const QString &title, const QString &text, const QDateTime &now)
{
    m_editing = false;
    setWindowTitle(m_newCaption);
    // Only typing is held to 64 characters: a note's name may be longer.
    Edit1->setMaxLength(std::max<int>(64, title.size()));
    Edit1->setText(title);
    Memo1->setPlainText(text);
    RadioButton1->setChecked(true);
    DateTimePicker3->setDate(now.date());
    DateTimePicker4->setTime(QTime(now.time().hour(), now.time().minute()));
    ComboBox1->setCurrentIndex(now.date().dayOfWeek() - 1);
    CheckBox1->setChecked(false);
    setFile(QString());
    kindChanged();
    updateOk();
}

bool ReminderEditor::prepareEdit(const ReminderRow &row)
{
    const std::optional<ReminderFields> f = reminderFields(row);
    if (!f)
        return false;
    m_editing = true;
    setWindowTitle(m_editCaption);
    Edit1->setMaxLength(std::max<int>(64, f->title.size()));
    Edit1->setText(f->title);
    Memo1->setPlainText(f->text);
    (f->kind == ReminderKind::Once           ? RadioButton1
            : f->kind == ReminderKind::Daily ? RadioButton2
                                             : RadioButton3)
        ->setChecked(true);
    if (f->kind == ReminderKind::Weekly)
        ComboBox1->setCurrentIndex(f->weekday - 1);
    if (f->date.isValid())
        DateTimePicker3->setDate(f->date);
    DateTimePicker4->setTime(f->time);
    setFile(f->file);
    CheckBox1->setChecked(!f->file.isEmpty());
    kindChanged();
    updateOk();
    return true;
}

ReminderRow ReminderEditor::row() const
{
    ReminderFields f;
    f.title = Edit1->text();
    f.kind = RadioButton1->isChecked() ? ReminderKind::Once
        : RadioButton2->isChecked()    ? ReminderKind::Daily
                                       : ReminderKind::Weekly;
    f.date = DateTimePicker3->date();
    f.weekday = ComboBox1->currentIndex() + 1;
    f.time = QTime(DateTimePicker4->time().hour(), DateTimePicker4->time().minute());
    // Checked with no file ever chosen stores none: there is nothing to open.
    f.file = CheckBox1->isChecked() ? m_file : QString();
    f.text = Memo1->toPlainText();
    const QLocale locale;
    ReminderDisplay d;
    d.typeCaption = (f.kind == ReminderKind::Once ? RadioButton1
            : f.kind == ReminderKind::Daily       ? RadioButton2
                                                  : RadioButton3)
                        ->text();
    d.dateShown = locale.toString(f.date, QLocale::ShortFormat);
    d.everyDay = TranslateStr(QStringLiteral("Every day"));
    d.weekdayName = ComboBox1->currentText();
    d.timeShown = currentTimeText(QDateTime(f.date.isValid() ? f.date : QDate(2000, 1, 1), f.time), locale);
    return makeReminderRow(f, d);
}

void ReminderEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Edit1->setFocus();
    Edit1->selectAll();
}

void ReminderEditor::kindChanged()
{
    DateTimePicker3->setEnabled(RadioButton1->isChecked());
}

void ReminderEditor::updateOk()
{
    Button1->setEnabled(reminderTitleUsable(Edit1->text()));
}

void ReminderEditor::chooseFile()
{
    const QString path = Prompts::openFileName(
        this, QString(), QFileInfo(m_file).absolutePath(), TranslateText(QStringLiteral("All files (*)")));
    if (!path.isEmpty())
        setFile(path);
}

void ReminderEditor::setFile(const QString &path)
{
    m_file = path;
    if (path.isEmpty()) {
        Button3->setText(QStringLiteral("..."));
        Button3->setToolTip(QString());
        return;
    }
    const QString shown = QDir::toNativeSeparators(path);
    const int room = std::max(40, Button3->width() - 16);
    Button3->setText(Button3->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    Button3->setToolTip(shown);
}

void ReminderEditor::Button1Click()
{
    if (!reminderTitleUsable(Edit1->text()))
        return;
    accept();
}
