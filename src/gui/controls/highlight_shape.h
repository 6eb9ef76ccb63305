#pragma once

#include <QColor>
#include <QWidget>

// A small outlined rectangle that reports the pointer entering and leaving
// it (the side panel's toggles), and whether it is on.
class HighlightShape : public QWidget
{
    Q_OBJECT
public:
    explicit HighlightShape(QWidget *parent = nullptr);

    void setPen(const QColor &c);
    void setBrush(const QColor &c);
    QColor pen() const { return m_pen; }
    QColor brush() const { return m_brush; }
    bool on = false;

signals:
    void entered(HighlightShape *sender);
    void left(HighlightShape *sender);
    void pressed(HighlightShape *sender);

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    QColor m_pen = Qt::black;
    QColor m_brush = Qt::white;
};
