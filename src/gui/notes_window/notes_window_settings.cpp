// The notes window's looks and the settings it reads at start and writes
// at the close.
#include "gui/notes_window/notes_window.h"
#include "gui/notes_window/notes_window_util.h"

#include "core/i18n/language_file.h"
#include "core/ini/ini_file.h"
#include "core/settings/settings_file.h"
#include "core/shell/on_screen.h"
#include "gui/common/colours.h"
#include "gui/common/fonts.h"
#include "gui/common/prompts.h"
#include "gui/common/screens.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/highlight_shape.h"
#include "gui/editor/note_editor.h"
#include "gui/notes/tab_strip.h"
#include "gui/shell/launch_panel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace mainwindow;

QColor NotesWindow::c1() const
{
    return toQColor(C1);
}
QColor NotesWindow::c2() const
{
    return toQColor(C2);
}
QColor NotesWindow::c3() const
{
    return toQColor(C3);
}
QColor NotesWindow::editorColor() const
{
    return toQColor(EditorColor);
}
QColor NotesWindow::editorFontColor() const
{
    return toQColor(EditorFontColor);
}

void NotesWindow::applyColours()
{
    fill(this, c3());
    fill(Shape1, c3());
    GPanel1->setColor1(c1());
    GPanel1->setColor2(c2());
    GPanel1->setPlainColor(c2());
    for (const SideToggle &t : SideToggles) {
        HighlightShape *s = this->*t.shape;
        s->setPen(c3());
        s->setBrush(s->tag ? c2() : c1());
    }
    if (m_launchPanel)
        m_launchPanel->setLook(launchPanelLook());
    // The editor and the strip's fonts are looked up once they are made.
    if (!RichEdit1)
        return;
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, editorColor());
    p.setColor(QPalette::Text, editorFontColor());
    RichEdit1->setPalette(p);
    RichEdit1->setFont(legibleFont(EditorFont));
    // The locked-note notice looks like the editor it stands in for, also
    // while it is on view.
    QPalette banner = Panel1->palette();
    banner.setColor(QPalette::Window, editorColor());
    banner.setColor(QPalette::WindowText, editorFontColor());
    Panel1->setPalette(banner);
    Panel1->setAutoFillBackground(true);
    Panel1->setFont(legibleFont(EditorFont));
    TabStrip::Look look;
    look.unselectedBack = c1();
    look.selectedBack = editorColor();
    look.selectedText = editorFontColor();
    look.buttonFrame = c3();
    look.font = legibleFont(TabFont);
    look.fontColor = toQColor(TabFontColor);
    Panel4->setLook(look);
}

QString NotesWindow::settingsPath() const
{
    return QDir(m_programFolder).filePath(QLatin1String(SettingsFileName));
}

