#pragma once

#include <QLabel>
#include <QPixmap>

// A banner drawn for the About and Introduction windows: the program's icon
// and name on a soft band.
QPixmap aboutBanner(QSize size, const QString &title);

// Opens an https page or a mailto address in the user's programs; anything
// else is refused, so that no setting can make the program run a file.
bool openWebLink(const QString &url);

// A label that looks and acts as a link: hand cursor, its colour, and a
// click that opens its target.
class WebLinkLabel : public QLabel
{
    Q_OBJECT
public:
    WebLinkLabel(const QString &text, const QString &target, QWidget *parent = nullptr);
    const QString &target() const { return m_target; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_target;
};

// A label that is underlined while the pointer is over it.
class HoverLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};
