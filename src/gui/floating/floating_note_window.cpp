#include "gui/floating/floating_note_window.h"

#include "core/floating/float_placement.h"
#include "core/floating/link_caption.h"
#include "core/ini/ini_file.h"
#include "core/notes/note_text.h"
#include "gui/common/colours.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/editor/note_editor.h"
#include "gui/floating/link_label.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>

namespace {

constexpr int SnapDistance = 5;

QRect workAreaAt(QPoint p)
{
    QScreen *s = QGuiApplication::screenAt(p);
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Edges within SnapDistance of the work area's edges are put on them.
QPoint snapped(QPoint pos, QSize size, const QRect &area)
{
    if (area.isEmpty())
        return pos;
    if (std::abs(pos.x() - area.left()) <= SnapDistance)
        pos.setX(area.left());
    else if (std::abs(pos.x() + size.width() - 1 - area.right()) <= SnapDistance)
        pos.setX(area.right() + 1 - size.width());
    if (std::abs(pos.y() - area.top()) <= SnapDistance)
        pos.setY(area.top());
    else if (std::abs(pos.y() + size.height() - 1 - area.bottom()) <= SnapDistance)
        pos.setY(area.bottom() + 1 - size.height());
    return pos;
}

} // namespace

// A strip on the window's frame that resizes it in one direction.
class FloatingNoteWindow::Grip : public QWidget
{
public:
    Grip(FloatingNoteWindow *window, Qt::Edges edges, Qt::CursorShape shape)
        : QWidget(window)
        , m_window(window)
        , m_edges(edges)
        , m_shape(shape)
    {
        setLocked(false);
    }
    void setLocked(bool locked) { setCursor(locked ? Qt::ArrowCursor : m_shape); }
    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || m_window->m_lockPositionAction->isChecked())
            return;
        // Tracked here, so that the minimum size holds on every desktop.
        m_start = e->globalPosition().toPoint();
        m_startGeometry = m_window->geometry();
        m_resizing = true;
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_resizing)
            return;
        const QPoint d = e->globalPosition().toPoint() - m_start;
        QRect g = m_startGeometry;
        const int minW = FloatMinWidth, minH = FloatMinHeight;
        if (m_edges & Qt::LeftEdge)
            g.setLeft(qMin(g.left() + d.x(), g.right() - minW + 1));
        if (m_edges & Qt::RightEdge)
            g.setRight(qMax(g.right() + d.x(), g.left() + minW - 1));
        if (m_edges & Qt::TopEdge)
            g.setTop(qMin(g.top() + d.y(), g.bottom() - minH + 1));
        if (m_edges & Qt::BottomEdge)
            g.setBottom(qMax(g.bottom() + d.y(), g.top() + minH - 1));
        m_window->setGeometry(g);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (!m_resizing)
            return;
        m_resizing = false;
        m_window->applyAutoHeight();
    }

private:
    FloatingNoteWindow *m_window;
    Qt::Edges m_edges;
    Qt::CursorShape m_shape;
    QPoint m_start;
    QRect m_startGeometry;
    bool m_resizing = false;
};

