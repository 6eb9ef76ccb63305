/*
 * Builds both the find and the replace dialog from one constructor, with Kind choosing between
 * them. Replace adds a replacement field and the Replace and Replace All buttons; Find adds the Up
 * and Down direction group. The widgets not made for a kind stay null, and the accessors test for
 * them, so either kind answers every call. The buttons only emit signals: the listener then reads
 * findText, replaceText and options and does the work.
 */
#include "gui/editor/find_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// These captions carry their access keys ("Fi&nd what:"), and a translation
// carries its own: the text goes through as written, ampersands and all.
QString tr_(const char *text)
{
    return translateText(QLatin1String(text));
}
} // namespace

FindDialog::FindDialog(Kind kind, QWidget *parent)
    : QDialog(parent, fixedDialogFlags(Qt::Tool))
    , m_kind(kind)
{
    const bool replace = kind == Kind::Replace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? tr_("Replace") : tr_("Find"));
    // Non-modal, so the notes window stays usable while the dialog is open.
    setModal(false);

    auto *fields = new QGridLayout;
    m_findEdit = new QLineEdit(this);
    auto *findLabel = new QLabel(tr_("Fi&nd what:"), this);
    // The buddy makes the label's access key move the focus into the edit.
    findLabel->setBuddy(m_findEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    if (replace) {
        m_replaceEdit = new QLineEdit(this);
        auto *replaceLabel = new QLabel(tr_("Re&place with:"), this);
        replaceLabel->setBuddy(m_replaceEdit);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(m_replaceEdit, 1, 1);
    }
    m_wholeWordCheck = new QCheckBox(tr_("Match &whole word only"), this);
    m_matchCaseCheck = new QCheckBox(tr_("Match &case"), this);
    auto *checks = new QVBoxLayout;
    checks->addWidget(m_wholeWordCheck);
    checks->addWidget(m_matchCaseCheck);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(checks);
    if (!replace) {
        auto *direction = new QGroupBox(tr_("Direction"), this);
        m_upRadio = new QRadioButton(tr_("&Up"), direction);
        m_downRadio = new QRadioButton(tr_("&Down"), direction);
        // Down starts checked, so a fresh Find dialog searches downward until setOptions says
        // otherwise.
        m_downRadio->setChecked(true);
        auto *dl = new QHBoxLayout(direction);
        dl->addWidget(m_upRadio);
        dl->addWidget(m_downRadio);
        bottom->addWidget(direction);
    }
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(bottom);

    auto *buttons = new QVBoxLayout;
    m_findNextButton = new QPushButton(tr_("&Find Next"), this);
    // As the default button, Find Next is pressed by Enter from either edit.
    m_findNextButton->setDefault(true);
    buttons->addWidget(m_findNextButton);
    connect(m_findNextButton, &QPushButton::clicked, this, &FindDialog::findNextClicked);
    if (replace) {
        m_replaceButton = new QPushButton(tr_("&Replace"), this);
        m_replaceAllButton = new QPushButton(tr_("Replace &All"), this);
        buttons->addWidget(m_replaceButton);
        buttons->addWidget(m_replaceAllButton);
        connect(m_replaceButton, &QPushButton::clicked, this, &FindDialog::replaceClicked);
        connect(m_replaceAllButton, &QPushButton::clicked, this, &FindDialog::replaceAllClicked);
    }
    m_cancelButton = new QPushButton(tr_("Cancel"), this);
    // Cancel calls close, which for a QDialog rejects and hides it.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized and fits the
    // rows of its kind.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Nothing to find: nothing to press.
    const auto enable = [this] {
        // Run once now and again on each edit: with the find field empty, Find Next, Replace and
        // Replace All are all disabled; the null test skips the buttons a Find dialog lacks.
        const bool any = !m_findEdit->text().isEmpty();
        for (QPushButton *b : { m_findNextButton, m_replaceButton, m_replaceAllButton })
            if (b)
                b->setEnabled(any);
    };
    connect(m_findEdit, &QLineEdit::textChanged, this, enable);
    enable();
}

QString FindDialog::findText() const
{
    return m_findEdit->text();
}

void FindDialog::setFindText(const QString &text)
{
    m_findEdit->setText(text);
}

void FindDialog::focusFindText()
{
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

QString FindDialog::replaceText() const
{
    // A Find dialog has no replacement field and returns an empty string.
    return m_replaceEdit ? m_replaceEdit->text() : QString();
}

void FindDialog::setReplaceText(const QString &text)
{
    if (m_replaceEdit)
        m_replaceEdit->setText(text);
}

FindOptions FindDialog::options() const
{
    // The first member is the direction: with no radios it is always true, while a Find dialog
    // with Up checked yields false.
    return { !m_downRadio || m_downRadio->isChecked(), m_matchCaseCheck->isChecked(),
        m_wholeWordCheck->isChecked() };
}

void FindDialog::setOptions(const FindOptions &options)
{
    m_matchCaseCheck->setChecked(options.matchCase);
    m_wholeWordCheck->setChecked(options.wholeWord);
    // A Replace dialog has no radios, so the direction in options is kept only by a Find dialog.
    if (m_downRadio) {
        m_downRadio->setChecked(options.down);
        m_upRadio->setChecked(!options.down);
    }
}
