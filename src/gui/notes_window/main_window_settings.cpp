// The notes window's looks and the settings it reads at start and writes
// at the close.
#include "gui/notes_window/main_window.h"
#include "gui/notes_window/main_window_util.h"

#include "gui/shell/launch_panel.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/common/colours.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/highlight_shape.h"
#include "gui/editor/note_editor.h"
#include "core/floating/float_sections.h"
#include "core/ini/ini_file.h"
#include "gui/notes/arrange_dialog.h"
#include "gui/notes/name_dialog.h"
#include "core/notes/note_names.h"
#include "core/notes/note_text.h"
#include "gui/notes/tab_strip.h"
#include "platform/platform.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"
#include "core/shell/frame_rules.h"
#include "core/shell/tab_layout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

using namespace mainwindow;


// Each accessor converts the stored value with toQColor on every call, so a change to the stored
// field shows at the next applyColours.
QColor TForm1::c1() const { return toQColor(C1); }
QColor TForm1::c2() const { return toQColor(C2); }
QColor TForm1::c3() const { return toQColor(C3); }
QColor TForm1::editorColor() const { return toQColor(EditorColor); }
QColor TForm1::editorFontColor() const { return toQColor(EditorFontColor); }

// Pushes every colour and both fonts to the widgets; the tab strip's Look is built from the same
// values, so the selected tab shares the editor's background and text colour.
void TForm1::applyColours()
{
    fill(this, c3());
    fill(Shape1, c3());
    GPanel1->setColor1(c1());
    GPanel1->setColor2(c2());
    GPanel1->setPlainColor(c2());
    for (THighlightShape *s : {HighlightShape1, HighlightShape6, HighlightShape2, HighlightShape3, HighlightShape4}) {
        s->setPen(c3());
        // A toggle with a non-zero tag is filled with c2(), the others with c1().
        s->setBrush(s->tag ? c2() : c1());
    }
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, editorColor());
    p.setColor(QPalette::Text, editorFontColor());
    RichEdit1->setPalette(p);
    RichEdit1->setFont(EditorFont);
    TabStrip::Look look;
    look.unselectedBack = c1();
    look.selectedBack = editorColor();
    look.selectedText = editorFontColor();
    look.buttonFrame = c3();
    look.font = TabFont;
    look.fontColor = toQColor(TabFontColor);
    Panel4->setLook(look);
}

QString TForm1::settingsPath() const
{
    // The settings file always sits in the program folder, whatever notes folder is in use.
    return QDir(m_programFolder).filePath(QLatin1String(SettingsFileName));
}

namespace {
QRect workArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed 1024 by 768 rectangle at the origin is used, so the
    // position read still has an area to check against.
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

void TForm1::loadsettings()
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    const IniFile ini(settingsPath());

    LanguageFile = readSetting(ini, W::Language);
    const QString language = QDir(m_programFolder).filePath(QStringLiteral("Languages/") + LanguageFile);
    // LanguagePath is set only when the name is non-empty and names an existing file under
    // Languages/; otherwise it stays empty while LanguageFile keeps the name read.
    LanguagePath = !LanguageFile.isEmpty() && QFileInfo(language).isFile() ? language : QString();

    C1 = readSetting(ini, W::C1);
    C2 = readSetting(ini, W::C2);
    C3 = readSetting(ini, W::C3);
    ColorSchemeIndex = readSetting(ini, W::ColorScheme);
    ShowSidePanel = readSetting(ini, W::ShowSidePanel);
    // Only a hidden side panel needs a call here.
    if (!ShowSidePanel)
        HideShowPanel(false);

    const QSize size(readSetting(ini, W::Width), readSetting(ini, W::Height));
    // The size is applied before the position is read, because the position read takes the
    // resulting this->size() together with the work area.
    resize(size);
    const QRect area = workArea();
    move(readSetting(ini, W::XPos, area, this->size()), readSetting(ini, W::YPos, area, this->size()));