FloatingNoteWindow::FloatingNoteWindow(const FloatingHost &host, const QString &noteName)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_host(host)
    , m_noteName(noteName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FloatingNoteWindow"));
    // The end-to-end harness finds the floating windows by this role.
    setWindowRole(QStringLiteral("floating-note"));
    setWindowTitle(noteName);
    // The window is named after its note, whose name is the user's.
    keepUntranslated(this);
    setMinimumSize(FloatMinWidth, FloatMinHeight);
    resize(339, 159);
    setAutoFillBackground(true);

    m_background = new GradientPanel(this);
    m_background->setHorizontal(false);
    m_background->installEventFilter(this);
    m_titleLabel = new LinkLabel(m_background);
    m_titleLabel->setWordWrap(false);
    m_titleLabel->setCentredVertically(true);
    m_titleLabel->installEventFilter(this);
    m_textLabel = new LinkLabel(m_background);
    m_textLabel->installEventFilter(this);
    m_editor = new QPlainTextEdit(m_background);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->hide();
    m_editor->installEventFilter(this);

    connect(
        m_textLabel, &LinkLabel::linkClicked, this, [this](const QString &link) { m_pendingLink = link; });
    connect(m_textLabel, &LinkLabel::released, this, [this] {
        m_linkReleased = true;
        m_linkTimer->start(200);
    });
    connect(m_textLabel, &LinkLabel::doubleClicked, this, &FloatingNoteWindow::openEditor);
    connect(m_titleLabel, &LinkLabel::doubleClicked, this, [this] {
        if (m_host.showNote)
            m_host.showNote(m_noteName);
    });

    const struct
    {
        Qt::Edges edges;
        Qt::CursorShape shape;
    } grips[] = {
        { Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor }, // top left corner
        { Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor }, // top right corner, its right side
        { Qt::TopEdge, Qt::SizeVerCursor }, // top edge
        { Qt::BottomEdge, Qt::SizeVerCursor }, // bottom edge
        { Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor }, // bottom left corner, its bottom side
        { Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor }, // bottom right corner, its bottom side
        { Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor }, // bottom left corner, its left side
        { Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor }, // bottom right corner, its right side
        { Qt::LeftEdge, Qt::SizeHorCursor }, // left edge
        { Qt::RightEdge, Qt::SizeHorCursor }, // right edge
        { Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor }, // top right corner, its top side
    };
    for (const auto &g : grips)
        m_grips.append(new Grip(this, g.edges, g.shape));

    m_autoHeightTimer = new QTimer(this);
    m_autoHeightTimer->setSingleShot(true);
    m_autoHeightTimer->setInterval(50);
    connect(m_autoHeightTimer, &QTimer::timeout, this, &FloatingNoteWindow::applyAutoHeight);
    m_linkTimer = new QTimer(this);
    m_linkTimer->setSingleShot(true);
    connect(m_linkTimer, &QTimer::timeout, this, &FloatingNoteWindow::openPendingLink);

    buildMenus();
    applySettings(FloatSettings::fromDefaults(m_host.defaults));
    setTitleShown(true);
    m_titleLabel->setCaption(titleCaptionFor(noteName));
    translateWindow(this);
}

FloatingNoteWindow::~FloatingNoteWindow() = default;

void FloatingNoteWindow::lockGrips(bool locked)
{
    for (Grip *g : std::as_const(m_grips))
        g->setLocked(locked);
}

void FloatingNoteWindow::loadSettings()
{
    const IniFile ftabs(m_host.ftabsPath);
    const FloatSettings s = FloatSettings::read(ftabs, m_noteName, m_host.defaults);
    applySettings(s);
    int height = s.Height;
    // A note's first window shows a few lines of it; after that the window
    // keeps the height it was given.
    if (!ftabs.hasSection(m_noteName))
        height = firstFloatHeight(height, m_textLabel->y(), m_textLabel->heightForLines(FloatFirstLines));
    resize(s.Width, height);
    move(s.XPos, s.YPos);
    // The native window is made at the first show, where the window then
    // stands. Made here, before the creator places the window, it kept in
    // Qt's record the place it was made at, and a later change of size alone
    // (Auto Height) sent the window back there.
    recomputeRelative();
}

void FloatingNoteWindow::setBorderColour(const QColor &colour)
{
    m_border = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_border);
    setPalette(pal);
}

