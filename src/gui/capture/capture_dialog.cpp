/*
 * Builds the clipboard capture dialog, which offers two exclusive destinations: an existing note,
 * with a note list and an append or insert choice under it, or a new note, with a name field under
 * it. prepare fills the list and applies the remembered choices. choiceChanged then enables only
 * the controls under the checked destination. choices and newName read the state back. OK goes
 * through an optional confirm callback that decides whether the dialog closes, so a failed write
 * leaves it open for another try. Call prepare before each showing so the radios, list and enabled
 * states agree.
 */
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
    setWindowTitle(translateText(QStringLiteral("Clipboard Capture")));

    auto *header = new DialogHeader(QStyle::SP_DialogSaveButton, this);
    header->text()->setText(translateText(
        QStringLiteral("Some text has been copied to the Clipboard, and Quillmere can add it to "
                       "a existing or a new Note.")));
    header->setMinimumSize(340, 63);
    m_headerText = header->text();

    // Each radio gets a translated caption and an object name, so it can be found by name.
    const auto radio = [this](const char *name, const char *text) {
        auto *r = new QRadioButton(translateCaption(QString::fromLatin1(text)), this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    m_existingNoteRadio = radio("existingNoteRadio", "Add captured text to this Note:");
    m_noteCombo = new QComboBox(this);
    m_noteCombo->setObjectName(QStringLiteral("noteCombo"));
    m_appendRadio = radio("appendRadio", "Add to the Note");
    m_insertRadio = radio("insertRadio", "Insert at the beginning of the Note");
    m_newNoteRadio = radio("newNoteRadio", "Add captured text to a new Note:");
    m_newNameEdit = new QLineEdit(this);
    m_newNameEdit->setObjectName(QStringLiteral("newNameEdit"));

    // The two groups make the destination pair and the placement pair exclusive separately. All
    // four radios share this parent, so without the groups Qt's auto-exclusivity would treat them
    // as one set.
    m_where = new QButtonGroup(this);
    m_where->addButton(m_existingNoteRadio);
    m_where->addButton(m_newNoteRadio);
    m_place = new QButtonGroup(this);
    m_place->addButton(m_appendRadio);
    m_place->addButton(m_insertRadio);
    // Both radios are connected because switching emits toggled on each of them. choiceChanged
    // only reads the current state, so running it twice is harmless.
    connect(m_existingNoteRadio, &QRadioButton::toggled, this, &CaptureDialog::choiceChanged);
    connect(m_newNoteRadio, &QRadioButton::toggled, this, &CaptureDialog::choiceChanged);

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    // OK does not call accept directly. confirmAndAccept lets the confirm callback keep the dialog
    // open.
    connect(m_okButton, &QPushButton::clicked, this, &CaptureDialog::confirmAndAccept);

    auto *grid = new QGridLayout;
    // The radios span both columns while the controls under them sit in column 1, so the 18-pixel
    // column 0 indents them.
    grid->setColumnMinimumWidth(0, 18);
    grid->addWidget(m_existingNoteRadio, 0, 0, 1, 2);
    grid->addWidget(m_noteCombo, 1, 1);
    grid->addWidget(m_appendRadio, 2, 1);
    grid->addWidget(m_insertRadio, 3, 1);
    grid->addWidget(m_newNoteRadio, 4, 0, 1, 2);
    grid->addWidget(m_newNameEdit, 5, 1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addLayout(grid);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addLayout(body, 1);
    // SetFixedSize sizes the dialog to its layout's hint and stops the user from resizing it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    translateWindow(this);
}

void CaptureDialog::prepare(const QStringList &targets, const CaptureChoices &remembered)
{
    // Each pair is first reset to its default and then switched by the remembered flag. Inside an
    // exclusive group, checking one radio unchecks the other.
    m_existingNoteRadio->setChecked(true);
    if (remembered.CreateNew)
        m_newNoteRadio->setChecked(true);
    m_appendRadio->setChecked(true);
    if (remembered.InsertText)
        m_insertRadio->setChecked(true);
    m_noteCombo->clear();
    m_noteCombo->addItems(targets);
    // With no targets, the new-note choice is forced and the existing-note radio is disabled,
    // whatever was remembered.
    if (targets.isEmpty()) {
        m_newNoteRadio->setChecked(true);
        m_existingNoteRadio->setEnabled(false);
    } else {
        m_existingNoteRadio->setEnabled(true);
        // A remembered note that is missing from the list falls back to the first entry. For
        // example, targets {"A","B"} with remembered "C" give indexOf -1, so index 0 ("A") is
        // selected.
        const int at = int(targets.indexOf(remembered.Note));
        m_noteCombo->setCurrentIndex(at >= 0 ? at : 0);
    }
    // Called explicitly because toggled does not fire when the checked radio did not change since
    // the last showing.
    choiceChanged();
}

void CaptureDialog::setNewName(const QString &name)
{
    m_newNameEdit->setText(name);
}

CaptureChoices CaptureDialog::choices() const
{
    CaptureChoices c;
    c.CreateNew = m_newNoteRadio->isChecked();
    c.InsertText = m_insertRadio->isChecked();
    // An empty combo has current index -1, which gives an empty Note rather than stale text.
    c.Note = m_noteCombo->currentIndex() >= 0 ? m_noteCombo->currentText() : QString();
    return c;
}

QString CaptureDialog::newName() const
{
    return m_newNameEdit->text();
}

void CaptureDialog::focusChoice()
{
    if (m_newNoteRadio->isChecked())
        focusName();
    else
        m_noteCombo->setFocus();
}

void CaptureDialog::focusName()
{
    m_newNameEdit->setFocus();
    // Selecting the whole name means typing replaces the suggested default instead of adding to
    // it.
    m_newNameEdit->selectAll();
}

void CaptureDialog::choiceChanged()
{
    const bool existing = m_existingNoteRadio->isChecked();
    m_noteCombo->setEnabled(existing);
    m_appendRadio->setEnabled(existing);
    m_insertRadio->setEnabled(existing);
    m_newNameEdit->setEnabled(!existing);
}

void CaptureDialog::confirmAndAccept()
{
    // With no confirm callback, OK accepts at once. Otherwise the dialog closes only when the
    // callback returns true.
    if (!m_confirm || m_confirm())
        accept();
}
