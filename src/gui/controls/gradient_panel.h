#pragma once

#include <QColor>
#include <QWidget>

// A panel that paints a colour gradient over itself: the skinned backgrounds.
// Colour_1 runs to Colour_2 over the first Percent of the length, then
// Colour_2 to Colour_3 over the rest.
class GradientPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GradientPanel(QWidget *parent = nullptr);

    void setActive(bool on);
    void setColor1(const QColor &c);
    void setColor2(const QColor &c);
    void setColor3(const QColor &c);
    void setHorizontal(bool on);
    // 0 or less stores 1, above 100 stores 100.
    void setPercent(int percent);
    // The plain colour painted under the gradient.
    void setPlainColor(const QColor &c);

    bool active() const { return m_active; }
    QColor color1() const { return m_color1; }
    QColor color2() const { return m_color2; }
    QColor color3() const { return m_color3; }
    bool horizontal() const { return m_horizontal; }
    int percent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_active = true;
    QColor m_color1 = QColor(0xF0, 0xF0, 0xF0);
    QColor m_color2 = Qt::white;
    QColor m_color3 = Qt::cyan;
    QColor m_plain = QColor(0xF0, 0xF0, 0xF0);
    bool m_horizontal = true;
    int m_percent = 100;
};
