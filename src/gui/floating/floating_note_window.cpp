#include "gui/floating/floating_note_window.h"

#include "core/floating/float_placement.h"
#include "core/floating/link_caption.h"
#include "core/ini/ini_file.h"
#include "core/notes/note_text.h"
#include "gui/common/colours.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/editor/link_opener.h"
#include "gui/editor/note_editor.h"
#include "gui/floating/link_label.h"
#include "platform/platform.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>

namespace {

constexpr int SnapDistance = 5;

QString tr9(const char *text)
{
    return TranslateStr(QString::fromLatin1(text));
}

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
        if (e->button() != Qt::LeftButton || m_window->LockPosition1->isChecked())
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
    , NoteName(noteName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FloatingNoteWindow"));
    // The end-to-end harness finds the floating windows by this role.
    setWindowRole(QStringLiteral("floating-note"));
    setWindowTitle(noteName);
    // The window is named after its note, whose name is the user's.
    KeepUntranslated(this);
    setMinimumSize(FloatMinWidth, FloatMinHeight);
    resize(339, 159);
    setAutoFillBackground(true);

    BackPanel = new GradientPanel(this);
    BackPanel->setHorizontal(false);
    BackPanel->installEventFilter(this);
    TitleLabel = new LinkLabel(BackPanel);
    TitleLabel->setWordWrap(false);
    TitleLabel->setCentredVertically(true);
    TitleLabel->installEventFilter(this);
    TextLabel = new LinkLabel(BackPanel);
    TextLabel->installEventFilter(this);
    Memo1 = new QPlainTextEdit(BackPanel);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->hide();
    Memo1->installEventFilter(this);

    connect(TextLabel, &LinkLabel::linkClicked, this, [this](const QString &link) { LastLink = link; });
    connect(TextLabel, &LinkLabel::released, this, [this] {
        m_timer2Mark = 1;
        Timer2->start(200);
    });
    connect(TextLabel, &LinkLabel::doubleClicked, this, &FloatingNoteWindow::openEditor);
    connect(TitleLabel, &LinkLabel::doubleClicked, this, [this] {
        if (m_host.showNote)
            m_host.showNote(NoteName);
    });

    const struct
    {
        Qt::Edges edges;
        Qt::CursorShape shape;
    } grips[] = {
        { Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor }, // Image1
        { Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor }, // Image2
        { Qt::TopEdge, Qt::SizeVerCursor }, // Image3
        { Qt::BottomEdge, Qt::SizeVerCursor }, // Image4
        { Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor }, // Image5
        { Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor }, // Image6
        { Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor }, // Image7
        { Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor }, // Image8
        { Qt::LeftEdge, Qt::SizeHorCursor }, // Image9
        { Qt::RightEdge, Qt::SizeHorCursor }, // Image10
        { Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor }, // Image11
    };
    for (const auto &g : grips)
        m_grips.append(new Grip(this, g.edges, g.shape));

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &FloatingNoteWindow::applyAutoHeight);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &FloatingNoteWindow::openPendingLink);

    buildMenus();
    applySettings(FloatSettings::fromDefaults(m_host.defaults));
    setTitleShown(true);
    TitleLabel->setCaption(titleCaptionFor(noteName));
    TranslateForm(this);
}

FloatingNoteWindow::~FloatingNoteWindow() = default;

