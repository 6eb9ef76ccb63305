// The notes window's looks and the settings it reads at start and writes
// at the close.
#include "gui/notes_window/notes_window.h"
#include "gui/notes_window/notes_window_util.h"

#include "core/i18n/language_file.h"
#include "core/i18n/language_list.h"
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

QColor NotesWindow::gradientStart() const
{
    return toQColor(m_gradientStart);
}
QColor NotesWindow::gradientEnd() const
{
    return toQColor(m_gradientEnd);
}
QColor NotesWindow::frameColor() const
{
    return toQColor(m_frameColor);
}
QColor NotesWindow::editorColor() const
{
    return toQColor(m_editorColor);
}
QColor NotesWindow::editorFontColor() const
{
    return toQColor(m_editorFontColor);
}

void NotesWindow::applyColours()
{
    fill(this, frameColor());
    fill(m_editorFrame, frameColor());
    m_background->setColor1(gradientStart());
    m_background->setColor2(gradientEnd());
    m_background->setPlainColor(gradientEnd());
    for (const SideToggle &t : SideToggles) {
        HighlightShape *s = this->*t.shape;
        s->setPen(frameColor());
        s->setBrush(s->on ? gradientEnd() : gradientStart());
    }
    if (m_launchPanel)
        m_launchPanel->setLook(launchPanelLook());
    // The editor and the strip's fonts are looked up once they are made.
    if (!m_editor)
        return;
    QPalette p = m_editor->palette();
    p.setColor(QPalette::Base, editorColor());
    p.setColor(QPalette::Text, editorFontColor());
    m_editor->setPalette(p);
    m_editor->setFont(legibleFont(m_editorFont));
    // The locked-note notice looks like the editor it stands in for, also
    // while it is on view.
    QPalette banner = m_lockedBanner->palette();
    banner.setColor(QPalette::Window, editorColor());
    banner.setColor(QPalette::WindowText, editorFontColor());
    m_lockedBanner->setPalette(banner);
    m_lockedBanner->setAutoFillBackground(true);
    m_lockedBanner->setFont(legibleFont(m_editorFont));
    TabStrip::Look look;
    look.unselectedBack = gradientStart();
    look.selectedBack = editorColor();
    look.selectedText = editorFontColor();
    look.buttonFrame = frameColor();
    look.font = legibleFont(m_tabFont);
    look.fontColor = toQColor(m_tabFontColor);
    m_tabStrip->setLook(look);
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
    namespace W = SettingKeys::WindowsProps;
    m_languageFile = readSetting(settings, W::Language);
    const QStringList folders = languageFolders(m_programFolder);
    // Nothing chosen yet: the desktop's language when a file speaks it. An
    // empty Language is a choice, English.
    if (!settings.hasKey(QLatin1String(W::Language.section), QLatin1String(W::Language.name)))
        if (const auto language
            = desktopLanguage([](const char *name) { return qEnvironmentVariable(name); }))
            m_languageFile = languageFileFor(listLanguages(folders), *language);
    m_languagePath = findLanguageFile(m_languageFile, folders);
    // Told on the error stream, once: the program runs on in English.
    if (!m_languageFile.isEmpty() && m_languagePath.isEmpty())
        qWarning("Quillmere: the language file %s was not found; the texts stay in English.",
            qPrintable(m_languageFile));
    const QString problem = loadLanguageFile(m_languagePath);
    if (!problem.isEmpty())
        qWarning("Quillmere: %s The texts stay in English.", qPrintable(problem));
    else if (!m_languagePath.isEmpty() && !currentLanguage().isLanguageFile())
        qWarning("Quillmere: %s does not say it is a Quillmere language file; texts it has no entry for "
                 "stay in English.",
            qPrintable(QDir::toNativeSeparators(m_languagePath)));
}

void NotesWindow::loadSettings(const IniFile &settings)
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

    // m_languageFile and m_languagePath were set before the window was built.

    m_gradientStart = s.C1;
    m_gradientEnd = s.C2;
    m_frameColor = s.C3;
    m_schemeIndex = s.ColorSchemeIndex;
    m_showSidePanel = s.ShowSidePanel;
    if (!m_showSidePanel)
        setSidePanelShown(false);

    // A hand-edited size or a place on a screen that is gone would leave
    // the window out of reach, or too large to lay out.
    const QRect placed
        = keepOnScreen(QPoint(s.XPos, s.YPos), QSize(s.Width, s.Height), minimumSize(), screenWorkAreas());
    resize(placed.size());
    move(placed.topLeft());

    m_stayVisible = s.StayVisible;
    m_lockPosition = s.LockPosition;
    m_alwaysOnTop = s.AlwaysOnTop;
    m_wordWrap = s.WordWrapOn;
    m_firstLaunch = s.FirstLaunch;
    m_visibleOnStartup = s.VisOnStart;
    recordRelativePosition();
    if (m_editor)
        m_editor->setWordWrap(m_wordWrap);

    for (const SideToggle &t : SideToggles) {
        if (!t.action)
            continue; // link highlighting is set just below
        (this->*t.action)->setChecked(this->*t.state);
        setToggle(this->*t.shape, this->*t.state);
    }
    m_showSidePanelAction->setChecked(m_showSidePanel);
    setLinkHighlighting(s.UrlOn);

    m_launchPanelVisible = s.LaunchPanelVisible;

    m_editorColor = s.EditorColor;
    m_editorFontColor = s.EditorFont.colour;
    m_editorFont = toQFont(s.EditorFont, m_editorFont);
    m_tabFontColor = s.TabFont.colour;
    m_tabFont = toQFont(s.TabFont, m_tabFont);
    applyColours();

    m_tabSize = s.TabSize;
    setTabStops(m_tabSize);
    applyHideScrollbars(s.HideScrollbars);
    m_showCompleted = s.ShowCompleted;
    // Checked before the checklist exists: it takes the state when made.
    m_showCompletedAction->setChecked(m_showCompleted);
}

void NotesWindow::saveSettings()
{
    // The scheme's colours and the scroll bars are written by the
    // Preferences dialog, and here only when its Apply could not write them.
    NotesWindowSettings s;
    s.C1 = m_gradientStart;
    s.C2 = m_gradientEnd;
    s.C3 = m_frameColor;
    s.LanguageFile = m_languageFile;
    s.ColorSchemeIndex = m_schemeIndex;
    s.Width = width();
    s.Height = height();
    s.XPos = x();
    s.YPos = y();
    s.StayVisible = m_stayVisible;
    s.AlwaysOnTop = m_alwaysOnTop;
    s.LockPosition = m_lockPosition;
    s.WordWrapOn = m_wordWrap;
    s.ShowSidePanel = m_showSidePanel;
    s.EditorColor = m_editorColor;
    s.FirstLaunch = m_firstLaunch;
    s.EditorFont = fromQFont(m_editorFont, m_editorFontColor);
    s.TabFont = fromQFont(m_tabFont, m_tabFontColor);
    s.UrlOn = m_linkHighlighting;
    s.VisOnStart = m_visibleOnStartup;
    s.ShowCompleted = m_showCompleted;
    s.LaunchPanelVisible = m_launchPanelVisible;
    s.TabSize = m_tabSize;
    std::optional<LaunchPanelSettings> panel;
    if (m_launchPanel)
        panel = m_launchPanel->settings();
    QString error;
    if (!saveSettingsFile(settingsPath(), s, &preferences(), panel, &error,
            m_exchangeUsed ? &m_exchange : nullptr, m_captureChoicesUsed ? &m_captureChoices : nullptr))
        Prompts::error(this, error);
}