void FloatingNoteWindow::applySettings(const FloatSettings &s)
{
    m_alwaysOnTopAction->setChecked(s.AlwaysOnTop);
    m_autoHeightAction->setChecked(s.AutoHeight);
    m_lockPositionAction->setChecked(s.LockPosition);
    m_hideFromAltTabAction->setChecked(s.HideFromAltTab);
    m_showTitleAction->setChecked(s.ShowTitle);
    m_urlHighlightingAction->setChecked(s.Url);
    m_border = toQColor(s.BorderColor);
    m_titleColour = toQColor(s.TitleColor);
    m_plain = toQColor(s.BColor1);
    m_colour1 = m_plain;
    m_colour2 = toQColor(s.BColor2);
    m_fontColour = toQColor(s.FColor);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_border);
    setPalette(pal);
    m_background->setPlainColor(m_plain);
    m_background->setColor1(m_colour1);
    m_background->setColor2(m_colour2);
    m_background->setColor3(m_colour2);
    m_titleLabel->setBackground(m_titleColour);

    QFont f(s.FName);
    f.setPointSize(s.FSize);
    f.setBold(s.FBold);
    f.setItalic(s.FItalic);
    f.setUnderline(s.FUnderline);
    f.setStrikeOut(s.FStrikeout);
    m_background->setFont(f);
    m_titleLabel->setFont(f);
    m_textLabel->setFont(f);
    m_editor->setFont(f);
    m_titleLabel->setTextColor(m_fontColour);
    setOpacityValue(s.AlphaValue);
    applyLinkStyle();
    m_titleLabel->setVisible(s.ShowTitle);
    layoutChildren();
}

FloatSettings FloatingNoteWindow::currentSettings() const
{
    FloatSettings s;
    s.Width = width();
    s.Height = height();
    s.XPos = x();
    s.YPos = y();
    s.AlwaysOnTop = m_alwaysOnTopAction->isChecked();
    s.AutoHeight = m_autoHeightAction->isChecked();
    s.LockPosition = m_lockPositionAction->isChecked();
    s.HideFromAltTab = m_hideFromAltTabAction->isChecked();
    s.ShowTitle = m_showTitleAction->isChecked();
    s.AlphaValue = m_alpha;
    s.BColor1 = fromQColor(m_plain);
    s.BColor2 = fromQColor(m_colour2);
    s.TitleColor = fromQColor(m_titleColour);
    s.BorderColor = fromQColor(m_border);
    s.FColor = fromQColor(m_fontColour);
    const QFont f = m_background->font();
    s.FName = f.family();
    s.FSize = f.pointSize() > 0 ? f.pointSize() : 8;
    s.FBold = f.bold();
    s.FItalic = f.italic();
    s.FUnderline = f.underline();
    s.FStrikeout = f.strikeOut();
    s.Url = m_urlHighlightingAction->isChecked();
    return s;
}