void FloatingNoteWindow::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &FloatingNoteWindow::showOpacityItems);
    auto check = [this](const char *caption) {
        QAction *a = PopupMenu1->addAction(tr9(caption));
        a->setCheckable(true);
        return a;
    };
    AlwaysOnTop1 = check("Always on Top");
    connect(AlwaysOnTop1, &QAction::triggered, this, [this](bool on) {
        if (!on && m_host.platform && windowHandle())
            m_host.platform->setTopmost(windowHandle(), false);
        if (m_host.updateTopMosts)
            m_host.updateTopMosts();
    });
    Autosize1 = check("Auto Height");
    connect(Autosize1, &QAction::triggered, this, [this] {
        layoutChildren();
        applyAutoHeight();
    });
    LockPosition1 = check("Lock Position");
    connect(LockPosition1, &QAction::toggled, this, [this](bool on) {
        for (Grip *g : std::as_const(m_grips))
            g->setLocked(on);
    });
    HideFromAT = check("Hide from Alt-Tab list");
    connect(HideFromAT, &QAction::triggered, this, [this](bool on) {
        if (m_host.platform && windowHandle())
            m_host.platform->setToolWindow(windowHandle(), on);
        if (m_host.updateTopMosts)
            m_host.updateTopMosts();
    });
    ShowTitle1 = check("Show Title");
    connect(ShowTitle1, &QAction::triggered, this, [this](bool on) { setTitleShown(on); });
    PopupMenu1->addSeparator();
    EnableUrlhighlighting1 = check("Url-highlighting");
    connect(EnableUrlhighlighting1, &QAction::triggered, this, &FloatingNoteWindow::applyLinkStyle);
    PopupMenu1->addSeparator();

    QMenu *colours = PopupMenu1->addMenu(tr9("Colors"));
    Own1 = colours->addAction(tr9("Background Color 1"));
    connect(Own1, &QAction::triggered, this, [this] {
        chooseColour(&m_colour1);
        m_plain = m_colour1;
        applySettings(currentSettings());
    });
    SeccondColorforGradient1 = colours->addAction(tr9("Background Color 2"));
    connect(SeccondColorforGradient1, &QAction::triggered, this, [this] {
        chooseColour(&m_colour2);
        applySettings(currentSettings());
    });
    colours->addSeparator();
    itleBackgroundColor1 = colours->addAction(tr9("Title Background Color"));
    connect(itleBackgroundColor1, &QAction::triggered, this, [this] {
        chooseColour(&m_titleColour);
        applySettings(currentSettings());
    });
    colours->addSeparator();
    SelectColor1 = colours->addAction(tr9("Border Color"));
    connect(SelectColor1, &QAction::triggered, this, [this] {
        chooseColour(&m_border);
        applySettings(currentSettings());
    });

    QMenu *font = PopupMenu1->addMenu(tr9("Font"));
    Own2 = font->addAction(tr9("Select Font..."));
    connect(Own2, &QAction::triggered, this, &FloatingNoteWindow::chooseFont);

    ransparency1 = PopupMenu1->addMenu(tr9("Opacity"));
    m_opacityGroup = new QActionGroup(this);
    m_opacityGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char *captions[] = { "Visible", "90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%" };
    for (int i = 0; i < 9; ++i) {
        QAction *a = ransparency1->addAction(tr9(captions[i]));
        a->setCheckable(true);
        m_opacityGroup->addAction(a);
        const int value = FloatOpacityValues[i];
        connect(a, &QAction::triggered, this, [this, value] { setOpacityValue(value); });
        m_opacityItems.append(a);
        if (i == 0)
            ransparency1->addSeparator();
    }
    PopupMenu1->addSeparator();
    CloseTab1 = PopupMenu1->addAction(tr9("Close floating Note"));
    connect(CloseTab1, &QAction::triggered, this, &QWidget::close);

    PopupMenu2 = new QMenu(this);
    OpeninBrowser1 = PopupMenu2->addAction(tr9("Open in Browser"));
    connect(OpeninBrowser1, &QAction::triggered, this, [this] { openLink(m_menuLink, this); });
    // The desktop's opener decides about windows; both items hand it the link.
    OpeninaNewBrowser1 = PopupMenu2->addAction(tr9("Open in a New Browser"));
    connect(OpeninaNewBrowser1, &QAction::triggered, this, [this] { openLink(m_menuLink, this); });
    PopupMenu2->addSeparator();
    CopyLinkLocation1 = PopupMenu2->addAction(tr9("Copy Link Location"));
    connect(CopyLinkLocation1, &QAction::triggered, this, [this] {
        if (QClipboard *c = QGuiApplication::clipboard())
            c->setText(m_menuLink);
    });
}

void FloatingNoteWindow::showOpacityItems()
{
    // Without a compositor nothing is translucent: only "Visible" is offered.
    const bool translucent = !m_host.platform || m_host.platform->canAlpha();
    for (int i = 1; i < m_opacityItems.size(); ++i)
        m_opacityItems[i]->setVisible(translucent);
}

