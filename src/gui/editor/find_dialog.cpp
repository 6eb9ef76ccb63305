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
    return TranslateText(QLatin1String(text));
}
} // namespace

FindDialog::FindDialog(Kind kind, QWidget *parent)
    : QDialog(parent, fixedDialogFlags(Qt::Tool))
    , m_kind(kind)
{
    const bool replace = kind == Kind::Replace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? tr_("Replace") : tr_("Find"));
    setModal(false);

    auto *fields = new QGridLayout;
    FindEdit = new QLineEdit(this);
    auto *findLabel = new QLabel(tr_("Fi&nd what:"), this);
    findLabel->setBuddy(FindEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    if (replace) {
        ReplaceEdit = new QLineEdit(this);
        auto *replaceLabel = new QLabel(tr_("Re&place with:"), this);
        replaceLabel->setBuddy(ReplaceEdit);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(ReplaceEdit, 1, 1);
    }
    WholeWord = new QCheckBox(tr_("Match &whole word only"), this);
    MatchCase = new QCheckBox(tr_("Match &case"), this);
    auto *checks = new QVBoxLayout;
    checks->addWidget(WholeWord);
    checks->addWidget(MatchCase);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(checks);
    if (!replace) {
        auto *direction = new QGroupBox(tr_("Direction"), this);
        Up = new QRadioButton(tr_("&Up"), direction);
        Down = new QRadioButton(tr_("&Down"), direction);
        Down->setChecked(true);
        auto *dl = new QHBoxLayout(direction);
        dl->addWidget(Up);
        dl->addWidget(Down);
        bottom->addWidget(direction);
    }
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(bottom);

    auto *buttons = new QVBoxLayout;
    FindNext = new QPushButton(tr_("&Find Next"), this);
    FindNext->setDefault(true);
    buttons->addWidget(FindNext);
    connect(FindNext, &QPushButton::clicked, this, &FindDialog::findNextClicked);
    if (replace) {
        Replace = new QPushButton(tr_("&Replace"), this);
        ReplaceAll = new QPushButton(tr_("Replace &All"), this);
        buttons->addWidget(Replace);
        buttons->addWidget(ReplaceAll);
        connect(Replace, &QPushButton::clicked, this, &FindDialog::replaceClicked);
        connect(ReplaceAll, &QPushButton::clicked, this, &FindDialog::replaceAllClicked);
    }
    Cancel = new QPushButton(tr_("Cancel"), this);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(Cancel);
    buttons->addStretch();

    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Nothing to find: nothing to press.
    const auto enable = [this] {
        const bool any = !FindEdit->text().isEmpty();
        for (QPushButton *b : { FindNext, Replace, ReplaceAll })
            if (b)
                b->setEnabled(any);
    };
    connect(FindEdit, &QLineEdit::textChanged, this, enable);
    enable();
}

QString FindDialog::findText() const
{
    return FindEdit->text();
}

void FindDialog::setFindText(const QString &text)
{
    FindEdit->setText(text);
}

QString FindDialog::replaceText() const
{
    return ReplaceEdit ? ReplaceEdit->text() : QString();
}

void FindDialog::setReplaceText(const QString &text)
{
    if (ReplaceEdit)
        ReplaceEdit->setText(text);
}

FindOptions FindDialog::options() const
{
    return { !Down || Down->isChecked(), MatchCase->isChecked(), WholeWord->isChecked() };
}

void FindDialog::setOptions(const FindOptions &options)
{
    MatchCase->setChecked(options.matchCase);
    WholeWord->setChecked(options.wholeWord);
    if (Down) {
        Down->setChecked(options.down);
        Up->setChecked(!options.down);
    }
}