void FloatingNoteWindow::applyLinkStyle()
{
    const bool on = m_urlHighlightingAction->isChecked();
    m_textLabel->setTextColor(m_fontColour);
    m_textLabel->setLinkStyle(on ? QColor(Qt::blue) : m_fontColour, on);
    m_textLabel->setLinkCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FloatingNoteWindow::setTitleShown(bool on)
{
    m_showTitleAction->setChecked(on);
    m_titleLabel->setVisible(on);
    layoutChildren();
    applyAutoHeight();
}

void FloatingNoteWindow::layoutChildren()
{
    m_background->setGeometry(rect().adjusted(1, 1, -1, -1));
    const int panelWidth = m_background->width();
    const int titleHeight = QFontMetrics(m_background->font()).height() + 6;
    m_titleLabel->setGeometry(0, 0, panelWidth, titleHeight);
    const int textTop = m_showTitleAction->isChecked() ? titleHeight : 0;
    const int textHeight
        = m_autoHeightAction->isChecked() ? m_textLabel->contentHeight() : m_background->height() - textTop;
    m_textLabel->setGeometry(3, textTop, qMax(1, width() - 8), qMax(1, textHeight));
    m_editor->setGeometry(0, textTop, panelWidth, qMax(1, m_background->height() - textTop));

    const int w = width(), h = height();
    const QRect places[] = {
        { 0, 0, 12, 12 }, // top left corner
        { w - 3, 0, 3, 12 }, // top right corner, its right side
        { 12, 0, w - 24, 3 }, // top edge
        { 12, h - 3, w - 24, 3 }, // bottom edge
        { 0, h - 3, 12, 3 }, // bottom left corner, its bottom side
        { w - 12, h - 3, 12, 3 }, // bottom right corner, its bottom side
        { 0, h - 12, 2, 10 }, // bottom left corner, its left side
        { w - 2, h - 12, 2, 10 }, // bottom right corner, its right side
        { 0, 12, 3, h - 24 }, // left edge
        { w - 3, 12, 3, h - 24 }, // right edge
        { w - 12, 0, 12, 3 }, // top right corner, its top side
    };
    for (int i = 0; i < m_grips.size(); ++i) {
        m_grips[i]->setGeometry(places[i]);
        m_grips[i]->raise();
    }
}

void FloatingNoteWindow::applyAutoHeight()
{
    if (!m_autoHeightAction->isChecked())
        return;
    layoutChildren();
    const int wanted = floatHeightForText(m_textLabel->y(), m_textLabel->height());
    if (wanted != height())
        resize(width(), qMax(FloatMinHeight, wanted));
}

void FloatingNoteWindow::setOpacityValue(int alpha)
{
    m_alpha = std::clamp(alpha, 0, 255);
    if (!m_editor->isVisible())
        setWindowOpacity(m_alpha / 255.0);
    const int index = floatOpacityIndex(m_alpha);
    for (int i = 0; i < m_opacityItems.size(); ++i)
        m_opacityItems[i]->setChecked(i == index);
}

void FloatingNoteWindow::renameNote(const QString &newName)
{
    m_noteName = newName;
    setWindowTitle(newName);
    m_titleLabel->setCaption(QLatin1String("<b>") + newName + QLatin1String("</b>"));
}

void FloatingNoteWindow::setNoteText(const QString &text)
{
    m_textLabel->setRuns(textRunsFor(text));
    layoutChildren();
    applyAutoHeight();
}

void FloatingNoteWindow::reloadFromFile()
{
    if (!m_host.notePath)
        return;
    // A file that cannot be read leaves the text shown as it is.
    if (const auto text = readNoteTextFile(m_host.notePath(m_noteName)))
        setNoteText(*text);
}

bool FloatingNoteWindow::isEditing() const
{
    return !m_editor->isHidden();
}

void FloatingNoteWindow::openEditor()
{
    if (m_editor->isVisible() || !m_host.notePath)
        return;
    const QString path = m_host.notePath(m_noteName);
    QString text;
    m_editEncoding = TextEncoding::Utf8;
    if (QFileInfo::exists(path)) {
        const auto read = readNoteFile(path);
        // Editing what could not be read would write over the note.
        if (!read) {
            Prompts::error(
                this, translateCaption(QStringLiteral("Unable to read file:")) + QLatin1Char('\n') + path);
            return;
        }
        text = read->text;
        m_editEncoding = read->encoding;
    }
    m_editor->setPlainText(text);
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, m_colour1);
    pal.setColor(QPalette::Text, m_fontColour);
    m_editor->setPalette(pal);
    m_keptAlpha = m_alpha;
    setWindowOpacity(1.0);
    m_editor->document()->setModified(false);
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
}

void FloatingNoteWindow::dropEdit()
{
    if (!m_editor->isVisible())
        return;
    m_editor->hide();
    setOpacityValue(m_keptAlpha);
}

void FloatingNoteWindow::commitEdit()
{
    // The message about a failed write takes the focus from this window,
    // which would commit again.
    if (!m_editor->isVisible() || m_committing)
        return;
    const QScopedValueRollback<bool> committing(m_committing, true);
    if (m_editor->document()->isModified()) {
        // Every character as typed, no-break spaces too.
        const QString text = NoteEditor::textOf(m_editor->document());
        QString error;
        if (!m_host.writeNoteText || !m_host.writeNoteText(m_noteName, text, m_editEncoding, &error)) {
            // The edit stays in the editor, still modified, for another try.
            if (!m_closing)
                Prompts::error(this, error);
            else
                std::fprintf(stderr, "Quillmere: %s\n", qUtf8Printable(error));
            return;
        }
        m_editor->document()->setModified(false);
        m_textLabel->setRuns(textRunsFor(text));
    }
    dropEdit();
    layoutChildren();
    applyAutoHeight();
}