void FloatingNoteWindow::LoadSettings()
{
    const IniFile ftabs(m_host.ftabsPath);
    const FloatSettings s = FloatSettings::read(ftabs, NoteName, m_host.defaults);
    applySettings(s);
    int height = s.Height;
    // A note's first window shows a few lines of it; after that the window
    // keeps the height it was given.
    if (!ftabs.hasSection(NoteName))
        height = firstFloatHeight(height, TextLabel->y(), TextLabel->heightForLines(FloatFirstLines));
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
    AlwaysOnTop1->setChecked(s.AlwaysOnTop);
    Autosize1->setChecked(s.AutoHeight);
    LockPosition1->setChecked(s.LockPosition);
    HideFromAT->setChecked(s.HideFromAltTab);
    ShowTitle1->setChecked(s.ShowTitle);
    EnableUrlhighlighting1->setChecked(s.Url);
    m_border = toQColor(s.BorderColor);
    m_titleColour = toQColor(s.TitleColor);
    m_plain = toQColor(s.BColor1);
    m_colour1 = m_plain;
    m_colour2 = toQColor(s.BColor2);
    m_fontColour = toQColor(s.FColor);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_border);
    setPalette(pal);
    BackPanel->setPlainColor(m_plain);
    BackPanel->setColor1(m_colour1);
    BackPanel->setColor2(m_colour2);
    BackPanel->setColor3(m_colour2);
    TitleLabel->setBackground(m_titleColour);

    QFont f(s.FName);
    f.setPointSize(s.FSize);
    f.setBold(s.FBold);
    f.setItalic(s.FItalic);
    f.setUnderline(s.FUnderline);
    f.setStrikeOut(s.FStrikeout);
    BackPanel->setFont(f);
    TitleLabel->setFont(f);
    TextLabel->setFont(f);
    Memo1->setFont(f);
    TitleLabel->setTextColor(m_fontColour);
    setOpacityValue(s.AlphaValue);
    applyLinkStyle();
    TitleLabel->setVisible(s.ShowTitle);
    layoutChildren();
}

FloatSettings FloatingNoteWindow::currentSettings() const
{
    FloatSettings s;
    s.Width = width();
    s.Height = height();
    s.XPos = x();
    s.YPos = y();
    s.AlwaysOnTop = AlwaysOnTop1->isChecked();
    s.AutoHeight = Autosize1->isChecked();
    s.LockPosition = LockPosition1->isChecked();
    s.HideFromAltTab = HideFromAT->isChecked();
    s.ShowTitle = ShowTitle1->isChecked();
    s.AlphaValue = m_alpha;
    s.BColor1 = fromQColor(m_plain);
    s.BColor2 = fromQColor(m_colour2);
    s.TitleColor = fromQColor(m_titleColour);
    s.BorderColor = fromQColor(m_border);
    s.FColor = fromQColor(m_fontColour);
    const QFont f = BackPanel->font();
    s.FName = f.family();
    s.FSize = f.pointSize() > 0 ? f.pointSize() : 8;
    s.FBold = f.bold();
    s.FItalic = f.italic();
    s.FUnderline = f.underline();
    s.FStrikeout = f.strikeOut();
    s.Url = EnableUrlhighlighting1->isChecked();
    return s;
}