namespace {
QRect workArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

void NotesWindow::loadLanguage(const IniFile &settings)
{
    LanguageFile = readSetting(settings, SettingKeys::WindowsProps::Language);
    LanguagePath = findLanguageFile(LanguageFile, LanguageFolders(m_programFolder));
    // Told on the error stream, once: the program runs on in English.
    if (!LanguageFile.isEmpty() && LanguagePath.isEmpty())
        qWarning("Quillmere: the language file %s was not found; the texts stay in English.",
            qPrintable(LanguageFile));
    const QString problem = LoadLanguage(LanguagePath);
    if (!problem.isEmpty())
        qWarning("Quillmere: %s The texts stay in English.", qPrintable(problem));
    else if (!LanguagePath.isEmpty() && !CurrentLanguage().isLanguageFile())
        qWarning("Quillmere: %s does not say it is a Quillmere language file; texts it has no entry for "
                 "stay in English.",
            qPrintable(QDir::toNativeSeparators(LanguagePath)));
}

void NotesWindow::loadsettings(const IniFile &settings)
{
    const NotesWindowSettings s = NotesWindowSettings::read(settings, workArea(), minimumSize());
    m_exchange = ExchangeSettings::read(settings);
    // Told on the error stream, once; data files use the built-in key.
    if (const QString problem = m_exchange.dataFileKeyProblem(); !problem.isEmpty())
        qWarning("Quillmere: %s", qUtf8Printable(problem));
    m_captureChoices = CaptureChoices::read(settings);
    m_web = WebAddresses::read(settings);
    // Told on the error stream, once: the built-in address is used.
    for (const QString &refused : std::as_const(m_web.refused))
        qWarning("Quillmere: %s", qUtf8Printable(refused));

    // LanguageFile and LanguagePath were set before the window was built.

    C1 = s.C1;
    C2 = s.C2;
    C3 = s.C3;
    ColorSchemeIndex = s.ColorSchemeIndex;
    ShowSidePanel = s.ShowSidePanel;
    if (!ShowSidePanel)
        HideShowPanel(false);

    // A hand-edited size or a place on a screen that is gone would leave
    // the window out of reach, or too large to lay out.
    const QRect placed
        = keepOnScreen(QPoint(s.XPos, s.YPos), QSize(s.Width, s.Height), minimumSize(), screenWorkAreas());
    resize(placed.size());
    move(placed.topLeft());

    StayVisible = s.StayVisible;
    LockPosition = s.LockPosition;
    AlwaysOnTop = s.AlwaysOnTop;
    WordWrapOn = s.WordWrapOn;
    FirstLaunch = s.FirstLaunch;
    VisOnStart = s.VisOnStart;
    recordRelativePosition();
    if (RichEdit1)
        RichEdit1->setWordWrap(WordWrapOn);

    for (const SideToggle &t : SideToggles) {
        if (!t.action)
            continue; // link highlighting is set just below
        (this->*t.action)->setChecked(this->*t.state);
        setToggle(this->*t.shape, this->*t.state);
    }
    ShowSidePanel1->setChecked(ShowSidePanel);
    setLinkHighlighting(s.UrlOn);

    LaunchPanelVisible = s.LaunchPanelVisible;

    EditorColor = s.EditorColor;
    EditorFontColor = s.EditorFont.colour;
    EditorFont = toQFont(s.EditorFont, EditorFont);
    TabFontColor = s.TabFont.colour;
    TabFont = toQFont(s.TabFont, TabFont);
    applyColours();

    TabSize = s.TabSize;
    SetTabStops(TabSize);
    applyHideScrollbars(s.HideScrollbars);
    ShowCompleted = s.ShowCompleted;
    // Checked before the checklist exists: it takes the state when made.
    ShowCompletedTasks1->setChecked(ShowCompleted);
}

void NotesWindow::savesettings()
{
    // The scheme's colours and the scroll bars are written by the
    // Preferences dialog, and here only when its Apply could not write them.
    NotesWindowSettings s;
    s.C1 = C1;
    s.C2 = C2;
    s.C3 = C3;
    s.LanguageFile = LanguageFile;
    s.ColorSchemeIndex = ColorSchemeIndex;
    s.Width = width();
    s.Height = height();
    s.XPos = x();
    s.YPos = y();
    s.StayVisible = StayVisible;
    s.AlwaysOnTop = AlwaysOnTop;
    s.LockPosition = LockPosition;
    s.WordWrapOn = WordWrapOn;
    s.ShowSidePanel = ShowSidePanel;
    s.EditorColor = EditorColor;
    s.FirstLaunch = FirstLaunch;
    s.EditorFont = fromQFont(EditorFont, EditorFontColor);
    s.TabFont = fromQFont(TabFont, TabFontColor);
    s.UrlOn = UrlOn;
    s.VisOnStart = VisOnStart;
    s.ShowCompleted = ShowCompleted;
    s.LaunchPanelVisible = LaunchPanelVisible;
    s.TabSize = TabSize;
    std::optional<LaunchPanelSettings> panel;
    if (m_launchPanel)
        panel = m_launchPanel->settings();
    QString error;
    if (!saveSettingsFile(settingsPath(), s, &preferences(), panel, &error,
            m_exchangeUsed ? &m_exchange : nullptr, m_captureChoicesUsed ? &m_captureChoices : nullptr))
        Prompts::error(this, error);
}
