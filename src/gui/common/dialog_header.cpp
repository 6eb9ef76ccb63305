/*
 * Builds the shared parts of the small dialogs: a white header band, a right-aligned OK and Cancel
 * row, fixed-size window flags and a layout that stacks header, rule and body. The header and a
 * body layout go to layOutUnderHeader, which installs itself as the dialog's layout; the row's
 * layout has no parent, so the caller must add it to a layout.
 */
#include "gui/common/dialog_header.h"

#include "gui/common/translate.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogHeader::DialogHeader(QStyle::StandardPixmap picture, QWidget *parent)
    : QWidget(parent)
{
    // Filling the background with a white Window colour keeps the band white whatever palette the
    // dialog passes down, and its labels draw in black on it.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    auto *icon = new QLabel(this);
    // The small icon at the left is always the information icon; the picture argument only fills
    // m_picture.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    icon->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(translateText(QStringLiteral("Explanation")), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("headerText"));
    m_text->setWordWrap(true);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("headerPicture"));
    m_picture->setPixmap(style()->standardIcon(picture).pixmap(40, 40));
    // The picture stays hidden until a caller shows it through picture().
    m_picture->hide();

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(m_text, 1);
    auto *row = new QHBoxLayout(this);
    row->addWidget(icon);
    row->addLayout(texts, 1);
    row->addWidget(m_picture);
}

OkCancelRow makeOkCancelRow(QDialog *dialog)
{
    OkCancelRow row;
    row.ok = new QPushButton(translateCaption(QStringLiteral("OK")), dialog);
    row.ok->setObjectName(QStringLiteral("okButton"));
    row.ok->setDefault(true);
    row.cancel = new QPushButton(translateCaption(QStringLiteral("Cancel")), dialog);
    row.cancel->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The layout is created without a parent; the caller adds it to the dialog's layout, which
    // then owns it.
    row.layout = new QHBoxLayout;
    row.layout->addStretch(1);
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    return row;
}

Qt::WindowFlags fixedDialogFlags(Qt::WindowFlags kind)
{
    // CustomizeWindowHint drops the default decorations, so only the listed title and close hints
    // apply.
    return kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint;
}

QVBoxLayout *layOutUnderHeader(QDialog *dialog, DialogHeader *header, QLayout *body)
{
    auto *line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addWidget(line);
    outer->addLayout(body, 1);
    return outer;
}