void FloatingNoteWindow::destroyWithoutSaving()
{
    m_noSave = true;
    m_editor->hide();
    close();
}

bool FloatingNoteWindow::writeSection()
{
    IniFile ftabs(m_host.ftabsPath);
    // A file that is there but could not be read is not written over.
    if (!ftabs.existedOnDisk() && QFileInfo::exists(m_host.ftabsPath))
        return false;
    currentSettings().write(ftabs, m_noteName);
    QString error;
    if (!ftabs.save(&error)) {
        std::fprintf(stderr, "Quillmere: %s\n", qUtf8Printable(error));
        return false;
    }
    return true;
}

void FloatingNoteWindow::saveOnClose()
{
    if (m_noSave)
        return;
    m_closing = true;
    writeSection();
    commitEdit();
}

void FloatingNoteWindow::closeEvent(QCloseEvent *e)
{
    saveOnClose();
    m_closed = true;
    e->accept();
}

bool FloatingNoteWindow::alwaysOnTop() const
{
    return m_alwaysOnTopAction->isChecked();
}

void FloatingNoteWindow::followScreenSize(QSize screen)
{
    const double rl = m_relativeLeft, rt = m_relativeTop;
    move(int(std::lround(rl * screen.width())), int(std::lround(rt * screen.height())));
    m_relativeLeft = rl;
    m_relativeTop = rt;
}

void FloatingNoteWindow::recomputeRelative()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s || s->geometry().isEmpty())
        return;
    m_relativeLeft = double(x()) / s->geometry().width();
    m_relativeTop = double(y()) / s->geometry().height();
}

void FloatingNoteWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

void FloatingNoteWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    recomputeRelative();
}

void FloatingNoteWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Here the window is about to be mapped: the window manager forgets the
    // state while a window is hidden and takes it by message only once it
    // is mapped, so it is set now, on the window itself, at every show.
    if (m_hideFromAltTabAction->isChecked() && m_host.platform && windowHandle())
        m_host.platform->setToolWindow(windowHandle(), true);
    m_autoHeightTimer->start();
}

void FloatingNoteWindow::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        commitEdit();
    QWidget::changeEvent(e);
}

bool FloatingNoteWindow::startMove(QPoint globalPos)
{
    if (m_lockPositionAction->isChecked())
        return false;
    // Tracked here rather than by the window system, so that snapping holds
    // on every desktop, as it does for the notes window.
    m_dragOffset = globalPos - pos();
    m_dragging = true;
    return true;
}

bool FloatingNoteWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_editor && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            dropEdit();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::AltModifier)) {
            commitEdit();
            return true;
        }
        return false;
    }
    if (watched == m_background || watched == m_titleLabel || watched == m_textLabel) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton)
                return false;
            if (watched == m_titleLabel)
                commitEdit();
            // A press on a link while links are live opens it instead.
            if (watched == m_textLabel && m_urlHighlightingAction->isChecked()
                && !m_textLabel->linkAt(m->position().toPoint()).isEmpty())
                return false;
            // The press is taken so that the moves come here while it lasts.
            return startMove(m->globalPosition().toPoint());
        }
        if (e->type() == QEvent::MouseMove && m_dragging) {
            auto *m = static_cast<QMouseEvent *>(e);
            const QPoint to = m->globalPosition().toPoint() - m_dragOffset;
            move(snapped(to, size(), workAreaAt(m->globalPosition().toPoint())));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_dragging = false;
            recomputeRelative();
        }
        if (e->type() == QEvent::MouseButtonDblClick && watched == m_background) {
            openEditor();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
