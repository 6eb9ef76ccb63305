#include "gui/capture/capture_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/translate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CaptureDialog::CaptureDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureDialog"));
    // The end-to-end harness finds the window by this role.
    setWindowRole(QStringLiteral("capture"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(TranslateText(QStringLiteral("Clipboard Capture")));

    auto *header = new DialogHeader(QStyle::SP_DialogSaveButton, this);
    header->text()->setText(TranslateText(
        QStringLiteral("Some text has been copied to the Clipboard, and Quillmere can add it to "
                       "a existing or a new Note.")));
    header->setMinimumSize(340, 63);
    Label1 = header->text();

    const auto radio = [this](const char *name, const char *text) {
        auto *r = new QRadioButton(TranslateStr(QString::fromLatin1(text)), this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    RadioButton1 = radio("RadioButton1", "Add captured text to this Note:");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    RadioButton3 = radio("RadioButton3", "Add to the Note");
    RadioButton2 = radio("RadioButton2", "Insert at the beginning of the Note");
    RadioButton4 = radio("RadioButton4", "Add captured text to a new Note:");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    m_where = new QButtonGroup(this);
    m_where->addButton(RadioButton1);
    m_where->addButton(RadioButton4);
    m_place = new QButtonGroup(this);
    m_place->addButton(RadioButton3);
    m_place->addButton(RadioButton2);
    connect(RadioButton1, &QRadioButton::toggled, this, &CaptureDialog::choiceChanged);
    connect(RadioButton4, &QRadioButton::toggled, this, &CaptureDialog::choiceChanged);

    const OkCancelRow buttons = makeOkCancelRow(this);
    ButtonOK = buttons.ok;
    Button2 = buttons.cancel;
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(ButtonOK, &QPushButton::clicked, this, &CaptureDialog::ButtonOKClick);

    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 18);
    grid->addWidget(RadioButton1, 0, 0, 1, 2);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(RadioButton3, 2, 1);
    grid->addWidget(RadioButton2, 3, 1);
    grid->addWidget(RadioButton4, 4, 0, 1, 2);
    grid->addWidget(Edit1, 5, 1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addLayout(grid);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addLayout(body, 1);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    TranslateForm(this);
}

void CaptureDialog::Ask(const QStringList &targets, const CaptureChoices &remembered)
{
    RadioButton1->setChecked(true);
    if (remembered.CreateNew)
        RadioButton4->setChecked(true);
    RadioButton3->setChecked(true);
    if (remembered.InsertText)
        RadioButton2->setChecked(true);
    ComboBox1->clear();
    ComboBox1->addItems(targets);
    if (targets.isEmpty()) {
        RadioButton4->setChecked(true);
        RadioButton1->setEnabled(false);
    } else {
        RadioButton1->setEnabled(true);
        const int at = int(targets.indexOf(remembered.Note));
        ComboBox1->setCurrentIndex(at >= 0 ? at : 0);
    }
    choiceChanged();
}

void CaptureDialog::setNewName(const QString &name)
{
    Edit1->setText(name);
}

CaptureChoices CaptureDialog::choices() const
{
    CaptureChoices c;
    c.CreateNew = RadioButton4->isChecked();
    c.InsertText = RadioButton2->isChecked();
    c.Note = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    return c;
}

QString CaptureDialog::newName() const
{
    return Edit1->text();
}

void CaptureDialog::focusChoice()
{
    if (RadioButton4->isChecked())
        focusName();
    else
        ComboBox1->setFocus();
}

void CaptureDialog::focusName()
{
    Edit1->setFocus();
    Edit1->selectAll();
}

void CaptureDialog::choiceChanged()
{
    const bool existing = RadioButton1->isChecked();
    ComboBox1->setEnabled(existing);
    RadioButton3->setEnabled(existing);
    RadioButton2->setEnabled(existing);
    Edit1->setEnabled(!existing);
}

void CaptureDialog::ButtonOKClick()
{
    if (!m_confirm || m_confirm())
        accept();
}