void FloatingNoteWindow::applyLinkStyle()
{
    const bool on = EnableUrlhighlighting1->isChecked();
    TextLabel->setTextColor(m_fontColour);
    TextLabel->setLinkStyle(on ? QColor(Qt::blue) : m_fontColour, on);
    TextLabel->setLinkCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FloatingNoteWindow::setTitleShown(bool on)
{
    ShowTitle1->setChecked(on);
    TitleLabel->setVisible(on);
    layoutChildren();
    applyAutoHeight();
}

void FloatingNoteWindow::layoutChildren()
{
    BackPanel->setGeometry(rect().adjusted(1, 1, -1, -1));
    const int panelWidth = BackPanel->width();
    const int titleHeight = QFontMetrics(BackPanel->font()).height() + 6;
    TitleLabel->setGeometry(0, 0, panelWidth, titleHeight);
    const int textTop = ShowTitle1->isChecked() ? titleHeight : 0;
    const int textHeight
        = Autosize1->isChecked() ? TextLabel->contentHeight() : BackPanel->height() - textTop;
    TextLabel->setGeometry(3, textTop, qMax(1, width() - 8), qMax(1, textHeight));
    Memo1->setGeometry(0, textTop, panelWidth, qMax(1, BackPanel->height() - textTop));

    const int w = width(), h = height();
    const QRect places[] = {
        { 0, 0, 12, 12 }, // Image1
        { w - 3, 0, 3, 12 }, // Image2
        { 12, 0, w - 24, 3 }, // Image3
        { 12, h - 3, w - 24, 3 }, // Image4
        { 0, h - 3, 12, 3 }, // Image5
        { w - 12, h - 3, 12, 3 }, // Image6
        { 0, h - 12, 2, 10 }, // Image7
        { w - 2, h - 12, 2, 10 }, // Image8
        { 0, 12, 3, h - 24 }, // Image9
        { w - 3, 12, 3, h - 24 }, // Image10
        { w - 12, 0, 12, 3 }, // Image11
    };
    for (int i = 0; i < m_grips.size(); ++i) {
        m_grips[i]->setGeometry(places[i]);
        m_grips[i]->raise();
    }
}

void FloatingNoteWindow::applyAutoHeight()
{
    if (!Autosize1->isChecked())
        return;
    layoutChildren();
    const int wanted = floatHeightForText(TextLabel->y(), TextLabel->height());
    if (wanted != height())
        resize(width(), qMax(FloatMinHeight, wanted));
}

void FloatingNoteWindow::setOpacityValue(int alpha)
{
    m_alpha = std::clamp(alpha, 0, 255);
    if (!Memo1->isVisible())
        setWindowOpacity(m_alpha / 255.0);
    const int index = floatOpacityIndex(m_alpha);
    for (int i = 0; i < m_opacityItems.size(); ++i)
        m_opacityItems[i]->setChecked(i == index);
}

void FloatingNoteWindow::renameNote(const QString &newName)
{
    NoteName = newName;
    setWindowTitle(newName);
    TitleLabel->setCaption(QLatin1String("<b>") + newName + QLatin1String("</b>"));
}

void FloatingNoteWindow::setNoteText(const QString &text)
{
    TextLabel->setRuns(textRunsFor(text));
    layoutChildren();
    applyAutoHeight();
}

void FloatingNoteWindow::reloadFromFile()
{
    if (!m_host.notePath)
        return;
    // A file that cannot be read leaves the text shown as it is.
    if (const auto text = readNoteTextFile(m_host.notePath(NoteName)))
        setNoteText(*text);
}

void FloatingNoteWindow::openEditor()
{
    if (Memo1->isVisible() || !m_host.notePath)
        return;
    const QString path = m_host.notePath(NoteName);
    QString text;
    m_editEncoding = TextEncoding::Utf8;
    if (QFileInfo::exists(path)) {
        const auto read = readNoteFile(path);
        // Editing what could not be read would write over the note.
        if (!read) {
            Prompts::error(this, tr9("Unable to read file:") + QLatin1Char('\n') + path);
            return;
        }
        text = read->text;
        m_editEncoding = read->encoding;
    }
    Memo1->setPlainText(text);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, m_colour1);
    pal.setColor(QPalette::Text, m_fontColour);
    Memo1->setPalette(pal);
    m_keptAlpha = m_alpha;
    setWindowOpacity(1.0);
    Memo1->document()->setModified(false);
    Memo1->show();
    Memo1->raise();
    Memo1->setFocus();
}

void FloatingNoteWindow::dropEdit()
{
    if (!Memo1->isVisible())
        return;
    Memo1->hide();
    setOpacityValue(m_keptAlpha);
}

void FloatingNoteWindow::FormDeactivate()
{
    // The message about a failed write takes the focus from this window,
    // which would commit again.
    if (!Memo1->isVisible() || m_committing)
        return;
    const QScopedValueRollback<bool> committing(m_committing, true);
    if (Memo1->document()->isModified()) {
        // Every character as typed, no-break spaces too.
        const QString text = NoteEditor::textOf(Memo1->document());
        QString error;
        if (!m_host.writeNoteText || !m_host.writeNoteText(NoteName, text, m_editEncoding, &error)) {
            // The edit stays in the editor, still modified, for another try.
            if (!m_closing)
                Prompts::error(this, error);
            else
                std::fprintf(stderr, "Quillmere: %s\n", qUtf8Printable(error));
            return;
        }
        Memo1->document()->setModified(false);
        TextLabel->setRuns(textRunsFor(text));
    }
    dropEdit();
    layoutChildren();
    applyAutoHeight();
}

void FloatingNoteWindow::destroyWithoutSaving()
{
    m_noSave = true;
    Memo1->hide();
    close();
}