    StayVisible = readSetting(ini, W::StayVisible);
    LockPosition = readSetting(ini, W::LockPosition);
    AlwaysOnTop = readSetting(ini, W::AlwaysOnTop);
    WordWrapOn = readSetting(ini, W::WordWrap);
    FirstLaunch = readSetting(ini, W::FirstLaunch_100);
    VisOnStart = readSetting(ini, S::VisOnStart);
    // Called after the move, so it records the position just loaded.
    recordRelativePosition();
    RichEdit1->setWordWrap(WordWrapOn);

    // Each flag sets both its menu check and its side toggle, so the two start in agreement.
    Lock1->setChecked(StayVisible);
    setToggle(HighlightShape1, StayVisible);
    AlwaysonTop1->setChecked(AlwaysOnTop);
    setToggle(HighlightShape6, AlwaysOnTop);
    LockPosition1->setChecked(LockPosition);
    setToggle(HighlightShape2, LockPosition);
    WordWrap1->setChecked(WordWrapOn);
    setToggle(HighlightShape3, WordWrapOn);
    ShowSidePanel1->setChecked(ShowSidePanel);
    setLinkHighlighting(readSetting(ini, S::Url));

    LaunchPanelVisible = readSetting(ini, SettingKeys::LaunchPanel::Visible);

    EditorColor = readSetting(ini, W::Color);
    const FontSetting editorFont = readFont(ini, SettingKeys::EditorFont);
    EditorFontColor = editorFont.colour;
    // The font is built from the setting together with the font already held; its colour is kept
    // apart in EditorFontColor.
    EditorFont = toQFont(editorFont, EditorFont);
    const FontSetting tabFont = readFont(ini, SettingKeys::TabFont);
    TabFontColor = tabFont.colour;
    TabFont = toQFont(tabFont, TabFont);
    // Runs after both fonts are read, so the editor and the tab strip get them in one pass.
    applyColours();

    // The stored tab stop value is clamped before it is kept and applied.
    TabSize = clampTabStops(readSetting(ini, S::TabStops));
    SetTabStops(TabSize);
    applyHideScrollbars(readSetting(ini, S::HideScrollbars));
    ShowCompleted = readSetting(ini, S::ShowCompleted);
    ShowCompletedTasks1->setChecked(ShowCompleted);
}

void TForm1::savesettings()
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    IniFile ini(settingsPath());
    writeSetting(ini, W::Language, LanguageFile);
    writeSetting(ini, W::ColorScheme, ColorSchemeIndex);
    // Size and position come from the live window, not from the values read at start.
    writeSetting(ini, W::Width, width());
    writeSetting(ini, W::Height, height());
    writeSetting(ini, W::XPos, x());
    writeSetting(ini, W::YPos, y());
    writeSetting(ini, W::StayVisible, StayVisible);
    writeSetting(ini, W::AlwaysOnTop, AlwaysOnTop);
    writeSetting(ini, W::LockPosition, LockPosition);
    writeSetting(ini, W::WordWrap, WordWrapOn);
    writeSetting(ini, W::ShowSidePanel, ShowSidePanel);
    writeSetting(ini, W::Color, EditorColor);
    writeSetting(ini, W::FirstLaunch_100, FirstLaunch);
    writeFont(ini, SettingKeys::EditorFont, fromQFont(EditorFont, EditorFontColor));
    writeFont(ini, SettingKeys::TabFont, fromQFont(TabFont, TabFontColor));
    // The other Preferences flags are written by the Preferences dialog.
    writeSetting(ini, S::Url, UrlOn);
    writeSetting(ini, S::VisOnStart, VisOnStart);
    writeSetting(ini, S::ShowCompleted, ShowCompleted);
    writeSetting(ini, SettingKeys::LaunchPanel::Visible, LaunchPanelVisible);
    // The launch panel's position is written only when the panel has been made.
    if (m_launchPanel) {
        writeSetting(ini, SettingKeys::LaunchPanel::XPos, m_launchPanel->x());
        writeSetting(ini, SettingKeys::LaunchPanel::YPos, m_launchPanel->y());
    }
    writeSetting(ini, S::TabStops, TabSize);
    QString error;
    // A failed save is reported with the message save filled in.
    if (!ini.save(&error))
        Prompts::error(this, error);
}

