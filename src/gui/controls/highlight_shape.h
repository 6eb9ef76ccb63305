#pragma once

#include <QColor>
#include <QWidget>

// A small outlined rectangle that reports the pointer entering and leaving
// it (the side panel's toggles). Its on/off state is its tag.
class HighlightShape : public QWidget
{
    Q_OBJECT
public:
    explicit HighlightShape(QWidget *parent = nullptr);

    void setPen(const QColor &c);
    void setBrush(const QColor &c);
    QColor pen() const { return m_pen; }
    QColor brush() const { return m_brush; }
    int tag = 0;

signals:
    void OnMouseEnter(HighlightShape *sender);
    void OnMouseLeave(HighlightShape *sender);
    void mouseDown(HighlightShape *sender);

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    QColor m_pen = Qt::black;
    QColor m_brush = Qt::white;
};