bool FloatingNoteWindow::writeSection()
{
    IniFile ftabs(m_host.ftabsPath);
    // A file that is there but could not be read is not written over.
    if (!ftabs.existedOnDisk() && QFileInfo::exists(m_host.ftabsPath))
        return false;
    currentSettings().write(ftabs, NoteName);
    QString error;
    if (!ftabs.save(&error)) {
        std::fprintf(stderr, "Quillmere: %s\n", qUtf8Printable(error));
        return false;
    }
    return true;
}

void FloatingNoteWindow::FormCloseQuery()
{
    if (m_noSave)
        return;
    m_closing = true;
    writeSection();
    FormDeactivate();
}

void FloatingNoteWindow::closeEvent(QCloseEvent *e)
{
    FormCloseQuery();
    m_closed = true;
    e->accept();
}

bool FloatingNoteWindow::alwaysOnTop() const
{
    return AlwaysOnTop1->isChecked();
}

void FloatingNoteWindow::followScreenSize(QSize screen)
{
    const double rl = RelLeft, rt = RelTop;
    move(int(std::lround(rl * screen.width())), int(std::lround(rt * screen.height())));
    RelLeft = rl;
    RelTop = rt;
}

void FloatingNoteWindow::recomputeRelative()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s || s->geometry().isEmpty())
        return;
    RelLeft = double(x()) / s->geometry().width();
    RelTop = double(y()) / s->geometry().height();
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
    if (HideFromAT->isChecked() && m_host.platform && windowHandle())
        m_host.platform->setToolWindow(windowHandle(), true);
    Timer1->start();
}

void FloatingNoteWindow::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
    QWidget::changeEvent(e);
}

void FloatingNoteWindow::contextMenuEvent(QContextMenuEvent *e)
{
    // A right click that opens a menu opens no link, nor does a later
    // release: the click's link is let go, and the link menu keeps its own.
    m_timer2Mark = 0;
    Timer2->stop();
    LastLink.clear();
    const QPoint inText = TextLabel->mapFromGlobal(e->globalPos());
    const QString link = TextLabel->rect().contains(inText) ? TextLabel->linkAt(inText) : QString();
    if (!link.isEmpty() && EnableUrlhighlighting1->isChecked()) {
        m_menuLink = link;
        PopupMenu2->popup(e->globalPos());
    } else {
        PopupMenu1->popup(e->globalPos());
    }
}

void FloatingNoteWindow::openPendingLink()
{
    if (m_timer2Mark == 1 && !LastLink.isEmpty() && EnableUrlhighlighting1->isChecked())
        openLink(LastLink, this);
    m_timer2Mark = 0;
    LastLink.clear();
}

void FloatingNoteWindow::chooseColour(QColor *target)
{
    std::optional<QColor> c;
    if (m_host.modal) {
        ModalScope scope(m_host.modal);
        c = StyleDialogs::chooseColour(this, *target);
    } else {
        c = StyleDialogs::chooseColour(this, *target);
    }
    if (c)
        *target = *c;
}

void FloatingNoteWindow::chooseFont()
{
    std::optional<QFont> f;
    if (m_host.modal) {
        ModalScope scope(m_host.modal);
        f = StyleDialogs::chooseFont(this, BackPanel->font());
    } else {
        f = StyleDialogs::chooseFont(this, BackPanel->font());
    }
    if (!f)
        return;
    BackPanel->setFont(*f);
    TitleLabel->setFont(*f);
    TextLabel->setFont(*f);
    Memo1->setFont(*f);
    layoutChildren();
    applyAutoHeight();
}

bool FloatingNoteWindow::startMove(QPoint globalPos)
{
    if (LockPosition1->isChecked())
        return false;
    // Tracked here rather than by the window system, so that snapping holds
    // on every desktop, as it does for the notes window.
    m_dragOffset = globalPos - pos();
    m_dragging = true;
    return true;
}

bool FloatingNoteWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == Memo1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            dropEdit();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::AltModifier)) {
            FormDeactivate();
            return true;
        }
        return false;
    }
    if (watched == BackPanel || watched == TitleLabel || watched == TextLabel) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton)
                return false;
            if (watched == TitleLabel)
                FormDeactivate();
            // A press on a link while links are live opens it instead.
            if (watched == TextLabel && EnableUrlhighlighting1->isChecked()
                && !TextLabel->linkAt(m->position().toPoint()).isEmpty())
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
        if (e->type() == QEvent::MouseButtonDblClick && watched == BackPanel) {
            openEditor();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
